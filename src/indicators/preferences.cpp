/*
 * Keeps the selection and display order of the indicators, once for charting and once for
 * printing, and the constants, colours and line style per ticker type, and moves them to and from
 * ini files in the home directory. In memory the selection works with ids, which are positions in
 * the current indicator list; the files and the per-type settings use indicator numbers, which
 * stay valid when ids shift. Loading goes from file to text to state, and saving goes back the
 * same way. A file that exists but could not be read is remembered, and saving over it is refused.
 */
#include "indicators/preferences.h"

#include <algorithm>

#include <fmt/format.h>

#include "indicators/runtime_indicators.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/ini_file.h"
#include "platform/replacement_file.h"
#include "platform/text.h"

namespace tickvane::indicators {
namespace {

// These are indicator numbers, not ids. One that no current indicator has becomes id -1, which
// Select ignores.
constexpr std::array<int, 3> kPrintedByDefault{11, 14, 31};
constexpr std::string_view kSelectionSection = "Indicators";
constexpr std::string_view kOrderKey = "Order";
constexpr std::string_view kSelectedKey = "Selected";
constexpr std::string_view kConstantsKey = "Constants";
constexpr std::string_view kColorsKey = "Colors";
constexpr std::string_view kStyleKey = "Style";
// Colours are indices from 0 to 15; a stored one outside that range is not taken.
constexpr int kPaletteSize = 16;

std::string_view FileNameOf(Selection which) {
    return which == Selection::Charting ? "CHARTING.PRF" : "PRINTING.PRF";
}

// Upper case makes every spelling of a type lead to the same file name, which the list of
// unreadable files relies on as well.
std::string TypeFileName(std::string_view type) {
    return platform::ToUpper(type) + ".PRF";
}

// Pieces that are no number are dropped without a gap: "14,x,9" gives 14 and 9. In lists read by
// position, such as constants, the later values therefore move up.
std::vector<int> Numbers(std::string_view text) {
    std::vector<int> numbers;
    for (std::string_view piece : platform::Split(text, ',')) {
        if (const auto number = platform::ParseNumber<int>(piece)) numbers.push_back(*number);
    }
    return numbers;
}

// The file's text; nothing for a missing file, and also for one that could not be read, which `unreadable` then lists
// so that it is never replaced.
std::optional<std::string> ReadHomeFile(std::string_view name, std::vector<std::string>& unreadable) {
    platform::WholeFile file = platform::ReadExistingFile(platform::InHome(name));
    if (file.outcome == platform::ReadOutcome::Read) return std::move(file.contents);
    if (file.outcome == platform::ReadOutcome::Failed) unreadable.emplace_back(name);
    return std::nullopt;
}

}  // namespace

// Copies the specs, so the caller's list need not live on. The starting state is list order for
// both uses, everything selected for charting and only the few default numbers for printing.
IndicatorPreferences::IndicatorPreferences(std::span<const IndicatorSpec> indicators)
    : indicators_(indicators.begin(), indicators.end()) {
    const auto count = static_cast<int>(indicators.size());
    for (SelectionState& state : selections_) {
        state.order.resize(indicators.size());
        for (int id = 0; id < count; ++id) state.order[static_cast<std::size_t>(id)] = id;
    }
    // The flags must have their full size before the Select calls below, as Select ignores an id
    // beyond them.
    State(Selection::Charting).selected.assign(indicators.size(), true);
    State(Selection::Printing).selected.assign(indicators.size(), false);
    for (int number : kPrintedByDefault) Select(IdOf(number), true, Selection::Printing);
}

// Carries order and selection over to a new indicator list by number, since the same indicator may
// have another id in it. If the numbers 11, 14, 31 become 11, 31, the old order of ids 2, 0, 1
// turns into 1, 0, and 14 drops out. Settings per type are keyed by number and need no change.
void IndicatorPreferences::SetIndicators(std::span<const IndicatorSpec> indicators) {
    const std::vector<IndicatorSpec> before = std::move(indicators_);
    indicators_.assign(indicators.begin(), indicators.end());
    const auto numberBefore = [&](int id) { return before[static_cast<std::size_t>(id)].number; };
    const auto known = [&](int number) {
        return std::ranges::any_of(before, [&](const IndicatorSpec& spec) { return spec.number == number; });
    };
    for (int which = 0; which < 2; ++which) {
        SelectionState& state = selections_[static_cast<std::size_t>(which)];
        // The old state is moved aside because its ids index the old list, while the state rebuilt
        // below holds ids of the new one.
        const SelectionState old = std::move(state);
        state.order.clear();
        state.selected.assign(indicators_.size(), false);
        for (int id : old.order) {
            const int now = IdOf(numberBefore(id));
            if (now < 0) continue;
            state.order.push_back(now);
            state.selected[static_cast<std::size_t>(now)] =
                static_cast<std::size_t>(id) < old.selected.size() && old.selected[static_cast<std::size_t>(id)];
        }
        // The text last read is parsed again because ReadSelectionText skipped the numbers that
        // had no indicator at that time. An indicator that appears only now can still get its
        // stored place and selection from it.
        const platform::IniText stored(readSelection_[static_cast<std::size_t>(which)]);
        const std::vector<int> storedOrder = Numbers(stored.Get(kSelectionSection, kOrderKey).value_or(""));
        const auto storedSelected = stored.Get(kSelectionSection, kSelectedKey);
        const std::vector<int> storedOn = Numbers(storedSelected.value_or(""));
        std::vector<int> added;
        for (std::size_t id = 0; id < indicators_.size(); ++id) {
            if (!known(indicators_[id].number)) added.push_back(static_cast<int>(id));
        }
        // New ones that the stored order lists come first, in its order.
        std::ranges::stable_sort(added, {}, [&](int id) {
            // A number that is not listed gets the position after the last, so it sorts behind the
            // listed ones, and the stable sort leaves such numbers in id order. With a stored
            // order of 40,11,35, new indicators 35, 40 and 50 come out as 40, 35, 50.
            const auto at = std::ranges::find(storedOrder, indicators_[static_cast<std::size_t>(id)].number);
            return at - storedOrder.begin();
        });
        for (int id : added) {
            const int number = indicators_[static_cast<std::size_t>(id)].number;
            state.order.push_back(id);
            // Listed in the order but not among the selected means switched off. Missing from the
            // order means the file says nothing of it, so the default applies: on for charting,
            // off for printing.
            const bool listed = storedSelected && std::ranges::find(storedOrder, number) != storedOrder.end();
            const bool on = listed ? std::ranges::find(storedOn, number) != storedOn.end()
                                   : static_cast<Selection>(which) == Selection::Charting;
            state.selected[static_cast<std::size_t>(id)] = on;
        }
    }
}

// Gives -1 for a number that no indicator has; Select and IsSelected accept that value, so callers
// may pass the result on unchecked.
int IndicatorPreferences::IdOf(int number) const {
    for (std::size_t id = 0; id < indicators_.size(); ++id) {
        if (indicators_[id].number == number) return static_cast<int>(id);
    }
    return -1;
}

const std::vector<int>& IndicatorPreferences::Order(Selection which) const {
    return State(which).order;
}

bool IndicatorPreferences::IsSelected(int id, Selection which) const {
    const auto& selected = State(which).selected;
    return id >= 0 && static_cast<std::size_t>(id) < selected.size() && selected[static_cast<std::size_t>(id)];
}

void IndicatorPreferences::Select(int id, bool on, Selection which) {
    auto& selected = State(which).selected;
    if (id >= 0 && static_cast<std::size_t>(id) < selected.size()) selected[static_cast<std::size_t>(id)] = on;
}

// The position counts in the list without the moved id, so it is the index where the id ends up.
// Moving id 0 to position 2 in 0, 1, 2, 3 gives 1, 2, 0, 3. A position out of range goes to the
// nearest end, and an id that is not in the order changes nothing.
void IndicatorPreferences::SetOrder(int id, int position, Selection which) {
    auto& order = State(which).order;
    const auto found = std::ranges::find(order, id);
    if (found == order.end()) return;
    order.erase(found);
    const auto at = static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(order.size())));
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), id);
}

