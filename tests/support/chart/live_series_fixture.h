/*
 * Stands in for a live ticker and for an indicator keyed by bar time. FixedSeries keeps its bars
 * oldest first but numbers them from the newest, and both of its searches go through GetBar so
 * that they use the same numbering. TimedIndicator looks its values up by exact day and time and
 * answers 0 where none were given.
 */
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "chart/core/model/chart_indicators.h"
#include "quotes/bars/live_series.h"

namespace tickvane::chart::test {

using quotes::CDateTime;
using quotes::LiveBar;

// Bars given oldest first, as a realtime chart reads them.
class FixedSeries : public quotes::LiveSeries {
public:
    explicit FixedSeries(std::vector<LiveBar> bars, int interval = 300, char format = 'D', int attributes = 0x4F)
        : bars_(std::move(bars)), interval_(interval), format_(format), attributes_(attributes) {}

    // As a live ticker's bars change in UpdateBars.
    void SetBars(std::vector<LiveBar> bars) { bars_ = std::move(bars); }

    [[nodiscard]] int BarCount() const override { return static_cast<int>(bars_.size()); }
    [[nodiscard]] std::optional<LiveBar> GetBar(int index) const override {
        if (index < 0 || index >= BarCount()) return std::nullopt;
        // Index 0 is the newest bar: of three bars, index 0 reads bars_[2] and index 2 reads
        // bars_[0].
        return bars_[bars_.size() - 1 - static_cast<std::size_t>(index)];
    }
    // Needs an exact match. The search starts at the newest bar, so that one wins if a time occurs
    // twice.
    [[nodiscard]] int IndexOf(CDateTime time) const override {
        for (int i = 0; i < BarCount(); ++i)
            if (GetBar(i)->time == time) return i;
        return -1;
    }
    // Walks from the oldest bar to the newest and returns the first at or after `moment`. With
    // bars at 10:00, 10:05 and 10:10, 10:03 gives index 1, the 10:05 bar. The result is -1 when
    // all bars are earlier.
    [[nodiscard]] int FindBar(CDateTime moment) const override {
        for (int i = BarCount() - 1; i >= 0; --i)
            if (GetBar(i)->time >= moment) return i;
        return -1;
    }
    [[nodiscard]] int Interval() const override { return interval_; }
    [[nodiscard]] char PriceFormat() const override { return format_; }
    [[nodiscard]] int GetAttributes() const override { return attributes_; }
    [[nodiscard]] const std::string& Symbol() const override { return symbol_; }
    [[nodiscard]] const std::string& Description() const override { return description_; }

private:
    // Must be in ascending time order, since FindBar stops at the first hit.
    std::vector<LiveBar> bars_;
    int interval_;
    char format_;
    int attributes_;
    std::string symbol_ = "TEST";
    std::string description_ = "Test Corp.";
};

// An indicator whose values are given per bar time; level lines at day 0.
class TimedIndicator : public ChartIndicator {
public:
    TimedIndicator(PlotClass plotClass, std::map<CDateTime, std::array<float, 3>> values,
                   std::array<float, 3> levels = {})
        : class_(plotClass), values_(std::move(values)), levels_(levels) {}

    [[nodiscard]] IndNumber Number() const override { return IndNumber(1); }
    [[nodiscard]] std::string_view Name() const override { return "Fixed"; }
    [[nodiscard]] IndicatorPlacement Placement() const override { return IndicatorPlacement::OwnPane; }
    [[nodiscard]] PlotClass Class() const override { return class_; }
    [[nodiscard]] std::array<int, 3> Colors() const override { return {9, 10, 11}; }
    [[nodiscard]] bool Stepped() const override { return false; }
    [[nodiscard]] float Value(int slot, BusinessDay day) const override {
        // Day 0 is the marker for level lines; other days have values only through ValueAt.
        return day == BusinessDay(0) ? levels_[static_cast<std::size_t>(slot)] : 0;
    }
    [[nodiscard]] float ValueAt(int slot, BusinessDay day, marketdb::TimeOfDay time) const override {
        // The business day goes through cfbday because the map is keyed by CDateTime. There is no
        // search for a nearby bar: a time that differs at all gives 0.
        const auto found = values_.find(CDateTime(marketdb::cfbday(day), time));
        return found == values_.end() ? 0 : found->second[static_cast<std::size_t>(slot)];
    }

private:
    PlotClass class_;
    std::map<CDateTime, std::array<float, 3>> values_;
    std::array<float, 3> levels_;
};

}  // namespace tickvane::chart::test
