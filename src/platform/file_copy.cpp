/*
 * Lists directories and copies, moves and deletes whole files through system calls, handing back
 * errno values. A copy is always built in a new file: at the target itself if that name is free,
 * else beside it under a suffix and then renamed over it. A move tries a rename first and falls
 * back on such a copy and a delete when the names lie on different file systems. Fault checks
 * ahead of the system calls let a hook make an operation fail with a chosen errno.
 */
#include "platform/file_copy.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/file_access.h"

namespace tickvane::platform {

namespace {

// Appended to the whole target name, so "a.dat" is built as "a.dat.tvpart" in the same directory
// and the last rename stays within one file system.
constexpr std::string_view kPartSuffix = ".tvpart";
constexpr std::size_t kCopyChunk = std::size_t{1} << 30;

// Closes a descriptor on every road out.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    [[nodiscard]] int Get() const { return descriptor_; }
    [[nodiscard]] bool IsOpen() const { return descriptor_ >= 0; }
    // The close's own result: a write that failed late shows only here.
    [[nodiscard]] int Close() {
        const int result = ::close(descriptor_);
        // Keeps the destructor from closing the number again, which by then may belong to another
        // open file.
        descriptor_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int descriptor_;
};

// Copies the bytes in the kernel where it can, else through a buffer.
int CopyBytes(int from, int to, std::int64_t size) {
    std::int64_t done = 0;
    while (done < size) {
        const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(size - done, kCopyChunk));
        // Null offsets make the call use and advance the positions of both descriptors, so after a
        // break the loop below goes on at byte `done` and nothing is copied twice. With chunks of
        // 1 GiB, a file of 2.5 GiB takes at least three calls.
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, chunk, 0);
        if (copied < 0) {
            if (errno == EINTR) continue;
            // The kernel cannot copy between these two files; that is no failure of the copy, and
            // the buffer takes over.
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
            return errno;
        }
        if (copied == 0) break;  // the file shrank while it was copied
        done += copied;
    }
    if (done >= size) return 0;
    std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        const ssize_t read = ::read(from, buffer.data(), buffer.size());
        if (read < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (read == 0) return 0;
        // A write may take fewer bytes than it was given, so the rest is offered again from where
        // it stopped.
        for (ssize_t written = 0; written < read;) {
            const ssize_t wrote = ::write(to, buffer.data() + written, static_cast<std::size_t>(read - written));
            if (wrote < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            written += wrote;
        }
    }
}

// Copies `from` into a new file `target`, which must not exist; EEXIST when it does.
int CopyIntoNewFile(const Path& from, const Path& target) {
    if (const int fault = InjectedFileFault(FileOperation::Open, from); fault != 0) return fault;
    const Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.IsOpen()) return errno;
    struct stat status {};
    if (::fstat(source.Get(), &status) != 0) return errno;
    // O_EXCL makes the open fail rather than touch an existing file, which is how CopyWholeFile
    // learns that the name is taken. Mode 0600 keeps the contents to the owner until the real
    // permissions are set.
    Descriptor copy(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!copy.IsOpen()) return errno;
    // Asked only once the file exists, so an injected write fault goes through the same clean-up
    // as a real one.
    int error = InjectedFileFault(FileOperation::Write, target);
    if (error == 0) error = CopyBytes(source.Get(), copy.Get(), status.st_size);
    // Set after the last byte, since each write would move the modification time again.
    const std::array<timespec, 2> times = {status.st_atim, status.st_mtim};
    if (error == 0 && ::futimens(copy.Get(), times.data()) != 0) error = errno;
    // The mask drops the file type bits and keeps permissions, set-id and sticky bits. Unlike the
    // mode given to open, this one is not cut down by the umask.
    if (error == 0 && ::fchmod(copy.Get(), status.st_mode & 07777) != 0) error = errno;
    if (error == 0) error = copy.Close();
    // Nothing of a copy that failed is left behind.
    if (error != 0) ::unlink(target.c_str());
    return error;
}

}  // namespace

DirectoryListing ListDirectory(const Path& directory) {
    DirectoryListing listing;
    std::error_code error;
    std::filesystem::directory_iterator walk(directory, error);
    if (error) {
        listing.error = error.value();
        return listing;
    }
    for (const std::filesystem::directory_entry& item : walk) {
        DirectoryEntry entry;
        entry.name = item.path().filename().string();
        entry.hidden = entry.name.starts_with('.');
        // Links are not followed, so a link counts neither as a directory nor as a regular file.
        // An entry whose status cannot be read, perhaps because it was just deleted, is left out.
        const auto status = item.symlink_status(error);
        if (error) continue;
        entry.directory = std::filesystem::is_directory(status);
        entry.regular = std::filesystem::is_regular_file(status);
        if (entry.regular) {
            const auto size = item.file_size(error);
            entry.size = error ? 0 : static_cast<std::int64_t>(size);
            constexpr auto kWritable = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                       std::filesystem::perms::others_write;
            // Read-only means that no write bit is set at all: 0444 qualifies, 0464 does not
            // because the group may write.
            entry.readOnly = (status.permissions() & kWritable) == std::filesystem::perms::none;
        }
        listing.entries.push_back(std::move(entry));
    }
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return listing;
}

int CopyWholeFile(const Path& from, const Path& to) {
    const int error = CopyIntoNewFile(from, to);
    // Success and every other failure end here; only a taken name leads on to the replacement.
    if (error != EEXIST) return error;
    // A file that is there is replaced only by a whole copy.
    Path part = to;
    part += kPartSuffix;
    ::unlink(part.c_str());
    // A leftover part file would make this fail with EEXIST, hence the unlink before it.
    if (const int partError = CopyIntoNewFile(from, part); partError != 0) return partError;
    if (const int fault = InjectedFileFault(FileOperation::Rename, to); fault != 0) {
        ::unlink(part.c_str());
        return fault;
    }
    if (::rename(part.c_str(), to.c_str()) == 0) return 0;
    // Kept before the unlink, which may overwrite errno.
    const int renameError = errno;
    ::unlink(part.c_str());
    return renameError;
}

int MoveWholeFile(const Path& from, const Path& to) {
    if (const int fault = InjectedFileFault(FileOperation::Rename, from); fault != 0) return fault;
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    if (errno != EXDEV) return errno;
    if (const int error = CopyWholeFile(from, to); error != 0) return error;
    // If the delete fails, its error is returned although `to` is already complete, and both files
    // remain.
    return RemoveFile(from);
}

int RemoveFile(const Path& path) {
    if (const int fault = InjectedFileFault(FileOperation::Delete, path); fault != 0) return fault;
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

bool IsSameFile(const Path& a, const Path& b) {
    std::error_code error;
    // Compares what the names lead to, following links, so two hard links to one file count as the
    // same.
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

bool IsSameFileSystem(const Path& a, const Path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev;
}

FreeSpace GetFreeSpace(const Path& path) {
    struct statvfs status {};
    if (::statvfs(path.c_str(), &status) != 0) return {.bytes = 0, .error = errno};
    // f_bavail leaves out blocks reserved for privileged users and counts in units of f_frsize:
    // 1000 blocks of 4096 give 4,096,000 bytes. The cast makes the product 64 bits wide.
    return {.bytes = static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize, .error = 0};
}

bool IsDiskFull(int error) {
    // A user's exhausted quota counts as a full disk too.
    return error == ENOSPC || error == EDQUOT;
}

}  // namespace tickvane::platform
