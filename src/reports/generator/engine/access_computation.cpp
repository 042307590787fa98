/*
 * Counts, for each day of a fixed window, how many stocks meet each condition, and condenses the
 * counts into phases for one market log row. The constructor lays out the days, AddTicker matches
 * a stock's bars to them, and CountBar raises the counts. Add merges another object's table; as
 * the table holds plain sums, the order of stocks and merges does not matter. Store only reads the
 * table, so it belongs after the last stock and the last merge.
 */
#include "reports/generator/engine/access_computation.h"

#include <memory>
#include <vector>

#include "marketdb/calendar/holidays.h"
#include "reports/db/recordset.h"
#include "reports/generator/engine/indicator_override.h"
#include "reports/generator/engine/market_log_table.h"
#include "reports/generator/engine/trend_phase.h"

namespace tickvane::reports::generator {

namespace {

constexpr std::size_t kLast = kAccessDays - 1;
constexpr std::array<ConstantOverride, 9> kAccessParameters = {{
    {14, {Number(Constant::AccessMacdFast), Number(Constant::AccessMacdSlow), Number(Constant::AccessMacdSignal)}},
    {8, {Number(Constant::AccessDirectionalPeriod), 0, 0}},
    {30, {Number(Constant::AccessAccumulationPeriod), 0, 0}},
    {21, {Number(Constant::AccessOnBalancePeriod), 0, 0}},
    {23, {Number(Constant::AccessPositiveVolumePeriod), 0, 0}},
    {17, {Number(Constant::AccessMoneyFlowPeriod), 0, 0}},
    {11, {Number(Constant::AccessShortWindow), 0, 0}},
    {12, {Number(Constant::AccessMiddleSmoothing), 0, 0}},
    {13, {Number(Constant::AccessLongSmoothing), 0, 0}},
}};

// The columns of each count series's phase, in the order of the market log.
struct SeriesColumns {
    std::size_t series;
    std::string_view bull;
    std::string_view bear;
};
// The first number picks the row of counts_ and equals the condition's position in CountBar's
// list. It is not the position here: series 4 and 6 come after 9.
constexpr std::array<SeriesColumns, 13> kSeriesColumns = {{
    {0, "A_Macdi_bull", "A_Macdi_bear"},
    {1, "A_MD_Osc_bull", "A_MD_Osc_bear"},
    {2, "A_DirMov_bull", "A_DirMov_bear"},
    {3, "A_VApct_bull", "A_VApct_bear"},
    {5, "A_OBVpct_bull", "A_OBVpct_bear"},
    {7, "A_PVol_bull", "A_PVol_bear"},
    {8, "A_NVol_bull", "A_NVol_bear"},
    {9, "A_MF_Rsi_bull", "A_MF_Rsi_bear"},
    {4, "A_MnyFlw_bull", "A_MnyFlw_bear"},
    {6, "A_OBV_bull", "A_OBV_bear"},
    {10, "A_MA_21_bull", "A_MA_21_bear"},
    {11, "A_MA_100_bull", "A_MA_100_bear"},
    {12, "A_MA_200_bull", "A_MA_200_bear"},
}};

// One step of an exponential average. Length 19 gives weight 2 / 20 = 0.1, so previous 10 and
// input 20 give 11; length 1 gives weight 1 and keeps only the input.
float Smooth(float previous, float input, int length) {
    const float weight = 2.0F / (static_cast<float>(length) + 1.0F);
    return (1 - weight) * previous + weight * input;
}

// The least-squares slope of the indicator's values (or of its two lines' gap) over the five bars that end at `bar`.
float ValueSlope(const PriceHistory& prices, const indicators::Indicator& indicator, std::size_t bar, bool gap) {
    constexpr std::size_t kBars = 5;
    // With fewer than five bars the slope is 0, which CountBar's "> 0" tests count as not rising.
    // The check also keeps the unsigned index below from wrapping: bar 10 reads bars 6 to 10.
    if (bar + 1 < kBars) return 0;
    std::array<float, kBars> values{};
    for (std::size_t i = 0; i < kBars; ++i) {
        const BusinessDay day = prices.Day(bar + 1 - kBars + i);
        values[i] = indicator.Value(day) - (gap ? indicator.Value2(day) : 0.0F);
    }
    return RegressionSlope(values);
}

}  // namespace

int ClassifyDay(float slopeAdx, float gap, float value, float slopeDirectional) {
    // By the ADX slope, its gap and its value, then the directional movement's slope: bullish if rising, else.
    static constexpr std::array<std::array<int, 2>, 8> kTable = {{
        {3, 2},
        {4, 5},
        {3, 1},
        {1, 5},
        {2, 1},
        {1, 4},
        {2, 1},
        {1, 4},
    }};
    // Each input that is not above zero adds its own bit: 4 for the slope, 2 for the gap, 1 for
    // the value. Slope 0.5, gap -1 and value 2 give row 2, so the kind is 3 if the directional
    // movement rises and 1 if not. Zero counts as not rising.
    const std::size_t row = (slopeAdx > 0 ? 0U : 4U) + (gap > 0 ? 0U : 2U) + (value > 0 ? 0U : 1U);
    return kTable[row][slopeDirectional > 0 ? 0 : 1];
}

AccessComputation::AccessComputation(const RunConstants& constants, BusinessDay reportDay)
    : c_(constants), reportDay_(reportDay) {
    // Walks back from the report day and fills the array from its end, so days_ runs from oldest
    // to newest. A holiday uses up no slot: if the report day is one, the last slot holds the
    // trading day before it.
    BusinessDay day = reportDay;
    for (std::size_t filled = 0; filled < kAccessDays; --day) {
        if (!marketdb::isBdayHoliday(day)) days_[kLast - filled++] = day;
    }
}

void AccessComputation::AddTicker(const PriceHistory& prices, indicators::IndicatorLibrary& library) {
    const auto tuned = OverrideConstants(library, kAccessParameters, [this](int n) { return c_(n); });
    const auto last = prices.BarAt(days_[kLast]);
    // A stock without a bar on the window's last day starts from its newest bar. That bar may lie
    // after the window; the loop then skips it.
    const auto end = last ? *last : (prices.Size() > 0 ? prices.Size() - 1 : 0);
    if (prices.Size() == 0) return;
    // Bars are matched to the days by their date, not by their distance from the report day: a stock missing one
    // day still counts on the days before it, as the walks over prices skip a day without data.
    std::size_t day = kLast;
    // The test decrements an unsigned index, so the loop visits end down to 0 and stops without
    // wrapping.
    for (std::size_t bar = end + 1; bar-- > 0;) {
        // Both bar and day only move back, so one pass matches them. With window days 1, 3, 4 and
        // bars on 1, 2, 4, bar 4 matches, bar 2 moves the day back to 1 and is skipped as newer,
        // and bar 1 then matches.
        const BusinessDay barDay = prices.Day(bar);
        while (day > 0 && days_[day] > barDay) --day;
        if (days_[day] < barDay) continue;
        // A bar without a positive close is not counted at all, not even in the number of stocks.
        if (days_[day] == barDay && prices.Close(bar) > 0) CountBar(prices, library, bar, day);
        // Once the oldest day is matched or passed, no earlier bar can fall in the window.
        if (day == 0) break;
    }
}

void AccessComputation::Add(const AccessComputation& other) {
    for (std::size_t s = 0; s < counts_.size(); ++s) {
        for (std::size_t d = 0; d < kAccessDays; ++d) counts_[s][d] += other.counts_[s][d];
    }
}

void AccessComputation::CountBar(const PriceHistory& prices, indicators::IndicatorLibrary& library, std::size_t bar,
                                 std::size_t day) {
    const BusinessDay u = prices.Day(bar);
    const auto ind = [&](int number) -> const indicators::Indicator& { return Required(library, number); };
    const float close = prices.Close(bar);
    // The order is a contract: a condition's position is its series number, which kSeriesColumns
    // refers to. Inserting one in the middle would shift the later counts into the wrong columns.
    const std::array<bool, 13> conditions = {
        ValueSlope(prices, ind(14), bar, false) > 0,
        ValueSlope(prices, ind(14), bar, true) > 0,
        indicators::Slope(ind(8), u, 5) > 0,
        indicators::Slope(ind(30), u, 5) > 0,
        indicators::Slope(ind(16), u, 10) > 0,
        indicators::Slope(ind(21), u, 5) > 0,
        indicators::Slope(ind(20), u, 10) > 0,
        ind(23).Value(u) - ind(23).Value2(u) > 0,
        ind(24).Value(u) - ind(24).Value2(u) > 0,
        indicators::Slope(ind(17), u, 5) > 0,
        close > ind(11).Value(u),
        close > ind(12).Value(u),
        close > ind(13).Value(u),
    };
    for (std::size_t s = 0; s < conditions.size(); ++s) counts_[s][day] += conditions[s] ? 1 : 0;
    // Ties pass both tests, so a stock whose closes are all equal over the span counts as a new
    // low and a new high; the two cancel out in Store's difference.
    counts_[kNewLow][day] += IsNewExtreme(prices, bar, false) ? 1 : 0;
    counts_[kNewHigh][day] += IsNewExtreme(prices, bar, true) ? 1 : 0;
    const auto& adx = ind(7);
    const float value = adx.Value3(u);
    const int kind =
        ClassifyDay(indicators::Slope(adx, u, 5, 1), value - adx.Value5(u), value, indicators::Slope(ind(8), u, 5, 1));
    // Kind 1 raises neither series, so bullish and bearish together may be fewer than the stocks
    // of the day.
    counts_[kBullish][day] += kind == 2 || kind == 3 ? 1 : 0;
    counts_[kBearish][day] += kind == 4 || kind == 5 ? 1 : 0;
    ++counts_[kStockCount][day];
}

bool AccessComputation::IsNewExtreme(const PriceHistory& prices, std::size_t bar, bool high) const {
    const int span = c_(Constant::AccessShortWindow);
    // The span includes the bar itself: with 21, a close is compared with the 20 before it, and
    // bar 20 is the first that can qualify. Testing for a span below 1 first keeps a negative one
    // from becoming a huge unsigned number.
    if (span < 1 || bar + 1 < static_cast<std::size_t>(span)) return false;
    const float close = prices.Close(bar);
    for (std::size_t back = 1; back < static_cast<std::size_t>(span); ++back) {
        const float earlier = prices.Close(bar - back);
        if (high ? earlier > close : earlier < close) return false;
    }
    return true;
}

db::Status AccessComputation::Store(db::Database& marketLog, platform::Show show) const {
    if (StocksOnReportDay() <= 0) return db::Status::Ok;
    const auto& stocks = counts_[kStockCount];
    std::array<float, kAccessDays> highLow{};
    std::array<float, kAccessDays> index{};
    std::array<float, kAccessDays> raw{};
    // The first day has no predecessor and enters unsmoothed, as the seed of the series. A later
    // day without stocks is set to 0, so the smoothing starts again from 0 after it.
    highLow[0] = static_cast<float>(counts_[kNewHigh][0] - counts_[kNewLow][0]);
    for (std::size_t p = 1; p < kAccessDays; ++p) {
        const auto difference = static_cast<float>(counts_[kNewHigh][p] - counts_[kNewLow][p]);
        highLow[p] = stocks[p] >= 1 ? Smooth(highLow[p - 1], difference, c_(Constant::AccessMiddleSmoothing)) : 0.0F;
    }
    // The high-low series is complete before this loop because DayVotes receives all of it. The
    // first five days of index and raw stay 0, as does any day without stocks. Within a day, index
    // comes before raw, which smooths it.
    for (std::size_t p = 5; p < kAccessDays; ++p) {
        if (stocks[p] < 1) continue;
        const Votes votes = DayVotes(counts_, highLow, p);
        index[p] = Smooth(index[p - 1], votes.up - votes.down, c_(Constant::AccessLongSmoothing));
        raw[p] = Smooth(raw[p - 1], index[p], c_(Constant::AccessRawSmoothing));
    }

    std::vector<MarketLogColumn> columns;
    // Every phase fills two columns, bull and bear, so the names must be passed in that order.
    const auto add = [&](std::string_view bull, std::string_view bear, int phase) {
        const PhaseColumns pair = SplitPhase(phase);
        columns.emplace_back(bull, pair.bull);
        columns.emplace_back(bear, pair.bear);
    };
    for (const auto& column : kSeriesColumns) add(column.bull, column.bear, SeriesPhase(counts_[column.series]));
    add("A_Index_bull", "A_Index_bear", IndexPhase(index, raw));
    add("A_Raw_Score_bull", "A_Raw_Score_bear", SeriesPhase(raw));
    add("A_HILO21_bull", "A_HILO21_bear", SeriesPhase(highLow));
    columns.emplace_back("A_DBcount", static_cast<std::int32_t>(StocksOnReportDay()));
    return db::Attempt(show, "[MarketLog]", [&] { WriteMarketLogRow(marketLog, reportDay_, columns); });
}

}  // namespace tickvane::reports::generator
