#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/file.h"

// Locks on byte ranges of an open file description. They conflict with those of every other open of the file, in this
// process too, and end with the description.
namespace tickvane::platform::detail {

// A length of 0 reaches to the end of the file, however far it grows.
struct ByteRange {
    std::int64_t start = 0;
    std::int64_t length = 0;
};

[[nodiscard]] bool TryLock(int descriptor, LockKind kind, ByteRange range);
void Unlock(int descriptor, ByteRange range);

// Tries until `keepWaiting` says no. Sets errno to EAGAIN if the lock was not had.
[[nodiscard]] bool WaitForLock(int descriptor, LockKind kind, ByteRange range,
                               const std::function<bool()>& keepWaiting);

// A keepWaiting that says yes for `patience`.
[[nodiscard]] std::function<bool()> WaitAtMost(std::chrono::milliseconds patience);

inline constexpr std::chrono::seconds kLockPatience{10};

}  // namespace tickvane::platform::detail
