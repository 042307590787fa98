#include "platform/replacement_file.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/device_names.h"
#include "platform/errors.h"
#include "platform/file_access.h"

namespace tickvane::platform {

namespace {

Path TemporaryBeside(const Path& target) {
    static std::atomic<unsigned> counter = 0;
    const std::string name = fmt::format(".{}.new-{}-{}", target.filename().string(), ::getpid(), counter++);
    return target.parent_path() / name;
}

}  // namespace

ReplacementFile::ReplacementFile(Path target, Durability durability)
    : target_(std::move(target)), temporary_(TemporaryBeside(target_)), durability_(durability) {
    file_ = CreateStandingFor(temporary_, target_);
    good_ = file_.IsOpen();
    if (!good_) temporary_.clear();
}

ReplacementFile::~ReplacementFile() {
    file_ = File();
    if (temporary_.empty()) return;
    const QuietLibErrors quiet;
    if (QOR_Access(temporary_)) (void)QOR_Delete(temporary_);
}

void ReplacementFile::Append(std::string_view bytes) {
    if (!good_) return;
    good_ = QOR_Write(file_, appended_, AsBytes(bytes));
    appended_ += static_cast<std::int64_t>(bytes.size());
}

bool ReplacementFile::Finish() {
    if (!good_ || !file_ || temporary_.empty()) return false;
    // The new contents take the permissions of the file that they replace.
    struct stat status {};
    if (::stat(detail::OnDisk(target_).c_str(), &status) == 0) {
        (void)::fchmod(FileAccess::Descriptor(file_), status.st_mode & 07777);
    }
    if (durability_ == Durability::Synced && !file_.Sync()) good_ = false;
    if (!QOR_Close(file_)) good_ = false;
    return good_;
}

bool ReplacementFile::Commit() {
    if (!Finish()) return false;
    if (!QOR_Rename(temporary_, target_)) return false;
    temporary_.clear();
    return true;
}

bool ReplacementFile::CommitIfAbsent() {
    if (!Finish()) return false;
    if (!RenameIfAbsent(temporary_, target_)) return false;
    temporary_.clear();
    return true;
}

bool ReplaceFile(const Path& target, std::string_view contents, Durability durability) {
    ReplacementFile replacement(target, durability);
    replacement.Append(contents);
    return replacement && replacement.Commit();
}

bool ReplaceWithCopy(const Path& source, const Path& target, Durability durability) {
    const auto contents = ReadWholeFile(source);
    return contents && ReplaceFile(target, *contents, durability);
}

bool CreatePrivateFile(const Path& target, std::string_view contents) {
    const Path temporary = TemporaryBeside(target);
    File file = CreateStandingFor(temporary, target);
    if (!file) return false;
    // The mode changes before the first byte is written, so that no other user ever reads any of it.
    bool good =
        ::fchmod(FileAccess::Descriptor(file), 0600) == 0 && QOR_Write(file, 0, AsBytes(contents)) && file.Sync();
    good = QOR_Close(file) && good;
    if (good && RenameIfAbsent(temporary, target)) return true;
    (void)QOR_Delete(temporary);
    return false;
}

File OpenScratchFile(const Path& directory) {
    const int descriptor = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor >= 0) return FileAccess::Make(descriptor, true, directory / "(scratch)");
    // Where unnamed files are not supported, a named one is removed at once.
    const Path path = TemporaryBeside(directory / "scratch");
    File file = QOR_Open(path, OpenMode::Create);
    if (file) (void)QOR_Delete(path);
    return file;
}

}  // namespace tickvane::platform
