#include "fetch/engine/timed_start.h"

namespace tickvane::fetch {

std::chrono::local_seconds NextTimedStart(std::chrono::local_seconds opened, marketdb::TimeOfDay time,
                                          std::optional<std::chrono::local_seconds> lastStart) {
    // A wait opened just after the time, as when the sheet comes back from a run or a start, is still in time.
    constexpr std::chrono::seconds kStillInTime{10};
    const auto midnight = std::chrono::floor<std::chrono::days>(opened);
    std::chrono::local_seconds start = midnight + std::chrono::seconds(time);
    while (start < opened - kStillInTime || (lastStart && start <= *lastStart)) start += std::chrono::days(1);
    return start;
}

std::chrono::seconds TimeLeft(std::chrono::local_seconds now, std::chrono::local_seconds start) {
    return start > now ? start - now : std::chrono::seconds(0);
}

}  // namespace tickvane::fetch
