#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "quotes/bars/date_time.h"

// The bars of one live ticker: one-minute bars kept for several days, and the bars of the chosen interval built from
// them. Pure arithmetic; the ticker feeds it and decides when the visible bars follow.
namespace tickvane::quotes {

// One trade or quote: the last price and the volume traded with it.
struct Tick {
    CalendarDay day;
    TimeOfDay seconds = 0;  // 0 to 86399
    double price = 0;
    double volume = 0;
};

// A minute of one trading day. `end` is the minute's end on that day, 60 to 86400 (24:00), so the ticks of
// (end - 60, end] belong to it; a tick at 00:00:00 closes the minute that ends at 24:00 of the trading day before.
struct MinuteBar {
    CalendarDay day;
    int end = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;

    friend bool operator==(const MinuteBar&, const MinuteBar&) = default;
};

// A bar as charts read it, stamped with its end: a multiple of the interval from midnight, 24:00 being 00:00 of the
// next trading day.
struct LiveBar {
    CDateTime time;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;

    friend bool operator==(const LiveBar&, const LiveBar&) = default;
};

inline constexpr int kMinimumIntervalSeconds = 60;
inline constexpr int kMaximumIntervalSeconds = 1000 * 3600;
inline constexpr int kDefaultIntervalSeconds = 5 * 60;

// An interval as bars are built in it: whole minutes from one minute to 1000 hours, a day or more being one bar a day
// (86400). Zero or less gives the default; seconds that are not whole minutes are rounded down to them.
[[nodiscard]] int EffectiveInterval(int seconds);

// The stamp of the bar of `interval` seconds (as EffectiveInterval gives it) that holds the minute.
[[nodiscard]] CDateTime BarStamp(CalendarDay day, int minuteEnd, int interval);

// The minute that a tick belongs to: its trading day and the minute's end.
[[nodiscard]] std::pair<CalendarDay, int> MinuteOfTick(CalendarDay day, TimeOfDay seconds);

class MinuteBars {
public:
    // How many minutes are kept; the oldest go first.
    static constexpr std::size_t kCapacity = 60 * 24 * 30;

    // False, and nothing changes, for a tick on a weekend or with a price that is not a positive finite number.
    bool AddTick(const Tick& tick);

    // Replaces every minute, as a history sent anew does. The bars must be in time order, one per minute; any other
    // is left out.
    void Replace(std::span<const MinuteBar> bars);

    [[nodiscard]] std::span<const MinuteBar> Bars() const { return bars_; }
    [[nodiscard]] bool IsEmpty() const { return bars_.empty(); }

    // The index of the oldest minute changed since the last call, or none; 0 also after a replacement.
    [[nodiscard]] std::optional<std::size_t> TakeChangedFrom();

private:
    void MarkChanged(std::size_t index);

    std::vector<MinuteBar> bars_;
    std::optional<std::size_t> changedFrom_;
};

// The bars of one interval, rebuilt from the minutes only when asked, so that what a chart reads stays still between
// two updates. Indices count from the newest bar, 0.
class IntervalBars {
public:
    explicit IntervalBars(int intervalSeconds = kDefaultIntervalSeconds);

    // The interval as EffectiveInterval gives it.
    [[nodiscard]] int Interval() const { return interval_; }

    // Rebuilds every bar in another interval.
    void SetInterval(int seconds, std::span<const MinuteBar> minutes);

    // Brings the bars up to date with the minutes, from the oldest changed one on.
    void Update(std::span<const MinuteBar> minutes, std::optional<std::size_t> changedFrom);

    [[nodiscard]] int Count() const { return static_cast<int>(bars_.size()); }
    [[nodiscard]] std::optional<LiveBar> Bar(int index) const;
    [[nodiscard]] std::optional<LiveBar> Oldest() const { return Bar(Count() - 1); }
    [[nodiscard]] std::optional<LiveBar> Newest() const { return Bar(0); }

    // The index of the bar stamped exactly so, else -1.
    [[nodiscard]] int IndexOf(CDateTime time) const;

    // The index of the bar that holds the moment (the first bar that ends at or after it, when it begins before it),
    // else -1.
    [[nodiscard]] int FindBar(CDateTime moment) const;

    // The newest and the oldest index of the bars stamped on that day, or none.
    [[nodiscard]] std::optional<std::pair<int, int>> DayRange(CalendarDay day) const;

private:
    void RebuildFrom(std::span<const MinuteBar> minutes, std::size_t firstMinute);
    [[nodiscard]] int FromNewest(std::size_t position) const { return Count() - 1 - static_cast<int>(position); }

    int interval_;
    std::vector<LiveBar> bars_;             // oldest first
    std::vector<std::size_t> firstMinute_;  // for each bar, the index of its first minute
};

}  // namespace tickvane::quotes
