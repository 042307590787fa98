#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/core/model/chart_settings.h"

// Which chart windows a request for tickers opens, activates or replaces. The main window carries the steps out.
namespace tickvane::chart {

inline constexpr int kMaxCharts = 12;
inline constexpr std::string_view kChartLimitMessage = "Chart limit reached, please close one or more charts.";

// A chart is known by its kind and its upper-cased symbol. Symbols are typed as they are: "BRK.B" stays BRK.B.
[[nodiscard]] std::string ChartKey(std::string_view symbol);
// The symbol a dropped or recent file stands for: its name without directory and extension, upper-cased.
[[nodiscard]] std::string SymbolOfFile(std::string_view path);
struct ParsedTickers {
    std::vector<std::string> tickers;  // upper-cased
    std::vector<std::string> refused;  // as typed: too long, or not fit for a file name
};
// The tickers of a ';'-separated list, and the entries that cannot name a ticker.
[[nodiscard]] ParsedTickers ParseTickerList(std::string_view text);
// The tickers alone.
[[nodiscard]] std::vector<std::string> TickerList(std::string_view text);
// What to tell the user about refused entries.
[[nodiscard]] std::string RefusedTickersMessage(std::span<const std::string> refused);
// What to tell the user when a ticker cannot be charted.
[[nodiscard]] std::string UnknownTickerMessage(std::string_view symbol);

enum class OpenStepKind {
    Open,      // a new chart window
    Activate,  // bring the ticker's chart to the front
    Replace,   // show the ticker in the active chart
    CloseAll,  // close every chart first
    Limit,     // twelve charts are open: say so and stop
};

struct OpenStep {
    OpenStepKind kind;
    std::string symbol;
    friend bool operator==(const OpenStep&, const OpenStep&) = default;
};

struct ChartsState {
    int count = 0;
    std::optional<ChartType> activeKind;  // nothing without an active chart
    // Whether a chart of this kind shows the symbol (a chart key).
    std::function<bool(const std::string&, ChartType)> isCharted;
};

// With `newWindows`, every ticker gets a window of its own unless one exists; else a single ticker replaces the
// active chart of its kind and a list replaces all charts. Nothing past the twelfth window.
[[nodiscard]] std::vector<OpenStep> PlanOpenCharts(std::span<const std::string> tickers, bool newWindows,
                                                   ChartType type, const ChartsState& state);

// Tickers that other programs hand in: each opens a window of its own, or brings its chart forward, and no chart is
// closed. Once twelve windows are open, a ticker without a chart takes the place of the active chart's ticker when that
// chart is of its kind.
[[nodiscard]] std::vector<OpenStep> PlanOpenTickers(std::span<const std::string> tickers, ChartType type,
                                                    const ChartsState& state);

}  // namespace tickvane::chart
