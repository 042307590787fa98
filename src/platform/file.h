#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/home.h"

// All file access of the suite. A failure is reported through QOR_ErrorHandler (errors.h), which may have the call
// repeated; the caller sees only the outcome.
//
// Paths are taken as they are: build those of the home and the data directories with ResolveName. A file whose base
// name is a device name elsewhere (CON, PRN, AUX, NUL, COM1, LPT1 ...) lies on disk with an underscore, as PRN_.dta.
namespace tickvane::platform {

enum class OpenMode {
    Read = 1,
    ReadWrite = 2,  // the file must exist
    Create = 4,     // the file must not exist
};

enum class LockKind { Shared, Exclusive };

// An open file, closed when the object goes. It has no position: every read and write names its offset.
class File {
public:
    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    [[nodiscard]] bool IsOpen() const { return descriptor_ >= 0; }
    explicit operator bool() const { return IsOpen(); }
    [[nodiscard]] bool IsWritable() const { return writable_; }
    [[nodiscard]] const Path& GetPath() const { return path_; }

    [[nodiscard]] std::optional<std::int64_t> Size() const;

    // False once the file was deleted, or another was renamed over it.
    [[nodiscard]] bool IsStillLinked() const;

    // Waits until what was written has reached the disk.
    [[nodiscard]] bool Sync();

private:
    friend class FileAccess;
    friend class FileLock;
    friend class LockFile;

    int descriptor_ = -1;
    bool writable_ = false;
    std::optional<LockKind> held_;
    Path path_;
};

[[nodiscard]] File QOR_Open(const Path& path, OpenMode mode);

// Opens for writing, creating the file if it is missing.
[[nodiscard]] File OpenOrCreate(const Path& path);

[[nodiscard]] bool QOR_Close(File& file);

// The count read, which is short only at the end of the file. Holds a shared lock on the bytes meanwhile.
[[nodiscard]] std::optional<std::size_t> QOR_Read(File& file, std::int64_t offset, ByteSpan buffer);

// True if all was written. Holds an exclusive lock on the bytes meanwhile, also under a shared FileLock.
[[nodiscard]] bool QOR_Write(File& file, std::int64_t offset, ByteView bytes);

[[nodiscard]] bool QOR_ChangeSize(File& file, std::int64_t size);

// Locks a whole file against every other File, in this program or another, for an operation of several reads and
// writes; those then take no locks of their own. Waits up to ten seconds. Locks on one File may nest. An exclusive
// lock needs a writable file. `file` must stay open, and where it is, while the lock lives.
class FileLock {
public:
    FileLock(File& file, LockKind kind);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    explicit operator bool() const { return locked_; }

private:
    File& file_;
    std::optional<LockKind> outer_;
    bool locked_ = false;
};

// Whether the file or directory exists. That it does not is never reported.
[[nodiscard]] bool QOR_Access(const Path& path);

[[nodiscard]] bool QOR_Delete(const Path& path);

// Replaces `to` in one step if it exists.
[[nodiscard]] bool QOR_Rename(const Path& from, const Path& to);

// Like QOR_Rename, but false, with nothing reported, if `to` exists.
[[nodiscard]] bool RenameIfAbsent(const Path& from, const Path& to);

// Creates a directory and its parents; true if it exists afterwards.
[[nodiscard]] bool MakeDirectory(const Path& path);

struct FileAttributes {
    bool isDirectory = false;
    bool isRegular = false;  // neither a directory nor a device, FIFO or socket
    bool isReadOnly = false;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds; only for comparing
    std::uint64_t identity = 0;

    friend bool operator==(const FileAttributes&, const FileAttributes&) = default;
};

// Nothing, and no report, if there is no such file.
[[nodiscard]] std::optional<FileAttributes> QOR_GetFileAttr(const Path& path);

// Nothing both when the file is missing and when it could not be read; ReadExistingFile tells the two apart.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const Path& path);

enum class ReadOutcome { Read, Missing, Failed };
struct WholeFile {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string contents;  // empty unless read
};

// Reads a file whole. A failure, but not a missing file, is reported.
[[nodiscard]] WholeFile ReadExistingFile(const Path& path);

// Appends in one write, so that the texts of two programs never mix. Creates a missing file. Reports nothing. Waits
// while another program holds a whole-file lock on it, and appends to the file that then bears the name, so that a
// program that replaces the file under that lock loses no line.
[[nodiscard]] bool AppendToFile(const Path& path, std::string_view text);

// The seam at which tests make the disk fail or the program die. The hook is asked before each operation and answers
// 0 to let it happen, or the errno value with which it fails.
enum class FileOperation { Open, Read, Write, ChangeSize, Sync, Rename, Delete };
using FileFaultHook = std::function<int(FileOperation, const Path&)>;
void SetFileFaultHook(FileFaultHook hook);

}  // namespace tickvane::platform
