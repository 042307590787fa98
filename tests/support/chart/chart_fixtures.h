/*
 * Builds price series from a few closes and supplies indicators with fixed answers, so that chart
 * tests can predict each number. The series helpers all end in Series, which derives a whole bar
 * from a close. FixedIndicator returns what it was constructed with, and FixedIndicators holds
 * copies of such indicators under ids that are their positions in the list.
 */
#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "chart/core/model/chart_indicators.h"
#include "chart/core/model/price_series.h"
#include "marketdb/calendar/days.h"
#include "support/chart/day.h"

// Small series and indicators with values a reader can check by hand.
namespace tickvane::chart::test {

using marketdb::BusinessDay;
using tickvane::test::Day;

// Indicator ids written as the numbers they hold.
inline std::vector<IndId> Ids(std::initializer_list<int> values) {
    std::vector<IndId> ids;
    for (const int value : values) ids.emplace_back(value);
    return ids;
}

// One bar per listed day: open = close, high = close + 1, low = close - 1.
inline PriceSeries Series(const std::vector<std::pair<BusinessDay, float>>& closes,
                          ChartPeriod period = ChartPeriod::Daily, StorageCode storage = StorageCode::TwoDecimals) {
    // A day left out of `closes` simply has no bar; none is added with `gap` set. A close of 10
    // gives a high of 11 and a low of 9.
    std::vector<PriceBar> bars;
    for (const auto& [day, close] : closes)
        bars.push_back({.day = day,
                        .gap = false,
                        .open = close,
                        .high = close + 1,
                        .low = close - 1,
                        .close = close,
                        .volume = 1000});
    return PriceSeries({.symbol = "TEST", .description = "Test Corp", .storage = storage}, period, bars);
}

// Every business day from `first` to `last` at one close, but for the day `missing`, which has no bar.
inline PriceSeries FlatWithout(BusinessDay first, BusinessDay last, BusinessDay missing, float close) {
    std::vector<std::pair<BusinessDay, float>> closes;
    // Both ends are included. If `first` lies after `last` the series is empty, and a `missing`
    // day outside the range removes nothing.
    for (BusinessDay day = first; day <= last; ++day)
        if (day != missing) closes.emplace_back(day, close);
    return Series(closes);
}

// Consecutive business days from `first`, closes as given.
inline PriceSeries Run(BusinessDay first, const std::vector<float>& closes) {
    std::vector<std::pair<BusinessDay, float>> days;
    // The index is the offset in business days, so closes {5, 6} land on `first` and the business
    // day after it.
    for (std::size_t i = 0; i < closes.size(); ++i) days.emplace_back(first + static_cast<int>(i), closes[i]);
    return Series(days);
}

// An indicator with the same three values on every day, which also remembers the range it was last
// anchored to.
class FixedIndicator : public ChartIndicator {
public:
    FixedIndicator(PlotClass plotClass, IndicatorPlacement placement, std::array<float, 3> values,
                   IndNumber number = IndNumber(1))
        : class_(plotClass), placement_(placement), values_(values), number_(number) {}

    [[nodiscard]] IndNumber Number() const override { return number_; }
    // Const in the interface, hence the mutable member. A later call replaces the earlier range,
    // and an empty optional means it was never called.
    void Anchor(BusinessDay start, BusinessDay end) const override { anchor = {start, end}; }
    mutable std::optional<std::pair<BusinessDay, BusinessDay>> anchor;
    [[nodiscard]] std::string_view Name() const override { return "Fixed"; }
    [[nodiscard]] IndicatorPlacement Placement() const override { return placement_; }
    [[nodiscard]] PlotClass Class() const override { return class_; }
    [[nodiscard]] std::array<int, 3> Colors() const override { return {2, 8, 14}; }
    [[nodiscard]] bool Stepped() const override { return false; }
    // `slot` must be 0, 1 or 2; the day has no influence.
    [[nodiscard]] float Value(int slot, BusinessDay) const override { return values_[static_cast<std::size_t>(slot)]; }
    [[nodiscard]] std::optional<FigureColumns> Columns(BusinessDay) const override { return columns; }
    // Set this before handing the indicator to FixedIndicators::Add, which stores a copy that is
    // afterwards reachable only as const.
    std::optional<FigureColumns> columns;  // a point-and-figure indicator's

private:
    PlotClass class_;
    IndicatorPlacement placement_;
    std::array<float, 3> values_;
    IndNumber number_;
};

// Every indicator added counts as charted, in the order of adding.
class FixedIndicators : public ChartIndicators {
public:
    // Growing the vector can move its elements, so pointers from At and references from Get must
    // not be kept across a call.
    void Add(FixedIndicator indicator) { indicators_.push_back(std::move(indicator)); }

    [[nodiscard]] int Count() const override { return static_cast<int>(indicators_.size()); }
    [[nodiscard]] const ChartIndicator* At(IndId id) const override {
        // The range is checked before indexing, so an id below 0 or from Count() upwards gives
        // null; IsCharted relies on this.
        return id.Value() >= 0 && id.Value() < Count() ? &indicators_[id.Index()] : nullptr;
    }
    [[nodiscard]] bool IsCharted(IndId id) const override { return At(id) != nullptr; }
    [[nodiscard]] std::vector<IndId> ChartOrder() const override {
        std::vector<IndId> ids;
        for (IndId id{0}; id.Value() < Count(); ++id) ids.push_back(id);
        return ids;
    }
    // The lowest id wins when numbers repeat. Two indicators built with the default number both
    // have 1, and a search for 1 finds id 0.
    [[nodiscard]] std::optional<IndId> IdOf(IndNumber number) const override {
        for (IndId id{0}; id.Value() < Count(); ++id)
            if (indicators_[id.Index()].Number() == number) return id;
        return std::nullopt;
    }
    // Unlike At, this expects a valid id. It gives tests the stored copy, whose `anchor` shows
    // what the chart asked for.
    [[nodiscard]] const FixedIndicator& Get(IndId id) const { return indicators_[id.Index()]; }

private:
    std::vector<FixedIndicator> indicators_;
};

}  // namespace tickvane::chart::test
