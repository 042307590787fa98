#pragma once

#include <chrono>

namespace tickvane::platform {

// The local date and time. TICKVANE_NOW=2014-12-31T20:00 (time and seconds optional) sets it.
[[nodiscard]] std::chrono::local_seconds Now();

}  // namespace tickvane::platform
