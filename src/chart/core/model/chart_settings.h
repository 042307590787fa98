#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "indicators/indicator_keys.h"
#include "platform/ini_file.h"

// The settings that all charts of the program share, by the keys of its settings file. Values from the file are
// held to what the charts can draw, so a damaged file never breaks a chart.
namespace tickvane::chart {

using indicators::IndId;

inline constexpr int kMinSpacing = 3;
inline constexpr int kMaxSpacing = 15;
inline constexpr int kMinFont = 6;
inline constexpr int kMaxFont = 14;
inline constexpr int kIntervalButtons = 6;
inline constexpr int kMaxListName = 8;
inline constexpr int kMaxOverlaySymbol = 16;

// The window arrangements, by the commands that make them.
enum class Arrangement { ArrangeIcons = 57649, Cascade = 57650, TileHorizontally = 57651, TileVertically = 57652 };

enum class PriceStyle { HiLoBars, Candlesticks, CloseOnly };

enum class OverlayScales { Shared = 1, Separate = 2 };

struct OverlaySettings {
    bool enabled = true;
    std::string ticker;
    int hiLoColor = 4;
    int openColor = 0;
    int closeColor = 0;
    OverlayScales scales = OverlayScales::Separate;

    friend bool operator==(const OverlaySettings&, const OverlaySettings&) = default;
};

struct IntervalButton {
    int seconds = 60;
    std::string label;

    friend bool operator==(const IntervalButton&, const IntervalButton&) = default;
};

enum class ChartType { Historical = 0, Realtime = 1 };

// Show command and normal rectangle of the main window.
struct WindowPlacement {
    int show = 3;  // maximised
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// A colour item whose index in the file was no palette index: the item keeps its colour.
inline constexpr int kColorNotGiven = -1;

struct ChartSettings {
    bool hScale = true;
    bool vScale = true;
    bool grids = true;
    bool opens = false;
    bool eventBar = false;
    bool lineCursor = true;
    bool colorPrint = true;
    bool confirmTag = true;
    bool autoArrange = false;
    bool priceAutoExtend = true;
    bool indAutoExtend = false;
    PriceStyle style = PriceStyle::HiLoBars;
    int spacing = 6;
    int font = 8;
    Arrangement arrangeType = Arrangement::TileHorizontally;
    int erScanUp = 95;
    int erScanDown = 95;
    int openMode = 1;
    int printSource = 0;
    int indPrintSource = 0;
    bool printListDaily = true;
    std::string exploreList;
    std::string tagList;
    std::string printList;
    std::vector<IndId> indicators;  // charted in new charts, ascending
    std::array<int, 14> colors{};   // palette indices; kColorNotGiven where the file's index lay outside the palette
    std::size_t namedColors = 0;    // how many colour items the file gives, from the first; the others keep theirs
    WindowPlacement window;
    bool hasWindow = false;
    OverlaySettings overlay;
    ChartType chartType = ChartType::Realtime;
    std::array<IntervalButton, kIntervalButtons> intervals = DefaultIntervals();
    int currentInterval = 1;
    // Seconds that a realtime chart waits for its ticker's history; read only, never written.
    int realtimeTimeOut = 60;

    // Pixels per bar for a price style, never below 1.
    [[nodiscard]] int BarStep() const;

    [[nodiscard]] static std::array<IntervalButton, kIntervalButtons> DefaultIntervals();
};

struct SettingsContext {
    bool newsAvailable = false;
    int indicatorCount = 0;
    // Palette indices of colour items 3 and 4, the overlay's defaults.
    int closesColor = 0;
    int opensColor = 0;
    // Whether a list of this name exists in the home.
    std::function<bool(const std::string&)> listExists;
};

[[nodiscard]] ChartSettings LoadChartSettings(const platform::IniText& file, const SettingsContext& context);
// Writes what the program owns; the print keys and the window's placement are written by their owners.
void SaveChartSettings(const ChartSettings& settings, const SettingsContext& context, platform::IniText& file);

inline constexpr std::string_view kSection = "GRAPHONS";
inline constexpr std::string_view kOverlaySection = "OVERLAY";
inline constexpr std::string_view kRealtimeSection = "REALTIME";

}  // namespace tickvane::chart
