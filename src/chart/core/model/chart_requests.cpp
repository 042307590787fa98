/*
 * Turns typed text and file paths into upper-cased chart symbols, and requests for such symbols
 * into an ordered list of steps for chart windows. The planners open nothing themselves: they read
 * the window count, the active chart's kind and the isCharted callback from ChartsState and return
 * the steps. Symbols are compared exactly, so callers pass tickers in the form that ChartKey
 * gives.
 */
#include "chart/core/model/chart_requests.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/home.h"
#include "platform/token_list.h"

namespace tickvane::chart {
namespace {

constexpr std::size_t kMaxSymbol = 8;

// Without newWindows, a ticker already charted is brought forward first. Replacing is tested
// before the limit because it adds no window: with 12 charts and an active one of the same kind,
// the ticker still gets shown. An empty activeKind equals no type, so it never leads to Replace.
std::vector<OpenStep> PlanOne(const std::string& ticker, bool newWindows, ChartType type, const ChartsState& state) {
    const bool full = state.count >= kMaxCharts;
    if (newWindows) {
        if (full) return {{OpenStepKind::Limit, ticker}};
        return {{OpenStepKind::Open, ticker}};
    }
    if (state.isCharted && state.isCharted(ticker, type)) return {{OpenStepKind::Activate, ticker}};
    if (state.count == 0) return {{OpenStepKind::Open, ticker}};
    if (state.activeKind == type) return {{OpenStepKind::Replace, ticker}};
    if (full) return {{OpenStepKind::Limit, ticker}};
    return {{OpenStepKind::Open, ticker}};
}

}  // namespace

std::string ChartKey(std::string_view symbol) {
    std::string key(symbol);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

std::string SymbolOfFile(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The last dot counts, so "brk.b.csv" gives BRK.B. A leading dot starts no extension: ".abc"
    // stays whole.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return ChartKey(name);
}

ParsedTickers ParseTickerList(std::string_view text) {
    ParsedTickers parsed;
    for (const std::string& token : platform::qortok(text)) {
        if (token.empty()) continue;
        if (token.size() > kMaxSymbol || !platform::IsSafeFileName(token))
            parsed.refused.push_back(token);
        else
            parsed.tickers.push_back(ChartKey(token));
    }
    return parsed;
}

std::vector<std::string> TickerList(std::string_view text) {
    return ParseTickerList(text).tickers;
}

std::string RefusedTickersMessage(std::span<const std::string> refused) {
    std::string names;
    for (const std::string& name : refused) names += (names.empty() ? "" : ", ") + name;
    return fmt::format("Not charted: {}. A symbol has 1 to {} characters and no path.", names, kMaxSymbol);
}

std::string UnknownTickerMessage(std::string_view symbol) {
    return fmt::format("There is no ticker {} in the market database.", symbol);
}

std::vector<OpenStep> PlanOpenCharts(std::span<const std::string> tickers, bool newWindows, ChartType type,
                                     const ChartsState& state) {
    if (tickers.empty()) return {};
    if (tickers.size() == 1) return PlanOne(tickers.front(), newWindows, type, state);
    std::vector<OpenStep> steps;
    int count = state.count;
    if (!newWindows) {
        steps.push_back({OpenStepKind::CloseAll, {}});
        count = 0;
    }
    std::vector<std::string> opened;
    for (const std::string& ticker : tickers) {
        // Existing charts matter only with newWindows; otherwise the CloseAll step comes before
        // these. A ticker listed twice gets one window.
        const bool exists =
            std::ranges::count(opened, ticker) > 0 || (newWindows && state.isCharted && state.isCharted(ticker, type));
        if (exists) continue;
        // With newWindows, 11 charts and the uncharted tickers A, B and C, the steps are Open A
        // and Limit B; C gets none.
        if (count >= kMaxCharts) {
            steps.push_back({OpenStepKind::Limit, ticker});
            break;
        }
        steps.push_back({OpenStepKind::Open, ticker});
        opened.push_back(ticker);
        ++count;
    }
    return steps;
}

std::vector<OpenStep> PlanOpenTickers(std::span<const std::string> tickers, ChartType type, const ChartsState& state) {
    std::vector<OpenStep> steps;
    // These copies follow what the planned steps will have done, since state describes the time
    // before the first. With 11 charts and two new tickers, the first opens as the twelfth and
    // makes its kind the active one, so the second gets Replace.
    int count = state.count;
    std::optional<ChartType> activeKind = state.activeKind;
    std::vector<std::string> shown;  // by the steps before
    for (const std::string& ticker : tickers) {
        const bool charted =
            std::ranges::count(shown, ticker) > 0 || (state.isCharted && state.isCharted(ticker, type));
        if (charted) {
            steps.push_back({OpenStepKind::Activate, ticker});
        } else if (count < kMaxCharts) {
            steps.push_back({OpenStepKind::Open, ticker});
            ++count;
        } else if (activeKind == type) {
            steps.push_back({OpenStepKind::Replace, ticker});
        } else {
            steps.push_back({OpenStepKind::Limit, ticker});
            // The loop goes on after a refusal: a later ticker may already have a chart, and
            // activating that needs no room.
            continue;
        }
        shown.push_back(ticker);
        activeKind = type;
    }
    return steps;
}

}  // namespace tickvane::chart
