/*
 * Turns a test's header into a fixed table of text lines, and its positions into the rows of a
 * report. The header holds only sums and counts, so the averages and ratios are worked out here.
 * PositionsReport has to set up the columns before AddPositionRow is used, because a row looks at
 * the number of columns to decide whether it needs an index cell.
 */
#include "rules/model/backtest_summary.h"

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/price_text.h"
#include "rules/lang/rule_engine.h"

namespace tickvane::rules {

namespace {

constexpr int kDaysInYear = 365;

// A quotient of the summary: 0 when there is nothing to divide by.
double Ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

// Takes a fraction, so 0.125 is shown as 12.5 percent; values that are already percentages must
// not pass through here.
std::string Percent(double fraction) {
    return marketdb::dbl2str(fraction * 100.0, marketdb::PriceFormat::TwoDecimals) + "%";
}

std::string WholeRatio(int a, int b) {
    // Integer division drops the remainder: 47 days over 10 trades show as 4.
    return fmt::format("{}", b > 0 ? a / b : 0);
}

}  // namespace

std::vector<SummaryLine> SummaryLines(const TestHeader& h) {
    const int w = h.winners;
    const int l = h.losers;
    const int n = h.neutrals;
    const int t = w + l + n;
    const bool hasIndex = !h.index.empty();
    const double wp = h.winnersProfit;
    const double lp = h.losersProfit;
    std::vector<SummaryLine> lines(21);
    lines[1][0] = h.testName;
    lines[3] = {"Start test date:", h.firstDay == marketdb::kNoDate ? "" : marketdb::bdate2str(h.firstDay)};
    lines[4] = {"End test date:", h.lastDay == marketdb::kNoDate ? "" : marketdb::bdate2str(h.lastDay)};
    lines[6] = {"", "", "Winners", "Losers", "Neutral"};
    lines[7] = {"", "", "==========", "==========", "=========="};
    lines[8] = {"Number of trades in test:", fmt::format("{}", t), fmt::format("{}", w), fmt::format("{}", l),
                fmt::format("{}", n)};
    // The sums come from daysHeld and so are calendar days, weekends included.
    lines[9] = {"Average periods per trade:", WholeRatio(h.winnersDays + h.losersDays + h.neutralDays, t),
                WholeRatio(h.winnersDays, w), WholeRatio(h.losersDays, l), WholeRatio(h.neutralDays, n)};
    lines[11] = {"Maximum Profit/Loss:", "", Percent(h.largestWinner), Percent(h.largestLoser), ""};
    lines[12] = {"Average Drawdown: ", Percent(Ratio(h.winnersDrawdown + h.losersDrawdown, t)),
                 Percent(Ratio(h.winnersDrawdown, w)), Percent(Ratio(h.losersDrawdown, l)), ""};
    // Neutral trades add no profit but do count in t, so they pull the overall average towards 0.
    lines[13] = {"Average Profit/Loss:", Percent(Ratio(wp + lp, t)), Percent(Ratio(wp, w)), Percent(Ratio(lp, l)), ""};
    if (hasIndex) {
        lines[14] = {fmt::format("Average {} Profit/Loss:", h.index),
                     Percent(Ratio(h.winnersIndexChange + h.losersIndexChange, t)),
                     Percent(Ratio(h.winnersIndexChange, w)), Percent(Ratio(h.losersIndexChange, l)), ""};
    }
    // Neutral trades belong to neither side, so the two shares can add up to less than 100
    // percent.
    lines[16] = {"Probability:", "", Percent(Ratio(w, t)), Percent(Ratio(l, t)), ""};
    const int days = h.winnersDays + h.losersDays + h.neutralDays;
    // Weighted by time rather than averaged over trades: gains of 0.1 in 50 days and 0.02 in 23
    // days give 0.12 * 365 / 73 = 0.6, or 60 percent a year.
    lines[17] = {"Average Annual ROI: ", Percent(Ratio((wp + lp) * kDaysInYear, days)),
                 Percent(Ratio(wp * kDaysInYear, h.winnersDays)), Percent(Ratio(lp * kDaysInYear, h.losersDays)), ""};
    if (hasIndex) {
        lines[18] = {fmt::format("Annual {} (Buy & Hold):", h.index),
                     marketdb::dbl2str(h.indexAnnualReturn, marketdb::PriceFormat::TwoDecimals) + "%"};
    }
    const double reward = w >= 1 ? wp : 0;
    // The sign is turned because the losers' sum is negative. Sums of 0.6 and -0.2 give a ratio of
    // 3; without any loss the line shows a fixed 100 instead of dividing by 0.
    const double risk = l >= 1 ? -lp : 0;
    lines[20] = {"Reward/Risk Ratio:",
                 marketdb::dbl2str(risk > 0 ? reward / risk : 100.0, marketdb::PriceFormat::TwoDecimals)};
    return lines;
}

Report PositionsReport(const std::string& index) {
    Report report;
    // The order here is a contract with AddPositionRow, whose cells follow the same order after
    // the ticker column.
    std::vector<ReportColumn> columns{
        {.code = kSymbolCode, .name = "Ticker", .alignment = 1, .width = 80, .format = 0},
        {.code = kShowWhole, .name = "Held", .alignment = 1, .width = 60, .format = 0},
        {.code = kShowDate, .name = "Entry Date", .alignment = 1, .width = 90, .format = 0},
        {.code = kShowDecimals, .name = "Entry Price", .alignment = 1, .width = 95, .format = 4},
        {.code = kShowDate, .name = "Exit Date", .alignment = 1, .width = 90, .format = 0},
        {.code = kShowDecimals, .name = "Exit Price", .alignment = 1, .width = 95, .format = 4},
        {.code = kShowDecimals, .name = "Profit", .alignment = 1, .width = 95, .format = 4},
        {.code = kShowDecimals, .name = "DrawDn%", .alignment = 1, .width = 95, .format = 2},
        {.code = kShowDecimals, .name = "Max Pft%", .alignment = 1, .width = 95, .format = 2},
        {.code = kShowDecimals, .name = "AROI%", .alignment = 1, .width = 95, .format = 2},
        {.code = kShowDecimals, .name = "Profit%", .alignment = 1, .width = 95, .format = 2},
    };
    if (!index.empty()) {
        columns.push_back({.code = kShowDecimals, .name = index + "%", .alignment = 1, .width = 95, .format = 2});
    }
    report.SetColumns(std::move(columns));
    report.SetSort(SortKey{0, false});
    return report;
}

void AddPositionRow(Report& report, const TestPosition& p) {
    const bool open = p.status == kOpenPosition;
    // The ticker has no cell, since the row carries it as its symbol. AnnualReturn is already in
    // percent, unlike the fractions multiplied by 100 around it. An open position shows no exit
    // date, but keeps the price it was valued at.
    std::vector<Cell> cells{
        static_cast<float>(p.daysHeld),
        static_cast<float>(p.entryDay.Number()),
        p.entryPrice,
        open ? kNotAvailable : static_cast<float>(p.exitDay.Number()),
        p.exitPrice,
        p.Profit(),
        p.DrawdownFraction() * 100.0F,
        p.BestProfitFraction() * 100.0F,
        p.AnnualReturn(),
        p.ProfitFraction() * 100.0F,
    };
    // Ten cells and the ticker fill 11 columns, so a twelfth column means that the report was made
    // with an index.
    if (report.Columns().size() > cells.size() + 1) cells.emplace_back(p.indexChange * 100.0F);
    report.AddRow({.symbol = p.symbol, .cells = std::move(cells)});
}

}  // namespace tickvane::rules
