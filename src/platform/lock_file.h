#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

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

namespace detail {
// Where every home's run directory lies: in the session's runtime directory (`runtimeVariable`, XDG_RUNTIME_DIR) when
// there is one; else in `loginRuntime` (the user's /run/user/UID) when this user alone may enter it, so that a run
// from cron, which has no such variable, meets the locks and sockets of the programs on the desktop; else in /tmp.
[[nodiscard]] Path ChooseRunBase(const std::optional<std::string>& runtimeVariable, const Path& loginRuntime);
}  // namespace detail

}  // namespace tickvane::platform
