/*
 * Tunes indicators of a shared library for a while and restores them when the guarding object is
 * destroyed. OverrideConstants does so for a list of indicators, and MovingAverage does so only if
 * no longer average already has the period asked for.
 */
#include "reports/generator/engine/indicator_override.h"

#include <stdexcept>

namespace tickvane::reports::generator {

// Surplus values are ignored and parameters without a value keep theirs. If nothing differs, the
// indicator is not touched, now or on destruction.
ScopedConstants::ScopedConstants(indicators::Indicator& indicator, std::span<const int> values)
    : indicator_(indicator), saved_(indicator.GetParameterSet()) {
    auto changed = saved_;
    for (std::size_t i = 0; i < values.size() && i < changed.size(); ++i) {
        changed_ = changed_ || changed[i].value != values[i];
        changed[i].value = values[i];
    }
    if (changed_) indicator_.SetParameterSet(changed);
}

ScopedConstants::~ScopedConstants() {
    if (changed_) indicator_.SetParameterSet(saved_);
}

std::vector<std::unique_ptr<ScopedConstants>> OverrideConstants(indicators::IndicatorLibrary& library,
                                                                std::span<const ConstantOverride> overrides,
                                                                const RunConstantOf& constantOf) {
    std::vector<std::unique_ptr<ScopedConstants>> tuned;
    for (const auto& entry : overrides) {
        auto& indicator = Required(library, entry.indicator);
        std::vector<int> values;
        // A 0 ends the list, so constants of 5, 7, 0 tune the first two parameters only.
        for (std::size_t slot = 0; slot < entry.constants.size() && entry.constants[slot] != 0; ++slot) {
            values.push_back(constantOf(entry.constants[slot]));
        }
        tuned.push_back(std::make_unique<ScopedConstants>(indicator, values));
    }
    // The overrides last as long as the caller keeps this vector.
    return tuned;
}

int PeriodOfIndicator(const indicators::Indicator& indicator) {
    const auto values = indicator.ConstantValues();
    return values.empty() ? 0 : values.front();
}

indicators::Indicator& Required(indicators::IndicatorLibrary& library, int number) {
    auto* indicator = library.GetIndicator(indicators::IndNumber(number));
    if (indicator == nullptr) throw std::logic_error("the indicator library lacks an indicator the reports need");
    return *indicator;
}

MovingAverage::MovingAverage(indicators::IndicatorLibrary& library, int period) {
    // An average that already has the period is used as it stands, which saves retuning the short
    // one.
    for (const int number : {kMediumAverage, kLongAverage}) {
        auto& average = Required(library, number);
        if (PeriodOfIndicator(average) == period) {
            chosen_ = &average;
            return;
        }
    }
    shortAverage_.emplace(Required(library, kShortAverage), period);
    chosen_ = &shortAverage_->Get();
}

}  // namespace tickvane::reports::generator
