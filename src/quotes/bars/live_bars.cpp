/*
 * Merges ticks into one-minute bars and builds the bars of a longer interval from those. A tick is
 * mapped to its minute, put into a sorted store, and the lowest touched index is remembered;
 * IntervalBars takes that index and rebuilds from the bar that holds it. Minutes and bars stay in
 * ascending time order, which the binary searches depend on. The index is handed out once, so
 * whoever takes it must pass it to Update or rebuild everything.
 */
#include "quotes/bars/live_bars.h"

#include <algorithm>
#include <cmath>

#include "marketdb/calendar/holidays.h"

namespace tickvane::quotes {

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr std::size_t kTrimmed = 24 * 60;

// For values of zero or more; a multiple stays as it is. With step 60, 34201 gives 34260 and 34200
// stays 34200.
int RoundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

bool Before(const MinuteBar& bar, CalendarDay day, int end) {
    return bar.day < day || (bar.day == day && bar.end < end);
}

// The last trading day before `day`: weekends and weekday holidays are passed over.
CalendarDay PreviousTradingDay(CalendarDay day) {
    constexpr int kLongestClosure = 10;
    CalendarDay candidate = day - 1;
    for (int step = 0; step < kLongestClosure && marketdb::daywk(candidate) >= marketdb::Weekday::Saturday; ++step)
        --candidate;
    return candidate;
}

}  // namespace

int EffectiveInterval(int seconds) {
    if (seconds <= 0) return kDefaultIntervalSeconds;
    // The division drops odd seconds, so 90 ends as 60, and the lower bound of one minute lifts 30
    // to 60 as well.
    const int minutes = std::max(1, seconds / kSecondsPerMinute);
    const int whole = std::min(minutes * kSecondsPerMinute, kMaximumIntervalSeconds);
    return whole >= kSecondsPerDay ? kSecondsPerDay : whole;
}

CDateTime BarStamp(CalendarDay day, int minuteEnd, int interval) {
    // With an interval of 300, the minute ending at 34260 goes to the bar ending at 34500. A daily
    // bar ends at 86400 whichever minute is asked for.
    const int end = interval >= kSecondsPerDay ? kSecondsPerDay : RoundUp(minuteEnd, interval);
    if (end < kSecondsPerDay) return {day, end};
    // An interval that does not divide the day can run past midnight, and the surplus becomes the
    // time on the next trading day: at 25200 seconds, the minute ending at 86400 rounds up to
    // 100800 and is stamped 14400.
    return {NextTradingDay(day), end - kSecondsPerDay};
}

std::pair<CalendarDay, int> MinuteOfTick(CalendarDay day, TimeOfDay seconds) {
    if (seconds <= 0) return {PreviousTradingDay(day), kSecondsPerDay};
    return {day, RoundUp(seconds, kSecondsPerMinute)};
}

bool MinuteBars::AddTick(const Tick& tick) {
    if (IsWeekend(tick.day) || !std::isfinite(tick.price) || tick.price <= 0 || tick.seconds < 0 ||
        tick.seconds >= kSecondsPerDay)
        return false;
    const double volume = std::isfinite(tick.volume) && tick.volume > 0 ? tick.volume : 0;
    const auto [day, end] = MinuteOfTick(tick.day, tick.seconds);

    // Ticks nearly always extend the newest minute or start the next one.
    const auto at = !bars_.empty() && Before(bars_.back(), day, end)
                        ? bars_.end()
                        : std::lower_bound(
                              bars_.begin(), bars_.end(), std::pair(day, end),
                              [](const MinuteBar& bar, const auto& key) { return Before(bar, key.first, key.second); });
    // Taken before the insertion, which may invalidate the iterator; the position also fits the
    // new minute.
    const auto index = static_cast<std::size_t>(at - bars_.begin());
    if (at != bars_.end() && at->day == day && at->end == end) {
        // A tick that arrives late still belongs to its minute, but cannot tell its open or its close.
        at->high = std::max(at->high, tick.price);
        at->low = std::min(at->low, tick.price);
        if (at + 1 == bars_.end()) at->close = tick.price;
        at->volume += volume;
    } else {
        bars_.insert(at, MinuteBar{.day = day,
                                   .end = end,
                                   .open = tick.price,
                                   .high = tick.price,
                                   .low = tick.price,
                                   .close = tick.price,
                                   .volume = volume});
    }
    MarkChanged(index);
    // At 43201 minutes the oldest 1441 go and 41760 stay, which leaves room for 1440 more before
    // the next trim.
    if (bars_.size() > kCapacity) {
        // A day at a time, so that a full store does not rebuild every chart on every tick.
        bars_.erase(bars_.begin(), bars_.begin() + static_cast<std::ptrdiff_t>(bars_.size() - kCapacity + kTrimmed));
        // Erasing at the front shifts every index, so no bar built earlier can be kept.
        changedFrom_ = 0;
    }
    return true;
}

