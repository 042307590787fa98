#include <gtest/gtest.h>

#include "chart/app/h_slider.h"
#include "chart/app/main_frame.h"
#include "chart/core/model/chart_requests.h"
#include "chart/core/model/ticker_history.h"

namespace tickvane::chart {
namespace {

using enum OpenStepKind;

std::vector<std::string> Symbols(int count, char first = 'A') {
    std::vector<std::string> symbols;
    for (int i = 0; i < count; ++i) symbols.push_back(std::string(1, static_cast<char>(first + i)));
    return symbols;
}

ChartsState WithCharts(int count, std::vector<std::string> charted = {}) {
    return {.count = count,
            .activeKind = count > 0 ? std::optional(ChartType::Historical) : std::nullopt,
            .isCharted = [charted](const std::string& symbol, ChartType) {
                return std::ranges::count(charted, symbol) > 0;
            }};
}

TEST(ChartRequests, SymbolsAreTakenAsTyped) {
    const ParsedTickers parsed = ParseTickerList("brk.b; ibm;;A/B;..;TOOLONGSYM");
    EXPECT_EQ(parsed.tickers, (std::vector<std::string>{"BRK.B", "IBM"}));
    // What is left out is kept as typed, so the user can be told.
    EXPECT_EQ(parsed.refused, (std::vector<std::string>{"A/B", "..", "TOOLONGSYM"}));
    EXPECT_NE(RefusedTickersMessage(parsed.refused).find("A/B, .., TOOLONGSYM"), std::string::npos);
    EXPECT_EQ(SymbolOfFile("/data/TDATA/orcl.dta"), "ORCL");
    EXPECT_EQ(SymbolOfFile("C:\\QOR\\TDATA\\IBM.DTA"), "IBM");
    EXPECT_EQ(ChartKey("brk.b"), "BRK.B");
}

TEST(ChartRequests, OneTickerReplacesActivatesOrOpens) {
    const std::vector<std::string> ibm{"IBM"};
    EXPECT_EQ(PlanOpenCharts(ibm, false, ChartType::Historical, WithCharts(0)), (std::vector<OpenStep>{{Open, "IBM"}}));
    EXPECT_EQ(PlanOpenCharts(ibm, false, ChartType::Historical, WithCharts(3)),
              (std::vector<OpenStep>{{Replace, "IBM"}}));
    EXPECT_EQ(PlanOpenCharts(ibm, false, ChartType::Historical, WithCharts(12, {"IBM"})),
              (std::vector<OpenStep>{{Activate, "IBM"}}));
    EXPECT_EQ(PlanOpenCharts(ibm, true, ChartType::Historical, WithCharts(12)),
              (std::vector<OpenStep>{{Limit, "IBM"}}));
    EXPECT_EQ(PlanOpenCharts(ibm, true, ChartType::Historical, WithCharts(11)), (std::vector<OpenStep>{{Open, "IBM"}}));
    // A request of another kind than the active chart's opens a window of its own.
    EXPECT_EQ(PlanOpenCharts(ibm, false, ChartType::Realtime, WithCharts(3)), (std::vector<OpenStep>{{Open, "IBM"}}));
    EXPECT_EQ(PlanOpenCharts(ibm, false, ChartType::Realtime, WithCharts(12)), (std::vector<OpenStep>{{Limit, "IBM"}}));
}

TEST(ChartRequests, ListsStopAtTheTwelfthChart) {
    const auto fifteen = Symbols(15);
    const auto steps = PlanOpenCharts(fifteen, true, ChartType::Historical, WithCharts(3));
    ASSERT_EQ(steps.size(), 10U);
    EXPECT_EQ(std::ranges::count(steps, Open, &OpenStep::kind), 9);
    EXPECT_EQ(steps.back(), (OpenStep{Limit, "J"}));

    // Charts that exist are neither reopened nor counted again.
    const auto some = PlanOpenCharts(Symbols(3), true, ChartType::Historical, WithCharts(2, {"B"}));
    EXPECT_EQ(some, (std::vector<OpenStep>{{Open, "A"}, {Open, "C"}}));

    // Without new windows a list replaces every chart.
    const auto replaced = PlanOpenCharts(Symbols(2), false, ChartType::Historical, WithCharts(12, {"A"}));
    EXPECT_EQ(replaced, (std::vector<OpenStep>{{CloseAll, ""}, {Open, "A"}, {Open, "B"}}));
    EXPECT_TRUE(PlanOpenCharts({}, true, ChartType::Historical, WithCharts(0)).empty());
}

TEST(ChartRequests, HandedInTickersOpenWindowsOfTheirOwnAndCloseNothing) {
    using enum ChartType;
    EXPECT_EQ(PlanOpenTickers(Symbols(3), Historical, WithCharts(1, {"B"})),
              (std::vector<OpenStep>{{Open, "A"}, {Activate, "B"}, {Open, "C"}}));
    EXPECT_EQ(PlanOpenTickers(std::vector<std::string>{"A", "A"}, Historical, WithCharts(0)),
              (std::vector<OpenStep>{{Open, "A"}, {Activate, "A"}}));
    // Past the twelfth window a new ticker takes the active chart's place, only in a chart of its kind.
    EXPECT_EQ(PlanOpenTickers(Symbols(3), Historical, WithCharts(11, {"B"})),
              (std::vector<OpenStep>{{Open, "A"}, {Activate, "B"}, {Replace, "C"}}));
    EXPECT_EQ(PlanOpenTickers(Symbols(1), Realtime, WithCharts(12)), (std::vector<OpenStep>{{Limit, "A"}}));
}

TEST(ChartCopyData, ReadsCommandShowAndTicker) {
    std::string record(kCopyDataSize, '\0');
    record[0] = 3;
    record.replace(4, 5, "MSFT");
    EXPECT_EQ(ReadChartCopyData(record).command, 3);
    EXPECT_EQ(ReadChartCopyData(record).ticker, "MSFT");
    // A short block counts its missing bytes as zeros.
    const ChartCopyData shortRecord = ReadChartCopyData(std::string("\x01\0\0\0\x04", 5));
    EXPECT_EQ(shortRecord.command, 1);
    EXPECT_EQ(shortRecord.show, 4);
    // A ticker without its zero ends at the record's end.
    EXPECT_EQ(ReadChartCopyData(std::string(4, '\3') + std::string(200, 'X')).ticker.size(), kCopyDataSize - 4);
}

TEST(SliderMath, MapsPositionsAndPixelsWithinTheRange) {
    EXPECT_EQ(SliderPosToPixel(10, 10, 1, 89), 0);  // a range of one day
    EXPECT_EQ(SliderPosToPixel(150, 100, 100, 200), 100);
    EXPECT_EQ(SliderPixelToPos(100, 100, 200, 100, 200), 150);
    EXPECT_EQ(SliderPixelToPos(-40, 100, 200, 100, 200), 100);
    EXPECT_EQ(SliderPixelToPos(900, 100, 200, 100, 200), 200);
    EXPECT_EQ(SliderPixelToPos(5, 100, 200, 100, 0), 200);  // no room to travel
}

}  // namespace
}  // namespace tickvane::chart

namespace tickvane::chart {
namespace {

TEST(TickerHistory, NewestFirstWithoutRepeatsAndUnderTheLimit) {
    EXPECT_EQ(AddToHistory("IBM\nORCL;MSFT\nAA\n", "ORCL;MSFT"), "ORCL;MSFT\nIBM\nAA\n");
    EXPECT_EQ(AddToHistory("IBM\n", ""), "IBM\n");
    EXPECT_EQ(AddToHistory("", "IBM"), "IBM\n");

    // Forty lines of eight bytes: only what lies under the limit is read, and the new history keeps as many old
    // lines as fit below it: 2 + 31 x 8 = 250 bytes, a 32nd would make 258.
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "ABCDEF" + std::to_string(i % 10) + "\n";
    const std::string next = AddToHistory(lines, "X");
    EXPECT_EQ(next.size(), 250U);
    EXPECT_EQ(std::ranges::count(next, '\n'), 32);
    EXPECT_EQ(next.substr(0, 10), "X\nABCDEF0\n");
}

}  // namespace
}  // namespace tickvane::chart
