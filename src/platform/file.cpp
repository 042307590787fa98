/*
 * Carries out file work on POSIX descriptors, with locks, retries and error reports in one place.
 * Opening, deleting, renaming and looking up a file turn the path into its disk name with OnDisk,
 * then run the system call inside WithRetry, which asks the fault hook first and QOR_ErrorHandler
 * after a failure. QOR_Read and QOR_Write take a RangeLock for each attempt, which gives way to a
 * whole-file lock that a FileLock has recorded in the File. AppendToFile stays outside WithRetry
 * and tells of failure only by its result and errno.
 */
#include "platform/file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/device_names.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_locks.h"

namespace tickvane::platform {

namespace {

constexpr std::string_view kCloseCaption = "FILE CLOSE";
constexpr std::string_view kReadCaption = "FILE READ";
constexpr std::string_view kWriteCaption = "FILE WRITE";
constexpr std::string_view kSizeCaption = "CHANGE FILE SIZE";
constexpr std::string_view kSyncCaption = "FILE SYNC";
constexpr std::string_view kLockCaption = "FILE LOCK";
constexpr std::string_view kRenameCaption = "RENAME";
constexpr mode_t kNewFileMode = 0666;

FileFaultHook& FaultHook() {
    static FileFaultHook hook;
    return hook;
}

int InjectedFault(FileOperation operation, const Path& path) {
    const FileFaultHook& hook = FaultHook();
    return hook ? hook(operation, path) : 0;
}

// Runs `call`, which returns false and sets errno on failure, until it succeeds or the error handler gives up.
template <typename Call>
bool WithRetry(FileOperation operation, const Path& path, std::string_view caption, Call&& call) {
    for (;;) {
        int code = InjectedFault(operation, path);
        if (code == 0) {
            if (call()) return true;
            code = errno;
        }
        // Only the answer Retry repeats the call. With no box to show, the handler answers Cancel
        // to ErrorAction::Retry, so the loop ends after the first failure.
        if (QOR_ErrorHandler(caption, code, ErrorAction::Retry) != Answer::Retry) {
            // The handler may have changed errno while showing or logging the error, and
            // ReadExistingFile still looks at it after a failed open.
            errno = code;
            return false;
        }
    }
}

std::string Caption(const Path& path) {
    return path.string();
}

}  // namespace

// Leaves -1 behind, so that the destructor of the moved-from File closes nothing and a descriptor
// has one owner.
File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      writable_(std::exchange(other.writable_, false)),
      held_(std::exchange(other.held_, std::nullopt)),
      path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        writable_ = std::exchange(other.writable_, false);
        held_ = std::exchange(other.held_, std::nullopt);
        path_ = std::move(other.path_);
    }
    return *this;
}

File::~File() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<std::int64_t> File::Size() const {
    struct stat status {};
    if (descriptor_ < 0 || fstat(descriptor_, &status) != 0) return std::nullopt;
    return status.st_size;
}

