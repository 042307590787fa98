#pragma once

#include <chrono>
#include <optional>

#include "marketdb/calendar/days.h"

// When a timed update starts: at the next time the clock shows the configured time of day. A wait fires at its first
// tick at or after that moment, so a tick that comes late (a busy or sleeping machine) still starts the day's update,
// and a wait opened again right after a start does not start a second one that day.
namespace tickvane::fetch {

// The moment the wait opened at `opened` is for: the configured time today if it has not passed by more than ten
// seconds (it then starts at once), else tomorrow; and always after `lastStart`, the moment the last timed update
// began.
[[nodiscard]] std::chrono::local_seconds NextTimedStart(std::chrono::local_seconds opened, marketdb::TimeOfDay time,
                                                        std::optional<std::chrono::local_seconds> lastStart);

// The time left to wait, for the countdown.
[[nodiscard]] std::chrono::seconds TimeLeft(std::chrono::local_seconds now, std::chrono::local_seconds start);

}  // namespace tickvane::fetch
