/*
 * Computes weekly fund figures from price histories. TrailingWeeks and CalendarYear build the
 * spans that PeriodReturn, WeeklyVolatility and RiskAdjustedReturn work on; LoadWeeklyCloses
 * supplies RelativeLine, whose lines RankWeeks ranks for RankCorrelation. A zero close, return or
 * grade value means "none" along the way, so a real zero return has to be kept apart from it. Only
 * FundGrades holds state, and its calls have an order: Record, then ComputeThresholds, then
 * Letter.
 */
#include "reports/generator/engine/fund_measures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "reports/generator/engine/measures.h"

namespace tickvane::reports::generator {

namespace {

constexpr int kWeek = marketdb::kBusinessDaysPerWeek;
constexpr std::array<int, 5> kChangeWeeks = {13, 26, 39, 52, 4};
constexpr float kPerYear = 0.01923077F;  // one week of 52
constexpr std::string_view kGradeLetters = "FDCBA";

// Needs at least one bar; TrailingWeeks and CalendarYear return before they get here with an empty
// history.
BusinessDay LastDate(const PriceHistory& prices) {
    return prices.Day(prices.Size() - 1);
}

// A start on the Friday of its week, not before the data, and an empty span when that week has no bar.
WeekSpan FromStart(const PriceHistory& prices, BusinessDay start, BusinessDay end) {
    const BusinessDay first = prices.Day(0);
    start = marketdb::FridayOfWeek(std::max(start, first));
    // The end from TrailingWeeks is at latest the Friday of the last date's week, and a full week
    // past the last date lies beyond that.
    if (!prices.BarAt(start)) start = LastDate(prices) + kWeek;
    return {start, end};
}

BusinessDay FirstOfYear(int year) {
    return marketdb::ctbday(marketdb::dmy_to_j(1, 1, year));
}

// A day without a bar gives 0, which the measures treat as a missing close.
float CloseAt(const PriceHistory& prices, BusinessDay day) {
    const auto at = prices.BarAt(day);
    return at ? prices.Close(*at) : 0.0F;
}

}  // namespace

BusinessDay WeekEnd(BusinessDay day, const WeekEndTest& endsWeek) {
    // A Thursday that ends its week gives the Friday after it, even though that day has no
    // trading; an ordinary Wednesday gives the Friday before.
    if (marketdb::bdaywk(day) == marketdb::Weekday::Friday || endsWeek(day)) return marketdb::FridayOfWeek(day);
    return marketdb::FridayOfWeek(day) - kWeek;
}

WeekSpan TrailingWeeks(const PriceHistory& prices, BusinessDay reportDay, int weeks, const WeekEndTest& endsWeek) {
    if (prices.Size() == 0) return {reportDay, reportDay - kWeek};
    const BusinessDay last = std::min(reportDay, LastDate(prices));
    return FromStart(prices, last - kWeek * weeks, WeekEnd(last, endsWeek));
}

WeekSpan CalendarYear(const PriceHistory& prices, BusinessDay reportDay, int year, const WeekEndTest& endsWeek) {
    if (prices.Size() == 0) return {reportDay, reportDay - kWeek};
    BusinessDay start = FirstOfYear(year);
    // FromStart would keep a start that is already a Friday, so the year begins with the next one.
    if (marketdb::bdaywk(start) == marketdb::Weekday::Friday) start += kWeek;
    const int reportYear = marketdb::j_to_dmy(marketdb::cfbday(reportDay)).year;
    // An earlier year runs to the next January 1, which WeekEnd then takes back to the last whole
    // week.
    const BusinessDay until = year < reportYear ? FirstOfYear(year + 1) : std::min(reportDay, LastDate(prices));
    return FromStart(prices, start, WeekEnd(until, endsWeek));
}

float WeeklyVolatility(const PriceHistory& prices, const WeekSpan& span) {
    // The week before the start must lie within the data, because its close is the base of the
    // first change.
    if (span.start >= span.end || prices.Size() == 0 || span.start - kWeek < prices.Day(0)) return 0;
    std::vector<double> changes;
    float previous = CloseAt(prices, span.start - kWeek);
    for (BusinessDay day = span.start; day <= span.end; day += kWeek) {
        const float close = CloseAt(prices, day);
        if (close > 0 && previous > 0) changes.push_back((close - previous) / previous * 100.0);
        // A missing week keeps the older base, so closes of 100, none and 110 give one change of
        // 10 percent.
        if (close > 0) previous = close;
    }
    // With a single change the division by size - 1 below would be by zero.
    if (changes.size() < 2) return 0;
    double mean = 0;
    for (const double change : changes) mean += change;
    mean /= static_cast<double>(changes.size());
    double squares = 0;
    for (const double change : changes) squares += (change - mean) * (change - mean);
    return static_cast<float>(std::sqrt(squares / static_cast<double>(changes.size() - 1)));
}

float PeriodReturn(const PriceHistory& prices, const WeekSpan& span) {
    constexpr float kNoChange = 0.000001F;
    // Whole weeks are compared, so an end less than a week before the start passes here; a start
    // after the last bar then gives 0 through its missing close.
    if ((span.end - span.start) / kWeek < 0) return 0;
    const float start = CloseAt(prices, span.start);
    const float end = CloseAt(prices, span.end);
    if (!(start > 0) || !(end > 0)) return 0;
    const float change = (end - start) / start * 100.0F;
    // A plain 0 would read as "no return": RiskAdjustedReturn answers 0 for it and
    // FundGrades::Record drops it.
    return change == 0 ? kNoChange : change;
}

float RiskAdjustedReturn(float periodReturn, float volatility, const WeekSpan& span, float interest, bool perYear) {
    if (span.end < span.start || periodReturn == 0 || !(volatility > 0)) return 0;
    // Over 26 weeks an interest of 5 counts as 2.5, so a return of 8 with a volatility of 2 gives
    // (8 - 2.5) / 2 = 2.75.
    const float years = perYear ? static_cast<float>((span.end - span.start) / kWeek) * kPerYear : 1.0F;
    return (periodReturn - interest * years) / volatility;
}

std::array<float, 5> WeeklyPercentChanges(const PriceHistory& prices, BusinessDay end) {
    std::array<float, 5> changes{};
    for (std::size_t i = 0; i < kChangeWeeks.size(); ++i) {
        const auto span = PeriodOpenClose(prices, end, kChangeWeeks[i]);
        if (span && span->open > 0) changes[i] = (span->close - span->open) / span->open * 100.0F;
    }
    return changes;
}

std::array<float, 5> QuarterChanges(const PriceHistory& prices, BusinessDay end) {
    auto changes = WeeklyPercentChanges(prices, end);
    // 2.6 becomes 3.1 and -2.6 becomes -3.1, so cutting off the decimals gives the nearest whole
    // number.
    for (auto& change : changes) change = change > 0 ? change + 0.5F : (change < 0 ? change - 0.5F : 0.0F);
    return changes;
}

WeeklyCloses LoadWeeklyCloses(const PriceHistory& weekly, BusinessDay day) {
    WeeklyCloses closes{};
    const BusinessDay lastWeek = marketdb::FridayOfWeek(day);
    for (std::size_t back = 0; back < kLineWeeks; ++back) {
        const BusinessDay week = lastWeek - kWeek * static_cast<int>(back);
        // Weeks are read from the newest back, so the first one before the data ends the loop, and
        // the older slots keep their 0.
        if (weekly.Size() == 0 || week < marketdb::FridayOfWeek(weekly.Day(0))) break;
        closes[kLineWeeks - 1 - back] = CloseAt(weekly, week);
    }
    return closes;
}

RelativeLineValues RelativeLine(const WeeklyCloses& fund, const WeeklyCloses& index, std::size_t from) {
    RelativeLineValues line{};
    std::optional<float> base;
    for (std::size_t week = from; week < kLineWeeks; ++week) {
        const float f = fund[week];
        const float x = index[week];
        if (!base) {
            if (f > 0 && x > 0) base = f / x;
            if (week >= kFirstLineWeek) line[week] = 100;
            continue;
        }
        // With a base of 20 / 100 = 0.2, a later 30 / 120 = 0.25 gives 125. A week without an
        // index close is set to 100, and one without a fund close comes out as 0.
        if (week >= kFirstLineWeek) line[week] = x > 0 ? f / x / *base * 100.0F : 100.0F;
    }
    return line;
}

WeekRanks RankWeeks(const RelativeLineValues& line) {
    std::array<float, kRankedWeeks> changes{};
    for (std::size_t i = 0; i < kRankedWeeks; ++i) {
        const std::size_t week = kLineWeeks - kRankedWeeks + i;
        const float previous = line[week - 1];
        changes[i] = previous > 0 ? (line[week] - previous) / previous : 0.0F;
    }
    std::vector<float> distinct(changes.begin(), changes.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    WeekRanks ranks{};
    for (std::size_t i = 0; i < kRankedWeeks; ++i) {
        // Equal changes share a rank and leave no gap: 0.02, 0.01, 0.02 rank as 2, 1, 2.
        ranks[i] = static_cast<std::int32_t>(std::lower_bound(distinct.begin(), distinct.end(), changes[i]) -
                                             distinct.begin() + 1);
    }
    return ranks;
}

std::int16_t RankCorrelation(const WeekRanks& a, const WeekRanks& b) {
    constexpr double n = kRankedWeeks;
    double squares = 0;
    for (std::size_t i = 0; i < kRankedWeeks; ++i) {
        const double d = a[i] - b[i];
        squares += d * d;
    }
    // Equal rankings give 1000. Exactly reversed ones without ties have squares of 46852 against
    // 140556, so 1 - 2 gives -1000.
    const double coefficient = 1 - 6 * squares / (n * (n * n - 1));
    return static_cast<std::int16_t>(std::lround(coefficient * 1000));
}

void FundGrades::Record(std::size_t column, float value) {
    if (value != 0) values_.at(column).push_back(value);
}

// Sorts each column and cuts it into five buckets of nearly equal size; a threshold is the largest
// value of its bucket. Seven values in the first column give sizes 2, 1, 2, 1, 1. The flag then
// stands at false, so a second column of seven gets 1, 2, 1, 2, 1.
void FundGrades::ComputeThresholds() {
    bool extra = true;  // which buckets take the remainder alternates from column to column
    for (std::size_t column = 0; column < values_.size(); ++column) {
        auto& values = values_[column];
        std::sort(values.begin(), values.end());
        std::size_t taken = 0;
        float threshold = std::numeric_limits<float>::lowest();
        for (std::size_t bucket = 0; bucket < 5; ++bucket) {
            std::size_t size = values.size() - taken;
            if (bucket < 4) {
                const std::size_t remaining = values.size() - taken;
                const std::size_t parts = 5 - bucket;
                size = remaining / parts + (remaining % parts != 0 && extra ? 1 : 0);
                if (remaining % parts != 0) extra = !extra;
            }
            taken += size;
            // An empty bucket repeats the threshold before it, so Letter never reaches its grade;
            // an empty first bucket keeps the lowest float.
            if (size > 0) threshold = values[taken - 1];
            thresholds_[column][bucket] = threshold;
        }
    }
}

char FundGrades::Letter(std::size_t column, float value) const {
    if (value == 0) return '*';
    for (std::size_t bucket = 0; bucket < 5; ++bucket) {
        // The first threshold at or above the value wins, so ties across two buckets get the lower
        // grade, and a value above the column's largest gets '*'. Before ComputeThresholds the
        // thresholds are 0, and negative values would get 'F'.
        if (thresholds_.at(column)[bucket] >= value) return kGradeLetters[bucket];
    }
    return '*';
}

}  // namespace tickvane::reports::generator
