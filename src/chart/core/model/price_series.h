#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "marketdb/calendar/days.h"

// The bars of one ticker as a chart walks them: one slot for every business day (daily) or week (weekly) from the
// first date to the last, so that a day finds its bar without a search. A slot without data is a gap, which takes
// no place on the chart.
namespace tickvane::chart {

using marketdb::BusinessDay;

enum class ChartPeriod { Daily = 0, Weekly = 1 };

// How prices are stored, which fixes the scale factor and the label format.
enum class StorageCode : char { Fraction = 'F', TwoDecimals = 'D', FourDecimals = '4', Whole = 'I' };

struct PriceBar {
    BusinessDay day;
    bool gap = true;  // a holiday or a day without data
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    double volume = 0;
};

// What a chart shows of a ticker besides its bars.
struct TickerFacts {
    std::string symbol;
    std::string description;
    StorageCode storage = StorageCode::TwoDecimals;
    bool hasHighLow = true;  // the effective field mask's bit 2
    bool rated = false;      // bits 0x40 or 0x80
    // Bit 0x08. A fund's volume field holds its distributions, so a fund has none.
    bool hasVolume = true;
};

class PriceSeries {
public:
    PriceSeries() = default;
    // `bars` must be in ascending order of day; weekly bars lie on their Fridays. Days between them become gaps.
    PriceSeries(TickerFacts facts, ChartPeriod period, std::vector<PriceBar> bars);

    [[nodiscard]] const TickerFacts& Facts() const { return facts_; }
    [[nodiscard]] ChartPeriod Period() const { return period_; }
    [[nodiscard]] bool IsWeekly() const { return period_ == ChartPeriod::Weekly; }
    // Weekly: with highs and lows whatever the daily data has, since a week's bar spans its days.
    [[nodiscard]] bool DrawsHighLow() const { return facts_.hasHighLow || IsWeekly(); }
    // Whether the last date is not before the first.
    [[nodiscard]] bool HasData() const { return !slots_.empty(); }
    [[nodiscard]] BusinessDay FirstDate() const { return first_; }
    [[nodiscard]] BusinessDay LastDate() const { return last_; }

    // The slot that holds `day`: its own (daily) or its week's (weekly); nothing outside first..last.
    [[nodiscard]] const PriceBar* Find(BusinessDay day) const;
    // The slot of `day` moved onto the series' grid: the Friday of its week when weekly.
    [[nodiscard]] BusinessDay OnGrid(BusinessDay day) const;
    // The slot before or after `day` on the grid, gaps included; nothing past the ends.
    [[nodiscard]] std::optional<BusinessDay> Step(BusinessDay day, int direction) const;
    // The nearest bar with data from `day` in `direction` (-1 earlier, +1 later), `day` itself first.
    [[nodiscard]] std::optional<BusinessDay> NearestBar(BusinessDay day, int direction) const;
    // `day` held to first..last and moved onto the grid.
    [[nodiscard]] BusinessDay Clamp(BusinessDay day) const;

    [[nodiscard]] int StepDays() const { return IsWeekly() ? marketdb::kBusinessDaysPerWeek : 1; }
    // The lowest and highest price of all bars with data (0 without data), which bound every scale label.
    [[nodiscard]] float Lowest() const { return lowest_; }
    [[nodiscard]] float Highest() const { return highest_; }

private:
    [[nodiscard]] std::optional<std::size_t> IndexOf(BusinessDay day) const;

    TickerFacts facts_;
    ChartPeriod period_ = ChartPeriod::Daily;
    BusinessDay first_;
    BusinessDay last_;
    std::vector<PriceBar> slots_;
    float lowest_ = 0;
    float highest_ = 0;
};

}  // namespace tickvane::chart
