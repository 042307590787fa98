/*
 * Keeps one process-wide indicator set, published through a shared pointer to const. A change
 * never edits the published set: SetRuntimeIndicators builds a new one, swaps the pointer under a
 * mutex and then passes the specs to the preferences, while earlier callers of CurrentIndicators
 * go on with the set they hold. RenumberedIds carries positions over from one such set to another.
 */
#include "indicators/runtime_indicators.h"

#include <algorithm>
#include <mutex>

#include "indicators/preferences.h"

namespace tickvane::indicators {
namespace {

std::mutex& SetMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const IndicatorSet>& Current() {
    static std::shared_ptr<const IndicatorSet> current = [] {
        auto set = std::make_shared<IndicatorSet>();
        const auto builtIn = BuiltInIndicators();
        set->specs.assign(builtIn.begin(), builtIn.end());
        return std::shared_ptr<const IndicatorSet>(std::move(set));
    }();
    return current;
}

}  // namespace

std::shared_ptr<const IndicatorSet> CurrentIndicators() {
    const std::scoped_lock lock(SetMutex());
    return Current();
}

void SetRuntimeIndicators(const std::vector<RuntimeIndicator>& indicators) {
    auto set = std::make_shared<IndicatorSet>();
    const auto builtIn = BuiltInIndicators();
    set->specs.assign(builtIn.begin(), builtIn.end());
    for (const RuntimeIndicator& indicator : indicators) {
        const bool taken =
            std::ranges::any_of(set->specs, [&](const IndicatorSpec& spec) { return spec.number == indicator.number; });
        // Accepted entries are already in the specs, so of two with the same number the first
        // wins.
        if (taken || indicator.number <= 0 || !indicator.evaluator) continue;
        set->names.push_back(indicator.name);
        IndicatorSpec spec;
        spec.number = indicator.number;
        // The name is a view into the deque, whose elements stay put when it grows at the end; a
        // vector could move them and leave the view dangling.
        spec.name = set->names.back();
        spec.placement = indicator.placement;
        spec.plotClass = indicator.plotClass;
        spec.evaluator = indicator.evaluator;
        set->specs.push_back(std::move(spec));
    }
    {
        const std::scoped_lock lock(SetMutex());
        Current() = set;
    }
    ProcessPreferences().SetIndicators(set->specs);
}

std::vector<IndId> RenumberedIds(std::span<const IndId> ids, const IndicatorSet& before, const IndicatorSet& after) {
    std::vector<IndId> renumbered;
    for (const IndId id : ids) {
        if (id.Value() < 0 || id.Index() >= before.specs.size()) continue;
        // The number is what both sets share: with numbers 1, 2, 200, 201 before and 1, 2, 201
        // after, id 3 becomes 2.
        const int number = before.specs[id.Index()].number;
        const auto now = std::ranges::find(after.specs, number, &IndicatorSpec::number);
        if (now != after.specs.end()) renumbered.emplace_back(static_cast<int>(now - after.specs.begin()));
    }
    return renumbered;
}

}  // namespace tickvane::indicators