void MinuteBars::Replace(std::span<const MinuteBar> bars) {
    bars_.clear();
    for (const MinuteBar& bar : bars) {
        const bool inOrder = bars_.empty() || Before(bars_.back(), bar.day, bar.end);
        const bool valid = bar.end > 0 && bar.end <= kSecondsPerDay && bar.end % kSecondsPerMinute == 0 &&
                           !IsWeekend(bar.day) && std::isfinite(bar.open) && std::isfinite(bar.high) &&
                           std::isfinite(bar.low) && std::isfinite(bar.close) && bar.low <= bar.high;
        if (inOrder && valid) bars_.push_back(bar);
    }
    if (bars_.size() > kCapacity)
        bars_.erase(bars_.begin(), bars_.begin() + static_cast<std::ptrdiff_t>(bars_.size() - kCapacity));
    // Set even when no bar was accepted, so that the next Update clears what was built from the
    // old minutes.
    changedFrom_ = 0;
}

std::optional<std::size_t> MinuteBars::TakeChangedFrom() {
    return std::exchange(changedFrom_, std::nullopt);
}

void MinuteBars::MarkChanged(std::size_t index) {
    changedFrom_ = changedFrom_ ? std::min(*changedFrom_, index) : index;
}

IntervalBars::IntervalBars(int intervalSeconds) : interval_(EffectiveInterval(intervalSeconds)) {}

void IntervalBars::SetInterval(int seconds, std::span<const MinuteBar> minutes) {
    interval_ = EffectiveInterval(seconds);
    bars_.clear();
    firstMinute_.clear();
    RebuildFrom(minutes, 0);
}

void IntervalBars::Update(std::span<const MinuteBar> minutes, std::optional<std::size_t> changedFrom) {
    if (!changedFrom) return;
    // The bar that holds the oldest changed minute is built again, with every bar after it; the first bar starts at
    // minute 0, so there is one unless there are no bars.
    const auto after = std::upper_bound(firstMinute_.begin(), firstMinute_.end(), *changedFrom);
    // With first minutes 0, 5 and 10 and a change at 7, the search stops at the third bar, so one
    // bar is kept and building resumes at minute 5. A minute appended at 15 rebuilds the last bar
    // from 10, as it may belong there.
    const auto kept = after == firstMinute_.begin() ? 0 : static_cast<std::size_t>(after - firstMinute_.begin() - 1);
    const std::size_t from = kept < firstMinute_.size() ? firstMinute_[kept] : 0;
    bars_.resize(kept);
    firstMinute_.resize(kept);
    RebuildFrom(minutes, from);
}

void IntervalBars::RebuildFrom(std::span<const MinuteBar> minutes, std::size_t firstMinute) {
    for (std::size_t i = firstMinute; i < minutes.size(); ++i) {
        const MinuteBar& minute = minutes[i];
        const CDateTime stamp = BarStamp(minute.day, minute.end, interval_);
        // A bar that Update kept can grow here too: a late minute inserted just where the next bar
        // began may carry the kept bar's stamp. That bar's own minutes are not visited again, so
        // nothing is counted twice.
        if (!bars_.empty() && bars_.back().time == stamp) {
            LiveBar& bar = bars_.back();
            bar.high = std::max(bar.high, minute.high);
            bar.low = std::min(bar.low, minute.low);
            bar.close = minute.close;
            bar.volume += minute.volume;
            continue;
        }
        bars_.push_back(LiveBar{.time = stamp,
                                .open = minute.open,
                                .high = minute.high,
                                .low = minute.low,
                                .close = minute.close,
                                .volume = minute.volume});
        firstMinute_.push_back(i);
    }
}

std::optional<LiveBar> IntervalBars::Bar(int index) const {
    // On an empty store Oldest asks for index -1 and gets none. Of 5 bars, index 0 is position 4.
    if (index < 0 || index >= Count()) return std::nullopt;
    return bars_[static_cast<std::size_t>(Count() - 1 - index)];
}

int IntervalBars::IndexOf(CDateTime time) const {
    const auto at = std::lower_bound(bars_.begin(), bars_.end(), time,
                                     [](const LiveBar& bar, CDateTime wanted) { return bar.time < wanted; });
    if (at == bars_.end() || at->time != time) return -1;
    return FromNewest(static_cast<std::size_t>(at - bars_.begin()));
}

int IntervalBars::FindBar(CDateTime moment) const {
    if (moment.IsNone() || moment.Seconds() < 0 || moment.Seconds() >= kSecondsPerDay) return -1;
    // 09:33:10 falls in the minute ending at 09:34, which five-minute bars hold in the one stamped
    // 09:35. If no minute made that bar, the result is -1.
    const auto [day, end] = MinuteOfTick(moment.Day(), moment.Seconds());
    return IndexOf(BarStamp(day, end, interval_));
}

std::optional<std::pair<int, int>> IntervalBars::DayRange(CalendarDay day) const {
    const auto first = std::lower_bound(bars_.begin(), bars_.end(), day,
                                        [](const LiveBar& bar, CalendarDay wanted) { return bar.time.Day() < wanted; });
    const auto last = std::upper_bound(first, bars_.end(), day,
                                       [](CalendarDay wanted, const LiveBar& bar) { return wanted < bar.time.Day(); });
    if (first == last) return std::nullopt;
    // The order turns round: of 10 bars, positions 2 to 4 give the pair 5 and 7. Days go by
    // stamps, so a bar ending at 24:00 counts for the next trading day.
    return std::pair(FromNewest(static_cast<std::size_t>(last - bars_.begin() - 1)),
                     FromNewest(static_cast<std::size_t>(first - bars_.begin())));
}

}  // namespace tickvane::quotes