bool File::IsStillLinked() const {
    struct stat open {};
    struct stat named {};
    if (descriptor_ < 0 || fstat(descriptor_, &open) != 0 || open.st_nlink == 0) return false;
    if (stat(detail::OnDisk(path_).c_str(), &named) != 0) return false;
    // Device and inode number together tell one file from another: once another file is renamed
    // over the path, the name leads to a different inode than the open descriptor.
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool File::Sync() {
    return WithRetry(FileOperation::Sync, path_, kSyncCaption, [&] { return fsync(descriptor_) == 0; });
}

namespace {

// `caption` names the file in an error message.
File OpenWithFlags(const Path& path, int flags, bool writable, std::string_view caption) {
    // The system call gets the disk name, while the fault hook and the new File are given the path
    // as the caller wrote it.
    const Path disk = detail::OnDisk(path);
    int descriptor = -1;
    const bool opened = WithRetry(FileOperation::Open, path, caption, [&] {
        descriptor = ::open(disk.c_str(), flags | O_CLOEXEC, kNewFileMode);
        return descriptor >= 0;
    });
    if (!opened) return {};
    return FileAccess::Make(descriptor, writable, path);
}

}  // namespace

File QOR_Open(const Path& path, OpenMode mode) {
    switch (mode) {
        case OpenMode::Read:
            return OpenWithFlags(path, O_RDONLY, false, Caption(path));
        case OpenMode::ReadWrite:
            return OpenWithFlags(path, O_RDWR, true, Caption(path));
        case OpenMode::Create:
            // Asked first so that an existing file is reported with ErrorAction::Reenter, which
            // offers no retry. O_EXCL below still refuses a file that another program makes
            // between the two calls.
            if (::access(detail::OnDisk(path).c_str(), F_OK) == 0) {
                (void)QOR_ErrorHandler(Caption(path), EEXIST, ErrorAction::Reenter);
                return {};
            }
            return OpenWithFlags(path, O_RDWR | O_CREAT | O_EXCL, true, Caption(path));
    }
    return {};
}

File OpenOrCreate(const Path& path) {
    return OpenWithFlags(path, O_RDWR | O_CREAT, true, Caption(path));
}

File CreateStandingFor(const Path& path, const Path& target) {
    return OpenWithFlags(path, O_RDWR | O_CREAT | O_EXCL, true, Caption(target));
}

bool QOR_Close(File& file) {
    if (!file.IsOpen()) return true;
    const int descriptor = FileAccess::Release(file);
    // There is no retry here: on Linux the descriptor is gone even when close fails, and a second
    // close could hit one that another thread has opened meanwhile.
    if (::close(descriptor) == 0) return true;
    (void)QOR_ErrorHandler(kCloseCaption, errno, ErrorAction::Abort);
    return false;
}

namespace {

// Holds a lock on the bytes of one read or write, unless a lock on the whole file covers it already. A write under a
// shared FileLock makes its bytes exclusive for the while, and shared again afterwards.
class RangeLock {
public:
    RangeLock(const File& file, LockKind kind, detail::ByteRange range)
        : descriptor_(FileAccess::Descriptor(file)), range_(range), outer_(FileAccess::HeldLock(file)) {
        // Three cases need no lock: an empty range, an exclusive whole-file lock, and a read under
        // either kind of whole-file lock. held_ is then true but mine_ stays false, so the
        // destructor leaves the outer lock alone.
        if (range.length == 0 || outer_ == LockKind::Exclusive || (outer_ && kind == LockKind::Shared)) {
            held_ = true;
            return;
        }
        held_ = detail::WaitForLock(descriptor_, kind, range, detail::WaitAtMost(detail::kLockPatience));
        mine_ = held_;
    }
    RangeLock(const RangeLock&) = delete;
    RangeLock& operator=(const RangeLock&) = delete;
    ~RangeLock() {
        if (!mine_) return;
        // Going back from exclusive to shared never waits.
        if (outer_) {
            (void)detail::TryLock(descriptor_, *outer_, range_);
        } else {
            detail::Unlock(descriptor_, range_);
        }
    }
    explicit operator bool() const { return held_; }

private:
    int descriptor_;
    detail::ByteRange range_;
    std::optional<LockKind> outer_;
    bool held_ = false;
    bool mine_ = false;
};

std::optional<std::size_t> ReadAt(int descriptor, std::int64_t offset, ByteSpan buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t count = pread(descriptor, buffer.data() + done, buffer.size() - done, offset + done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        // The end of the file. With 60 bytes left and a buffer of 100, the first pread gives 60,
        // the second 0, and the result is 60.
        if (count == 0) break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

bool WriteAt(int descriptor, std::int64_t offset, ByteView bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = pwrite(descriptor, bytes.data() + done, bytes.size() - done, offset + done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            // pwrite sets no errno when it returns 0, yet WithRetry reads errno after a failure.
            if (count == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

std::optional<std::size_t> QOR_Read(File& file, std::int64_t offset, ByteSpan buffer) {
    if (!file.IsOpen()) {
        (void)QOR_ErrorHandler(kReadCaption, EBADF, ErrorAction::Abort);
        return std::nullopt;
    }
    std::optional<std::size_t> result;
    const detail::ByteRange range{offset, static_cast<std::int64_t>(buffer.size())};
    const bool done = WithRetry(FileOperation::Read, file.GetPath(), kReadCaption, [&] {
        // This lock lives for one attempt and is released before WithRetry asks the error handler,
        // so it is not held while a box waits for an answer.
        const RangeLock lock(file, LockKind::Shared, range);
        if (!lock) return false;
        result = ReadAt(FileAccess::Descriptor(file), offset, buffer);
        return result.has_value();
    });
    return done ? result : std::nullopt;
}

bool QOR_Write(File& file, std::int64_t offset, ByteView bytes) {
    if (!file.IsOpen() || !file.IsWritable()) {
        (void)QOR_ErrorHandler(kWriteCaption, EBADF, ErrorAction::Abort);
        return false;
    }
    const detail::ByteRange range{offset, static_cast<std::int64_t>(bytes.size())};
    return WithRetry(FileOperation::Write, file.GetPath(), kWriteCaption, [&] {
        const RangeLock lock(file, LockKind::Exclusive, range);
        return lock && WriteAt(FileAccess::Descriptor(file), offset, bytes);
    });
}

bool QOR_ChangeSize(File& file, std::int64_t size) {
    if (!file.IsOpen() || !file.IsWritable()) {
        (void)QOR_ErrorHandler(kSizeCaption, EBADF, ErrorAction::Abort);
        return false;
    }
    // Takes no lock itself, unlike QOR_Read and QOR_Write; an operation that others must not see
    // halfway needs a FileLock around it. Bytes added by growth read as zero.
    return WithRetry(FileOperation::ChangeSize, file.GetPath(), kSizeCaption,
                     [&] { return ftruncate(FileAccess::Descriptor(file), size) == 0; });
}

// outer_ keeps what the file held before, for the destructor. A lock that is already covered, such
// as Shared inside Exclusive, leaves file.held_ as it is; Exclusive inside Shared takes the
// stronger lock and records it.
FileLock::FileLock(File& file, LockKind kind) : file_(file), outer_(file.held_) {
    if (!file.IsOpen() || (kind == LockKind::Exclusive && !file.IsWritable())) {
        (void)QOR_ErrorHandler(kLockCaption, EBADF, ErrorAction::Abort);
        return;
    }
    if (outer_ == LockKind::Exclusive || (outer_ && kind == LockKind::Shared)) {
        locked_ = true;
        return;
    }
    locked_ = WithRetry(FileOperation::Read, file.GetPath(), kLockCaption, [&] {
        return detail::WaitForLock(file.descriptor_, kind, {}, detail::WaitAtMost(detail::kLockPatience));
    });
    if (locked_) file.held_ = kind;
}

FileLock::~FileLock() {
    // Equal values mean that this object changed nothing, so the outer lock must stay. After
    // Exclusive inside Shared they differ, and the lock goes back to Shared. This relies on nested
    // locks ending in the reverse order of their making.
    if (!locked_ || file_.held_ == outer_ || !file_.IsOpen()) return;
    if (outer_) {
        // Going back from exclusive to shared never waits.
        (void)detail::TryLock(file_.descriptor_, *outer_, {});
    } else {
        detail::Unlock(file_.descriptor_, {});
    }
    file_.held_ = outer_;
}

namespace {

// Whether the file exists; nothing if that could not be found out.
std::optional<bool> Exists(const Path& path) {
    const Path disk = detail::OnDisk(path);
    bool exists = false;
    const bool known = WithRetry(FileOperation::Open, path, Caption(path), [&] {
        struct stat status {};
        exists = stat(disk.c_str(), &status) == 0;
        // That it is missing is an answer, not a failure.
        return exists || errno == ENOENT || errno == ENOTDIR;
    });
    if (!known) return std::nullopt;
    return exists;
}

}  // namespace

bool QOR_Access(const Path& path) {
    // When the lookup itself failed, for instance with EACCES on a parent directory, the answer is
    // false as well, after a report.
    return Exists(path).value_or(false);
}

bool QOR_Delete(const Path& path) {
    const Path disk = detail::OnDisk(path);
    return WithRetry(FileOperation::Delete, path, Caption(path), [&] { return ::unlink(disk.c_str()) == 0; });
}

bool QOR_Rename(const Path& from, const Path& to) {
    const Path diskFrom = detail::OnDisk(from);
    const Path diskTo = detail::OnDisk(to);
    return WithRetry(FileOperation::Rename, from, kRenameCaption,
                     [&] { return std::rename(diskFrom.c_str(), diskTo.c_str()) == 0; });
}

namespace {

// Some file systems cannot rename without replacing; a hard link then does the same.
bool RenameWithoutReplacing(const Path& from, const Path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two codes stand for a kernel or file system without RENAME_NOREPLACE; another errno,
    // such as EEXIST, is the final answer.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // link refuses an existing `to` with EEXIST, so the fallback does not replace either. For a
    // moment the file bears both names.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

bool RenameIfAbsent(const Path& from, const Path& to) {
    const Path diskFrom = detail::OnDisk(from);
    const Path diskTo = detail::OnDisk(to);
    bool renamed = false;
    (void)WithRetry(FileOperation::Rename, from, kRenameCaption, [&] {
        renamed = RenameWithoutReplacing(diskFrom, diskTo);
        // EEXIST counts as done for WithRetry, which then neither reports nor repeats; `renamed`
        // stays false and carries the real answer.
        return renamed || errno == EEXIST;
    });
    return renamed;
}

bool MakeDirectory(const Path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return true;
    std::filesystem::create_directories(path, error);
    if (std::filesystem::is_directory(path, error)) return true;
    (void)QOR_ErrorHandler(Caption(path), error ? error.value() : ENOTDIR, ErrorAction::Abort);
    return false;
}

std::optional<FileAttributes> QOR_GetFileAttr(const Path& path) {
    const Path disk = detail::OnDisk(path);
    struct stat status {};
    bool exists = false;
    (void)WithRetry(FileOperation::Open, path, Caption(path), [&] {
        exists = stat(disk.c_str(), &status) == 0;
        return exists || errno == ENOENT || errno == ENOTDIR;
    });
    if (!exists) return std::nullopt;
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    // Read-only means that nobody has a write bit: mode 0444 counts, 0644 does not, whoever asks.
    // A time of 2 seconds and 5 nanoseconds becomes 2000000005. A different file renamed into
    // place on the same device has another inode number and so another identity, even with equal
    // size and time.
    return FileAttributes{
        .isDirectory = S_ISDIR(status.st_mode),
        .isRegular = S_ISREG(status.st_mode),
        .isReadOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0,
        .size = status.st_size,
        .modified = status.st_mtim.tv_sec * kNanosecondsPerSecond + status.st_mtim.tv_nsec,
        .identity = (static_cast<std::uint64_t>(status.st_dev) << 48) ^ status.st_ino,
    };
}

namespace {

std::optional<std::string> ReadContents(File& file) {
    std::string contents;
    constexpr std::size_t kChunk = 1 << 16;
    // Each round grows the string by a chunk, reads into the new part and cuts off what was not
    // filled. A file of 150000 bytes takes reads of 65536, 65536 and 18928; one of exactly 65536
    // needs a second read, which gives 0.
    for (;;) {
        const std::size_t had = contents.size();
        contents.resize(had + kChunk);
        const auto count =
            QOR_Read(file, static_cast<std::int64_t>(had), std::as_writable_bytes(std::span(contents)).subspan(had));
        if (!count) return std::nullopt;
        contents.resize(had + *count);
        if (*count < kChunk) return contents;
    }
}

}  // namespace

// Looks before opening, because a failed open goes through the error handler, and a missing file
// is an ordinary answer here.
WholeFile ReadExistingFile(const Path& path) {
    const auto exists = Exists(path);
    if (!exists) return {.outcome = ReadOutcome::Failed, .contents = {}};
    if (!*exists) return {.outcome = ReadOutcome::Missing, .contents = {}};
    File file = QOR_Open(path, OpenMode::Read);
    // Gone between the two calls: that is missing too, and was not reported as a failure.
    if (!file) return {.outcome = errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed, .contents = {}};
    auto contents = ReadContents(file);
    if (!contents) return {.outcome = ReadOutcome::Failed, .contents = {}};
    return {.outcome = ReadOutcome::Read, .contents = std::move(*contents)};
}

std::optional<std::string> ReadWholeFile(const Path& path) {
    WholeFile file = ReadExistingFile(path);
    if (file.outcome != ReadOutcome::Read) return std::nullopt;
    return std::move(file.contents);
}

namespace {

bool WriteAll(int descriptor, std::string_view text) {
    // Under O_APPEND each write lands at the end of the file. The loop goes round again only after
    // a short or interrupted write, and the exclusive lock that AppendToFile holds keeps the text
    // of other callers from coming between the pieces.
    while (!text.empty()) {
        const ssize_t count = ::write(descriptor, text.data(), text.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Whether `descriptor` is still the file that `disk` names: one that replaces a file by renaming another over it
// holds a whole-file lock meanwhile, and what is appended to the old one afterwards would be lost.
bool StillNamed(int descriptor, const Path& disk) {
    struct stat open {};
    struct stat named {};
    return fstat(descriptor, &open) == 0 && stat(disk.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

// Opens, locks, checks the name and only then writes. The check has to follow the lock: while this
// call waited, the holder may have renamed a new file over the path, and the descriptor then leads
// to the old one. In that case the loop opens the path anew, and after three such attempts it
// gives up with EAGAIN.
bool AppendToFile(const Path& path, std::string_view text) {
    if (const int code = InjectedFault(FileOperation::Write, path); code != 0) {
        errno = code;
        return false;
    }
    const Path disk = detail::OnDisk(path);
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int descriptor = ::open(disk.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode);
        if (descriptor < 0) return false;
        if (!detail::WaitForLock(descriptor, LockKind::Exclusive, {}, detail::WaitAtMost(detail::kLockPatience))) {
            const int error = errno;
            ::close(descriptor);
            errno = error;
            return false;
        }
        if (!StillNamed(descriptor, disk)) {
            ::close(descriptor);
            continue;
        }
        const bool written = WriteAll(descriptor, text);
        // Kept before unlocking and closing, which may overwrite errno.
        const int error = errno;
        detail::Unlock(descriptor, {});
        const bool closed = ::close(descriptor) == 0;
        if (!written) errno = error;
        return closed && written;
    }
    errno = EAGAIN;
    return false;
}

// Lets code elsewhere ask the same hook, as InjectedFault has internal linkage.
int InjectedFileFault(FileOperation operation, const Path& path) {
    return InjectedFault(operation, path);
}

void SetFileFaultHook(FileFaultHook hook) {
    FaultHook() = std::move(hook);
}

}  // namespace tickvane::platform
