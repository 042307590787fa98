#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/catalogue.h"

// Which indicators are charted and printed, in which order, and the constants and colours of each kind of ticker.
// They are stored in the home: CHARTING.PRF and PRINTING.PRF, and one TYPE.PRF for each kind of ticker. An unreadable
// file counts as missing when read, and is never replaced: saving it fails.
namespace tickvane::indicators {

enum class Selection { Charting = 0, Printing = 1 };

// Charts use the stored preferences; reports use the built-in ones, so that what a user changes on a chart does not
// change a report.
enum class PreferenceSource { Stored, BuiltIn };

struct IndicatorSettings {
    std::vector<std::int32_t> constants;
    std::array<int, 3> colors{};
    bool stepped = false;

    friend bool operator==(const IndicatorSettings&, const IndicatorSettings&) = default;
};

class IndicatorPreferences {
public:
    // All indicators are charted, and 11, 14 and 31 printed, in id order.
    explicit IndicatorPreferences(std::span<const IndicatorSpec> indicators);

    // The indicators change while the program runs (those defined at run time come and go). Selection and order are
    // kept by number; one that the last read selection listed gets its stored place and selection, another new one
    // is charted at the end.
    void SetIndicators(std::span<const IndicatorSpec> indicators);

    [[nodiscard]] const std::vector<int>& Order(Selection which) const;
    [[nodiscard]] bool IsSelected(int id, Selection which) const;
    void Select(int id, bool on, Selection which);
    // Moves `id` to `position` of the order; an id that is not listed is ignored.
    void SetOrder(int id, int position, Selection which);

    // What the user set for an indicator number on a kind of ticker, if anything.
    [[nodiscard]] std::optional<IndicatorSettings> Settings(std::string_view type, int number) const;
    void SetSettings(std::string_view type, int number, IndicatorSettings settings);

    // Reads the stored selection and order; what a file lacks keeps its current value.
    void LoadSelection(Selection which);
    [[nodiscard]] bool SaveSelection(Selection which) const;
    // Reads a kind's settings once; later calls keep what this process changed.
    void LoadType(std::string_view type);
    [[nodiscard]] bool SaveType(std::string_view type) const;

    [[nodiscard]] std::string SelectionText(Selection which) const;
    void ReadSelectionText(Selection which, std::string_view text);
    [[nodiscard]] std::string TypeText(std::string_view type) const;
    void ReadTypeText(std::string_view type, std::string_view text);

private:
    struct SelectionState {
        std::vector<int> order;
        std::vector<bool> selected;
    };

    [[nodiscard]] SelectionState& State(Selection which) { return selections_[static_cast<int>(which)]; }
    [[nodiscard]] const SelectionState& State(Selection which) const { return selections_[static_cast<int>(which)]; }
    [[nodiscard]] int IdOf(int number) const;
    [[nodiscard]] bool WasUnreadable(std::string_view name) const;

    std::vector<IndicatorSpec> indicators_;  // numbers, constants and colours; names are not kept valid
    std::array<SelectionState, 2> selections_;
    std::array<std::string, 2> readSelection_;  // the selection text last read, for indicators that come later
    std::map<std::string, std::map<int, IndicatorSettings>, std::less<>> types_;
    std::vector<std::string> loadedTypes_;
    std::vector<std::string> unreadable_;  // file names that could not be read
};

// The preferences that every library of this process shares, read from the home at first use.
[[nodiscard]] IndicatorPreferences& ProcessPreferences();
// The defaults, never read or stored.
[[nodiscard]] IndicatorPreferences& BuiltInPreferences();

[[nodiscard]] bool SaveChartPrefs();
[[nodiscard]] bool SavePrintPrefs();

}  // namespace tickvane::indicators
