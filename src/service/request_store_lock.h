#pragma once

#include <functional>
#include <string_view>

#include "platform/lock_file.h"

// The turn of one program at the request store. fetchline and heraldo both recreate qorreq and download through
// it, so each holds this lock from the moment it starts writing the store until its download has ended and the
// store is closed; the other waits its turn or gives up. The lock lies in the home's run directory, as
// "request-store.lock", ends with the object or the process (a crash leaves nothing stale), and is not reentrant:
// a program takes it once per run.
namespace tickvane::service {

inline constexpr std::string_view kRequestStoreLockName = "request-store.lock";
inline constexpr std::string_view kRequestStoreBusy =
    "Another program is downloading from the data service. Try again when it has ended.";

class RequestStoreLock {
public:
    // Does not wait.
    RequestStoreLock();
    // Waits for as long as `keepWaiting`, asked many times a second, says so: a window pumps its events and
    // watches its Cancel there.
    explicit RequestStoreLock(const std::function<bool()>& keepWaiting);

    RequestStoreLock(const RequestStoreLock&) = delete;
    RequestStoreLock& operator=(const RequestStoreLock&) = delete;

    // Whether this program has its turn.
    explicit operator bool() const { return static_cast<bool>(lock_); }

private:
    platform::LockFile lock_;
};

}  // namespace tickvane::service
