/*
 * Converts an interval button's length between seconds and a count of hours or minutes.
 */
#include "chart/core/model/interval_entry.h"

namespace tickvane::chart {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;

}  // namespace

std::optional<IntervalEntry> EntryOfSeconds(int seconds) {
    if (seconds <= 0) return std::nullopt;
    // Hours are tried first because 3600 is also a multiple of 60: 7200 gives 2 hours, 5400 gives
    // 90 minutes, 90 gives nothing.
    if (seconds % kSecondsPerHour == 0) return IntervalEntry{IntervalUnits::Hours, seconds / kSecondsPerHour};
    if (seconds % kSecondsPerMinute == 0) return IntervalEntry{IntervalUnits::Minutes, seconds / kSecondsPerMinute};
    return std::nullopt;
}

std::optional<int> SecondsOfEntry(IntervalEntry entry) {
    if (entry.value < kMinIntervalValue || entry.value > kMaxIntervalValue) return std::nullopt;
    return entry.value * (entry.units == IntervalUnits::Hours ? kSecondsPerHour : kSecondsPerMinute);
}

}  // namespace tickvane::chart
