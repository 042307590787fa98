/*
 * Holds the palette and the palette entry of each chart element in one state for the whole
 * process. The getters and the setter that need it go through Loaded, which reads the profile at
 * first use and again when the home key changes. Loading starts from the built-in values, lays the
 * profile over them, and collects the absent keys so that they can be written back in a single
 * edit. Entries are 0-based in memory and 1-based in the profile.
 */
#include "platform/colors.h"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "platform/home_key.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace tickvane::platform {

namespace {

constexpr std::string_view kColorsSection = "DEFAULT COLORS";
constexpr std::string_view kPaletteSection = "DEFAULT PALETTE";

struct ItemDefault {
    std::string_view name;  // its key in the profile
    int entry;              // 0-based; the profile counts from 1
};

// The order must match ColorItem, whose value is the index into this table.
constexpr std::array<ItemDefault, kColorItemCount> kItems = {{
    {"Background", 0},
    {"Scales/Text", 8},
    {"HiLo Bars", 12},
    {"Closes", 15},
    {"Opens", 15},
    {"Grids", 1},
    {"Bands", 7},
    {"Positive Barometer", 2},
    {"Negative Barometer", 12},
    {"Neutral Barometer", 14},
    {"Indicator Color 1", 2},
    {"Indicator Color 2", 8},
    {"Indicator Color 3", 14},
    {"Trendlines", 2},
}};

constexpr std::array<Rgb, kPaletteSize> kPalette = {{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {128, 128, 128},
    {192, 192, 192},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

struct ColorState {
    std::array<Rgb, kPaletteSize> palette = kPalette;
    // `current` can be changed by SetQORSysColor, while `defaults` keeps what was loaded.
    std::array<int, kColorItemCount> current{};
    std::array<int, kColorItemCount> defaults{};
    std::size_t home = 0;
    bool loaded = false;
};

ColorState& State() {
    static ColorState state;
    return state;
}

ColorState& Loaded() {
    // LoadSysColors works on State directly; going through Loaded there would recurse, since
    // nothing is loaded yet.
    if (!State().loaded || State().home != detail::HomeKey()) LoadSysColors();
    return State();
}

std::size_t IndexOf(ColorItem item) {
    // A value past the last item counts as the last one, Trendlines.
    return std::min(static_cast<std::size_t>(item), kItems.size() - 1);
}

std::uint8_t Component(std::string_view text, std::uint8_t earlier) {
    const auto value = ParseNumber<int>(text);
    // Numbers are clamped, so 300 gives 255; text that is no number keeps the earlier component.
    return value ? static_cast<std::uint8_t>(std::clamp(*value, 0, 255)) : earlier;
}

// Reads the palette; a component left out keeps the value of the entry before.
void ReadPalette(const IniText& profile, ColorState& state, IniText& missing) {
    // Lives across the loop so that each entry can fall back on the one before. After 1,2,3 an
    // entry of "10,20" becomes 10,20,3; the first entry falls back on black.
    Rgb earlier;
    for (int entry = 0; entry < kPaletteSize; ++entry) {
        const std::string key = std::to_string(entry + 1);
        auto value = profile.Get(kPaletteSection, key);
        if (!value) {
            const Rgb builtIn = kPalette[static_cast<std::size_t>(entry)];
            // The built-in colour is put in the profile's own text form, so it takes the same path
            // through the parser as a value that was read.
            value = fmt::format("{},{},{}", builtIn.red, builtIn.green, builtIn.blue);
            missing.Set(kPaletteSection, key, *value);
        }
        const std::vector<std::string_view> parts = Split(*value, ',');
        earlier.red = Component(parts[0], earlier.red);
        earlier.green = Component(parts.size() > 1 ? parts[1] : std::string_view(), earlier.green);
        earlier.blue = Component(parts.size() > 2 ? parts[2] : std::string_view(), earlier.blue);
        state.palette[static_cast<std::size_t>(entry)] = earlier;
    }
}

void ReadItems(const IniText& profile, ColorState& state, IniText& missing) {
    for (std::size_t item = 0; item < kItems.size(); ++item) {
        // Set before the profile is consulted, so a missing or unusable value leaves the built-in
        // entry in place.
        state.current[item] = state.defaults[item] = kItems[item].entry;
        const auto value = profile.Get(kColorsSection, kItems[item].name);
        if (!value) {
            missing.SetInt(kColorsSection, kItems[item].name, kItems[item].entry + 1);
            continue;
        }
        const auto number = ParseNumber<int>(*value);
        // A number outside 1 to 16 is ignored here, not clamped: "9" selects entry 8, and "17"
        // keeps the built-in one.
        if (number && *number >= 1 && *number <= kPaletteSize) state.current[item] = state.defaults[item] = *number - 1;
    }
}

}  // namespace

void LoadSysColors() {
    ColorState& state = State();
    state.home = detail::HomeKey();
    state.loaded = true;
    IniFile profile = SuiteProfile();
    IniText missing;
    ReadItems(profile.Contents(), state, missing);
    ReadPalette(profile.Contents(), state, missing);
    // A complete profile is not edited at all.
    if (missing.Sections().empty()) return;
    (void)profile.Edit([&](IniText& text) {
        for (const std::string& section : missing.Sections()) {
            for (const auto& [key, value] : missing.Entries(section)) {
                // Looks again in the text being edited, so a key that is present by now keeps its
                // value.
                if (!text.Get(section, key)) text.Set(section, key, value);
            }
        }
    });
}

Rgb GetQORColor(int entry) {
    return Loaded().palette[static_cast<std::size_t>(std::clamp(entry, 0, kPaletteSize - 1))];
}

Rgb GetQORSysColor(ColorItem item) {
    return GetQORColor(GetQORSysColorIndex(item));
}

int GetQORSysColorIndex(ColorItem item) {
    return Loaded().current[IndexOf(item)];
}

int GetDefQORSysColorIndex(ColorItem item) {
    return Loaded().defaults[IndexOf(item)];
}

std::string_view GetQORSysColorName(ColorItem item) {
    return kItems[IndexOf(item)].name;
}

void SetQORSysColor(ColorItem item, int entry) {
    // Replaced by the profile's value at the next load, which a change of home also causes.
    Loaded().current[IndexOf(item)] = std::clamp(entry, 0, kPaletteSize - 1);
}

}  // namespace tickvane::platform
