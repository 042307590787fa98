#include "platform/lock_file.h"

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/file_locks.h"
#include "platform/system.h"

namespace tickvane::platform {

LockFile::LockFile(const Path& path, LockKind kind) : LockFile(path, kind, [] { return false; }) {}

LockFile::LockFile(const Path& path, LockKind kind, std::chrono::milliseconds patience)
    : LockFile(path, kind, detail::WaitAtMost(patience)) {}

LockFile::LockFile(const Path& path, LockKind kind, const std::function<bool()>& keepWaiting) {
    file_ = OpenOrCreate(path);
    if (!file_) return;
    if (!detail::WaitForLock(file_.descriptor_, kind, {}, keepWaiting)) {
        file_ = File();
        return;
    }
    file_.held_ = kind;
}

namespace {

// 64-bit FNV-1a: a short, stable name for a home of any length, as socket paths are short.
std::uint64_t HashOf(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool IsPrivateDirectory(const Path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & 0077) == 0;
}

// A directory that this user owns and only this user can enter.
bool MakePrivateDirectory(const Path& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return false;
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) return false;
    if ((status.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

Path MakeRunDirectory(const Path& base, const Path& home) {
    Path directory = base / fmt::format("{:016x}", HashOf(home.string()));
    if (MakePrivateDirectory(base) && MakePrivateDirectory(directory)) return directory;
    // Someone else holds that name. The home is the user's own, though its longer paths may not fit every socket.
    Path fallback = home / ".run";
    if (!MakePrivateDirectory(fallback)) {
        WriteToStandardError(fmt::format("Cannot make a private directory for locks, neither {} nor {}",
                                         directory.string(), fallback.string()));
    }
    return fallback;
}

// Every lock and every log line asks for the directory, so it is made once for each base and home; later calls
// only check that it is still there and still private (it may have been removed, or replaced by someone else's).
Path RunDirectory() {
    const Path base =
        detail::ChooseRunBase(GetEnvironment("XDG_RUNTIME_DIR"), Path(fmt::format("/run/user/{}", ::getuid())));
    const Path home = GetProjectPath().lexically_normal();
    static std::mutex mutex;
    static Path madeBase;
    static Path madeHome;
    static Path made;
    const std::lock_guard guard(mutex);
    const bool stillMade =
        !made.empty() && base == madeBase && home == madeHome && IsPrivateDirectory(base) && IsPrivateDirectory(made);
    if (!stillMade) {
        made = MakeRunDirectory(base, home);
        madeBase = base;
        madeHome = home;
    }
    return made;
}

}  // namespace

Path detail::ChooseRunBase(const std::optional<std::string>& runtimeVariable, const Path& loginRuntime) {
    if (runtimeVariable && !runtimeVariable->empty()) return Path(*runtimeVariable) / "tickvane";
    if (IsPrivateDirectory(loginRuntime)) return loginRuntime / "tickvane";
    return Path(fmt::format("/tmp/tickvane-{}", ::getuid()));
}

Path InRunDirectory(std::string_view name) {
    return RunDirectory() / name;
}

}  // namespace tickvane::platform
