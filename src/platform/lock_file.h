#pragma once

#include <chrono>
#include <functional>

#include "platform/file.h"

namespace tickvane::platform {

// A lock between programs, or objects, that may be held for long. It ends with the object or the process, so a crash
// leaves nothing stale. The file at `path` is created if need be, and stays.
class LockFile {
public:
    // Does not wait.
    LockFile(const Path& path, LockKind kind);

    // Waits at most `patience`.
    LockFile(const Path& path, LockKind kind, std::chrono::milliseconds patience);

    // Waits for as long as `keepWaiting`, which is asked many times a second, says so.
    LockFile(const Path& path, LockKind kind, const std::function<bool()>& keepWaiting);

    // Whether the lock is held.
    explicit operator bool() const { return file_.IsOpen(); }

private:
    File file_;
};

// The path of `name` in the home's directory for locks and sockets, which only this user can enter.
[[nodiscard]] Path InRunDirectory(std::string_view name);

}  // namespace tickvane::platform
