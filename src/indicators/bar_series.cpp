/*
 * Holds bars as parallel columns, where one index names the same bar in each filled column, and
 * finds the bar for a day or for a day and time. Append, which needs bars in time order, also
 * keeps lastBarOfDay_: one slot for each day number from the first bar's day to the last's, gaps
 * included, so that a lookup by day is one array access. Prefix copies the first bars into a
 * series of their own and adjusts that table.
 */
#include "indicators/bar_series.h"

#include <algorithm>
#include <cassert>

namespace tickvane::indicators {

BarSeries::BarSeries(BarPeriod period, BarFields fields) : period_(period), fields_(fields) {}

void BarSeries::Append(const Bar& bar) {
    assert(day_.empty() || day_.back() < bar.day || (day_.back() == bar.day && time_.back() <= bar.time));
    const auto index = static_cast<std::uint32_t>(day_.size());
    // This comes before the columns grow, because day_.back() must still be the previous bar's
    // day.
    if (day_.empty()) {
        lastBarOfDay_.push_back(index);
    } else if (bar.day == day_.back()) {
        lastBarOfDay_.back() = index;
    } else {
        // Days without a bar get the bar before them. After bar 0 on day 10, a bar on day 13
        // inserts 13 - 10 - 1 = 2 slots of 0 and then its own 1, giving 0, 0, 0, 1.
        lastBarOfDay_.insert(lastBarOfDay_.end(), static_cast<std::size_t>(bar.day - day_.back() - 1), index - 1);
        lastBarOfDay_.push_back(index);
    }
    day_.push_back(bar.day);
    time_.push_back(bar.time);
    open_.push_back(bar.open);
    close_.push_back(bar.close);
    if (fields_.highLow) {
        high_.push_back(bar.high);
        low_.push_back(bar.low);
    }
    // Zeros stand in when volume is not kept, so this column has an entry for each bar, unlike
    // high, low and breadth.
    volume_.push_back(fields_.volume ? bar.volume : 0.0F);
    if (fields_.breadth) {
        advances_.push_back(bar.advances);
        declines_.push_back(bar.declines);
        upVolume_.push_back(bar.upVolume);
        downVolume_.push_back(bar.downVolume);
        newHighs_.push_back(bar.newHighs);
        newLows_.push_back(bar.newLows);
    }
}

void BarSeries::Reserve(std::size_t bars) {
    for (auto* column : {&open_, &close_, &volume_}) column->reserve(bars);
    day_.reserve(bars);
    time_.reserve(bars);
}

std::optional<std::size_t> BarSeries::IndexOf(BusinessDay day) const {
    if (day_.empty()) return std::nullopt;
    const BusinessDay last = period_ == BarPeriod::Weekly ? marketdb::FridayOfWeek(day) : day;
    // A day before the series gives bar 0; the first day itself gives its last bar.
    if (last <= day_.front()) return last == day_.front() ? lastBarOfDay_.front() : 0;
    if (last >= day_.back()) return day_.size() - 1;
    return lastBarOfDay_[static_cast<std::size_t>(last - day_.front())];
}

std::optional<std::size_t> BarSeries::IndexOf(BusinessDay day, TimeOfDay time) const {
    if (period_ != BarPeriod::Live) return IndexOf(day);
    if (day_.empty()) return std::nullopt;
    std::size_t first = 0;
    std::size_t count = day_.size();
    // With bars at 9:30, 9:35 and 9:40 of one day, a search for 9:37 ends with first = 2, and the
    // answer is bar 1.
    while (count > 0) {  // the first bar later than (day, time)
        const std::size_t half = count / 2;
        const std::size_t middle = first + half;
        if (day_[middle] < day || (day_[middle] == day && time_[middle] <= time)) {
            first = middle + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first == 0 ? 0 : first - 1;
}

BarSeries BarSeries::Prefix(std::size_t bars) const {
    BarSeries prefix(period_, fields_);
    bars = std::min(bars, Size());
    auto cut = [bars](const auto& column) {
        // Columns that the series does not keep are empty, and the smaller size leaves them so.
        return std::vector(column.begin(), column.begin() + std::min(bars, column.size()));
    };
    prefix.day_ = cut(day_);
    prefix.time_ = cut(time_);
    prefix.open_ = cut(open_);
    prefix.high_ = cut(high_);
    prefix.low_ = cut(low_);
    prefix.close_ = cut(close_);
    prefix.volume_ = cut(volume_);
    prefix.advances_ = cut(advances_);
    prefix.declines_ = cut(declines_);
    prefix.upVolume_ = cut(upVolume_);
    prefix.downVolume_ = cut(downVolume_);
    prefix.newHighs_ = cut(newHighs_);
    prefix.newLows_ = cut(newLows_);
    if (bars > 0) {
        // The prefix's last day may have later bars in the whole series; those are cut.
        const auto days = static_cast<std::size_t>(prefix.day_.back() - prefix.day_.front()) + 1;
        prefix.lastBarOfDay_.assign(lastBarOfDay_.begin(), lastBarOfDay_.begin() + static_cast<std::ptrdiff_t>(days));
        // With bars on days 10, 10 and 13 the table is 1, 1, 1, 2. Prefix(1) copies one slot, 1,
        // which must become 0 to stay inside the prefix.
        prefix.lastBarOfDay_.back() = static_cast<std::uint32_t>(bars - 1);
    }
    return prefix;
}

}  // namespace tickvane::indicators
