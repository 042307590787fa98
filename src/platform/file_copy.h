#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/home.h"

// Whole-file copies and moves between directories, for work that carries data directories from one place to another.
// Results are the system's error numbers, 0 for success.
namespace tickvane::platform {

struct DirectoryEntry {
    std::string name;
    std::int64_t size = 0;
    bool directory = false;
    bool regular = false;   // an ordinary file, not a link, device or socket
    bool readOnly = false;  // nobody may write it
    bool hidden = false;    // its name starts with a dot
};

// The entries of `directory` in name order, or the error that kept it from being read.
struct DirectoryListing {
    std::vector<DirectoryEntry> entries;
    int error = 0;
};
[[nodiscard]] DirectoryListing ListDirectory(const Path& directory);

// Copies `from` to `to`, replacing a file there, with its permissions and modification time. A file at `to` is
// replaced only once the copy beside it closed cleanly, so a failed copy leaves it; nothing of a failed copy stays.
[[nodiscard]] int CopyWholeFile(const Path& from, const Path& to);

// Moves `from` to `to`, replacing a file there: renamed within one file system, else copied as CopyWholeFile does and
// then deleted.
[[nodiscard]] int MoveWholeFile(const Path& from, const Path& to);

// Deletes a file without asking anyone; 0 or the system's error number.
[[nodiscard]] int RemoveFile(const Path& path);

// Whether the two names lead to one file or directory, however they are spelt. False when either is missing.
[[nodiscard]] bool IsSameFile(const Path& a, const Path& b);

// Whether both lie on one file system, so that a move renames. False when either is missing.
[[nodiscard]] bool IsSameFileSystem(const Path& a, const Path& b);

// The bytes that this user may still write on the file system of `path`, or the error that kept it from being told.
struct FreeSpace {
    std::uint64_t bytes = 0;
    int error = 0;
};
[[nodiscard]] FreeSpace GetFreeSpace(const Path& path);

// The error number of a full disk, which callers report apart.
[[nodiscard]] bool IsDiskFull(int error);

}  // namespace tickvane::platform
