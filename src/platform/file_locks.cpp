/*
 * Takes and frees byte-range locks with a call that never blocks, and builds waiting on top by
 * trying again with growing pauses. Failure travels in errno, which the waiting loop reads to tell
 * a held lock from a real error.
 */
#include "platform/file_locks.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>

namespace tickvane::platform::detail {

namespace {

bool SetLock(int descriptor, short type, ByteRange range) {
    // Zeroed because locks of an open file description require l_pid to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = range.start;
    lock.l_len = range.length;
    int result = 0;
    do {
        result = fcntl(descriptor, F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

}  // namespace

bool TryLock(int descriptor, LockKind kind, ByteRange range) {
    return SetLock(descriptor, kind == LockKind::Shared ? F_RDLCK : F_WRLCK, range);
}

void Unlock(int descriptor, ByteRange range) {
    (void)SetLock(descriptor, F_UNLCK, range);
}

bool WaitForLock(int descriptor, LockKind kind, ByteRange range, const std::function<bool()>& keepWaiting) {
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (TryLock(descriptor, kind, range)) return true;
        if (errno != EAGAIN && errno != EACCES) return false;
        // Asked only after a failed try, so even a patience of zero gets one attempt. The callback
        // may change errno, so it is set again.
        if (!keepWaiting()) {
            errno = EAGAIN;
            return false;
        }
        std::this_thread::sleep_for(pause);
        // Pauses run 1, 2, 4, 8, 16 and then 20 ms.
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

std::function<bool()> WaitAtMost(std::chrono::milliseconds patience) {
    // The time runs from this call, not from the first try.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    return [deadline] { return std::chrono::steady_clock::now() < deadline; };
}

}  // namespace tickvane::platform::detail