// Returns a copy, so changing it has no effect until it is handed to SetSettings. Nothing comes
// back both for a type without preferences and for a type that has none for this number.
std::optional<IndicatorSettings> IndicatorPreferences::Settings(std::string_view type, int number) const {
    const auto kind = types_.find(platform::ToUpper(type));
    if (kind == types_.end()) return std::nullopt;
    const auto settings = kind->second.find(number);
    if (settings == kind->second.end()) return std::nullopt;
    return settings->second;
}

// Replaces the whole entry and creates the type if needed. Values are stored as given, since
// limits are applied only when text is read, and they reach the file only through SaveType.
void IndicatorPreferences::SetSettings(std::string_view type, int number, IndicatorSettings settings) {
    types_[platform::ToUpper(type)][number] = std::move(settings);
}

// Both lists are written as numbers in display order. With numbers 11, 14, 31, an order of ids 2,
// 0, 1 and ids 0 and 2 selected, the order is 31,11,14 and the selection 31,11.
std::string IndicatorPreferences::SelectionText(Selection which) const {
    std::vector<int> order;
    std::vector<int> selected;
    for (int id : State(which).order) {
        order.push_back(indicators_[static_cast<std::size_t>(id)].number);
        if (IsSelected(id, which)) selected.push_back(order.back());
    }
    platform::IniText text;
    text.Set(kSelectionSection, kOrderKey, fmt::format("{}", fmt::join(order, ",")));
    text.Set(kSelectionSection, kSelectedKey, fmt::format("{}", fmt::join(selected, ",")));
    return text.ToString();
}

