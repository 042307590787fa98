#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "reports/generator/engine/price_history.h"

// The weekly measures of the mutual fund reports: returns and their risk, relative lines and ranks, and the grades.
namespace tickvane::reports::generator {

// A span of weeks, Friday to Friday. Empty when it ends before it starts.
struct WeekSpan {
    BusinessDay start;
    BusinessDay end;
};

// The weeks of the closes that the relative lines compare, newest last.
inline constexpr std::size_t kLineWeeks = 346;
// Lines are kept from this week on; earlier weeks only find the base.
inline constexpr std::size_t kFirstLineWeek = 180;
inline constexpr std::size_t kRankedWeeks = 52;

using WeeklyCloses = std::array<float, kLineWeeks>;
using RelativeLineValues = std::array<float, kLineWeeks>;
using WeekRanks = std::array<std::int32_t, kRankedWeeks>;

// The Friday that ends the week of `day` when no trading day follows it, else the Friday before.
using WeekEndTest = std::function<bool(BusinessDay)>;

// The `weeks` weeks that end at the earlier of the report day and the last data.
[[nodiscard]] WeekSpan TrailingWeeks(const PriceHistory& prices, BusinessDay reportDay, int weeks,
                                     const WeekEndTest& endsWeek);
// The calendar year `year` up to `reportDay` (the whole year when it lies before the report day's year).
[[nodiscard]] WeekSpan CalendarYear(const PriceHistory& prices, BusinessDay reportDay, int year,
                                    const WeekEndTest& endsWeek);

// The sample standard deviation of the weekly percent changes in the span; 0 with fewer than two.
[[nodiscard]] float WeeklyVolatility(const PriceHistory& prices, const WeekSpan& span);
// The percent change from the start to the end; 0 when either close is missing, and 0.000001 for no change.
[[nodiscard]] float PeriodReturn(const PriceHistory& prices, const WeekSpan& span);
// The return above the risk-free interest, per unit of volatility. `perYear` spreads the interest over the span's
// weeks; otherwise the span is a year.
[[nodiscard]] float RiskAdjustedReturn(float periodReturn, float volatility, const WeekSpan& span, float interest,
                                       bool perYear);

// The end of the last whole week on or before `day`: the Friday of its week when `day` is a Friday or ends its
// week otherwise, else the Friday before.
[[nodiscard]] BusinessDay WeekEnd(BusinessDay day, const WeekEndTest& endsWeek);

// Percent changes over 13, 26, 39, 52 and 4 weeks to `end`; each is 0 when its own span cannot be had.
[[nodiscard]] std::array<float, 5> WeeklyPercentChanges(const PriceHistory& prices, BusinessDay end);
// The same, each moved half a point away from zero.
[[nodiscard]] std::array<float, 5> QuarterChanges(const PriceHistory& prices, BusinessDay end);

// The closes of the 346 weeks that end with the week of `day`, oldest first; 0 for a week without data.
[[nodiscard]] WeeklyCloses LoadWeeklyCloses(const PriceHistory& weekly, BusinessDay day);

// The fund against the index from week `from` on, 100 at the first week where both have a close.
[[nodiscard]] RelativeLineValues RelativeLine(const WeeklyCloses& fund, const WeeklyCloses& index, std::size_t from);
// Dense ranks, 1 for the smallest, of the line's last 52 weekly changes.
[[nodiscard]] WeekRanks RankWeeks(const RelativeLineValues& line);
// Spearman's coefficient of two rankings, in thousandths.
[[nodiscard]] std::int16_t RankCorrelation(const WeekRanks& a, const WeekRanks& b);

// The five grade thresholds of each of the five risk columns, from the non-zero values each column saw.
class FundGrades {
public:
    void Record(std::size_t column, float value);
    void ComputeThresholds();
    // "FDCBA" from lowest to highest, "*" for 0.
    [[nodiscard]] char Letter(std::size_t column, float value) const;

private:
    std::array<std::vector<float>, 5> values_;
    std::array<std::array<float, 5>, 5> thresholds_{};
};

}  // namespace tickvane::reports::generator
