#pragma once

#include <cstdint>
#include <string_view>

// The suite's palette and the palette entry of each chart element, from the suite profile. Read at first use.
namespace tickvane::platform {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(Rgb, Rgb) = default;
};

enum class ColorItem {
    Background,
    ScalesText,
    HiLoBars,
    Closes,
    Opens,
    Grids,
    Bands,
    PositiveBarometer,
    NegativeBarometer,
    NeutralBarometer,
    Indicator1,
    Indicator2,
    Indicator3,
    Trendlines,
};

inline constexpr int kColorItemCount = 14;
inline constexpr int kPaletteSize = 16;

// Reads the colours anew, and writes those that the profile lacks.
void LoadSysColors();

// The colour of a palette entry; one outside 0..15 counts as the nearest.
[[nodiscard]] Rgb GetQORColor(int entry);

[[nodiscard]] Rgb GetQORSysColor(ColorItem item);
[[nodiscard]] int GetQORSysColorIndex(ColorItem item);
[[nodiscard]] int GetDefQORSysColorIndex(ColorItem item);
[[nodiscard]] std::string_view GetQORSysColorName(ColorItem item);

// For this process only: the profile keeps the defaults.
void SetQORSysColor(ColorItem item, int entry);

}  // namespace tickvane::platform