void IndicatorPreferences::ReadSelectionText(Selection which, std::string_view text) {
    // Kept as it was read, so that SetIndicators can look up indicators that do not exist yet.
    readSelection_[static_cast<std::size_t>(which)] = std::string(text);
    const platform::IniText ini(text);
    SelectionState& state = State(which);
    if (const auto order = ini.Get(kSelectionSection, kOrderKey)) {
        std::vector<int> ids;
        // Unknown and repeated numbers are skipped, so together with the loop below every id stays
        // in the order exactly once. With numbers 11, 14, 31 in list order, a stored 31,99,31
        // gives the ids 2, 0, 1.
        for (int number : Numbers(*order)) {
            const int id = IdOf(number);
            if (id >= 0 && std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
        }
        for (int id : state.order) {  // indicators that the file does not know keep their place at the end
            if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
        }
        state.order = std::move(ids);
    }
    // A key with no numbers deselects everything, whereas a missing key leaves the selection as it
    // is.
    if (const auto selected = ini.Get(kSelectionSection, kSelectedKey)) {
        state.selected.assign(indicators_.size(), false);
        for (int number : Numbers(*selected)) Select(IdOf(number), true, which);
    }
}

// A type without settings gives a text without sections. The section name is the indicator number,
// which ReadTypeText parses back.
std::string IndicatorPreferences::TypeText(std::string_view type) const {
    platform::IniText text;
    const auto kind = types_.find(platform::ToUpper(type));
    if (kind == types_.end()) return text.ToString();
    for (const auto& [number, settings] : kind->second) {
        const std::string section = std::to_string(number);
        text.Set(section, kConstantsKey, fmt::format("{}", fmt::join(settings.constants, ",")));
        text.Set(section, kColorsKey, fmt::format("{}", fmt::join(settings.colors, ",")));
        text.SetInt(section, kStyleKey, settings.stepped ? 1 : 0);
    }
    return text.ToString();
}

// Sections whose name is not the number of a current indicator are skipped. The others start from
// the indicator's own defaults and are overlaid by position, so a short or missing list leaves the
// remaining defaults in place.
void IndicatorPreferences::ReadTypeText(std::string_view type, std::string_view text) {
    const platform::IniText ini(text);
    for (const std::string& section : ini.Sections()) {
        const auto number = platform::ParseNumber<int>(section);
        const int id = number ? IdOf(*number) : -1;
        if (id < 0) continue;
        const IndicatorSpec& spec = indicators_[static_cast<std::size_t>(id)];
        IndicatorSettings settings;
        for (const ConstantSpec& constant : spec.constants) settings.constants.push_back(constant.defaultValue);
        settings.colors = spec.colors;
        const std::vector<int> constants = Numbers(ini.Get(section, kConstantsKey).value_or(""));
        for (std::size_t i = 0; i < constants.size() && i < spec.constants.size(); ++i) {
            // Constants are pulled to the nearest limit, so 80 becomes 50 where the range is 2 to
            // 50. An unusable colour is instead dropped in favour of the default, as a
            // neighbouring index would be an unrelated colour.
            settings.constants[i] = std::clamp(constants[i], spec.constants[i].low, spec.constants[i].high);
        }
        const std::vector<int> colors = Numbers(ini.Get(section, kColorsKey).value_or(""));
        for (std::size_t i = 0; i < colors.size() && i < settings.colors.size(); ++i) {
            if (colors[i] >= 0 && colors[i] < kPaletteSize) settings.colors[i] = colors[i];
        }
        // Any stored value other than "0" means stepped; a missing one means not stepped.
        settings.stepped = ini.Get(section, kStyleKey).value_or("0") != "0";
        SetSettings(type, *number, std::move(settings));
    }
}

// When the file is missing or cannot be read, the selection and order stay as they were.
void IndicatorPreferences::LoadSelection(Selection which) {
    if (const auto text = ReadHomeFile(FileNameOf(which), unreadable_)) ReadSelectionText(which, *text);
}

// Returns false without touching the file if loading it failed before, because the state in memory
// then does not contain what the file holds.
bool IndicatorPreferences::SaveSelection(Selection which) const {
    if (WasUnreadable(FileNameOf(which))) return false;
    return platform::ReplaceFile(platform::InHome(FileNameOf(which)), SelectionText(which));
}

bool IndicatorPreferences::WasUnreadable(std::string_view name) const {
    return std::ranges::find(unreadable_, name) != unreadable_.end();
}

void IndicatorPreferences::LoadType(std::string_view type) {
    const std::string name = platform::ToUpper(type);
    if (name.empty() || !platform::IsSafeFileName(name) ||
        std::ranges::find(loadedTypes_, name) != loadedTypes_.end()) {
        return;
    }
    // Noted before the read, so a type is tried once even if its file is missing or fails. Loading
    // it again would overwrite settings changed in memory since.
    loadedTypes_.push_back(name);
    if (const auto text = ReadHomeFile(TypeFileName(name), unreadable_)) ReadTypeText(name, *text);
}

bool IndicatorPreferences::SaveType(std::string_view type) const {
    if (type.empty() || !platform::IsSafeFileName(type) || WasUnreadable(TypeFileName(type))) return false;
    return platform::ReplaceFile(platform::InHome(TypeFileName(type)), TypeText(type));
}

// The first call builds the object and reads both selection files; later calls return the same
// one. The indicators must be known before the files are read, as their numbers are turned into
// ids at once. Files of ticker types are not read here but through LoadType.
IndicatorPreferences& ProcessPreferences() {
    static IndicatorPreferences preferences = [] {
        IndicatorPreferences stored(CurrentIndicators()->specs);
        stored.LoadSelection(Selection::Charting);
        stored.LoadSelection(Selection::Printing);
        return stored;
    }();
    return preferences;
}

// Also one shared object, but no file is read into it here. It is returned for writing, so a
// change made by one caller is seen by the next.
IndicatorPreferences& BuiltInPreferences() {
    static IndicatorPreferences defaults(BuiltInIndicators());
    return defaults;
}

bool SaveChartPrefs() {
    return ProcessPreferences().SaveSelection(Selection::Charting);
}

bool SavePrintPrefs() {
    return ProcessPreferences().SaveSelection(Selection::Printing);
}

}  // namespace tickvane::indicators
