#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "marketdb/calendar/days.h"

namespace tickvane::indicators {

using marketdb::BusinessDay;
using marketdb::TimeOfDay;

enum class BarPeriod { Daily, Weekly, Live };

// Which fields of the bars hold data. Without highs and lows the indicators read the close in their place.
struct BarFields {
    bool highLow = true;
    bool volume = true;
    bool breadth = false;  // advances, declines, up and down volume, new highs and lows
};

// One bar as it is appended. The breadth fields count only when the series has breadth.
struct Bar {
    BusinessDay day;
    TimeOfDay time = 0;
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    float volume = 0;
    float advances = 0;
    float declines = 0;
    float upVolume = 0;
    float downVolume = 0;
    float newHighs = 0;
    float newLows = 0;
};

// The bars that the indicators compute over, oldest first, as columns. Holidays and days without data have no bar.
// Bars must be appended in increasing order of day and time.
class BarSeries {
public:
    BarSeries() = default;
    BarSeries(BarPeriod period, BarFields fields);

    void Append(const Bar& bar);
    void Reserve(std::size_t bars);

    [[nodiscard]] BarPeriod Period() const { return period_; }
    [[nodiscard]] const BarFields& Fields() const { return fields_; }
    [[nodiscard]] std::size_t Size() const { return close_.size(); }
    [[nodiscard]] bool Empty() const { return close_.empty(); }

    [[nodiscard]] std::span<const BusinessDay> Days() const { return day_; }
    [[nodiscard]] std::span<const TimeOfDay> Times() const { return time_; }
    [[nodiscard]] std::span<const float> Open() const { return open_; }
    [[nodiscard]] std::span<const float> Close() const { return close_; }
    // The close where the series has no highs and lows.
    [[nodiscard]] std::span<const float> High() const { return fields_.highLow ? high_ : close_; }
    [[nodiscard]] std::span<const float> Low() const { return fields_.highLow ? low_ : close_; }
    // Zeros where the series has no volume.
    [[nodiscard]] std::span<const float> Volume() const { return volume_; }
    [[nodiscard]] std::span<const float> Advances() const { return advances_; }
    [[nodiscard]] std::span<const float> Declines() const { return declines_; }
    [[nodiscard]] std::span<const float> UpVolume() const { return upVolume_; }
    [[nodiscard]] std::span<const float> DownVolume() const { return downVolume_; }
    [[nodiscard]] std::span<const float> NewHighs() const { return newHighs_; }
    [[nodiscard]] std::span<const float> NewLows() const { return newLows_; }

    // The bar that stands for `day`: the last bar on or before it, a weekly bar for any day of its week, and the first
    // bar for a day before the data. Nothing only for an empty series.
    [[nodiscard]] std::optional<std::size_t> IndexOf(BusinessDay day) const;
    // Likewise for a live bar, by day and time of day.
    [[nodiscard]] std::optional<std::size_t> IndexOf(BusinessDay day, TimeOfDay time) const;

    // The bars up to and including `index`, for computing as of that bar.
    [[nodiscard]] BarSeries Prefix(std::size_t bars) const;

private:
    BarPeriod period_ = BarPeriod::Daily;
    BarFields fields_;
    std::vector<BusinessDay> day_;
    std::vector<TimeOfDay> time_;
    std::vector<float> open_, high_, low_, close_, volume_;
    std::vector<float> advances_, declines_, upVolume_, downVolume_, newHighs_, newLows_;
    // For each day from the first bar's to the last bar's, the last bar on or before it: a day is looked up by its
    // distance from the first day instead of by a search. Days are 16-bit counts, so this stays small.
    std::vector<std::uint32_t> lastBarOfDay_;
};

}  // namespace tickvane::indicators
