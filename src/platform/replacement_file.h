#pragma once

#include <string_view>

#include "platform/file.h"

namespace tickvane::platform {

// Whether a new file must be on the disk before it gets its name. That guards against a power cut as well as a crash,
// and costs milliseconds.
enum class Durability { Cached, Synced };

// The next contents of a file, written beside it. The target stays as it is until Commit; without one, the new
// contents are removed.
class ReplacementFile {
public:
    explicit ReplacementFile(Path target, Durability durability = Durability::Synced);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    // False if the file could not be made or an Append failed.
    explicit operator bool() const { return good_; }

    // For writing at offsets; the caller checks those writes.
    [[nodiscard]] File& GetFile() { return file_; }

    // A failure is remembered, and fails the Commit.
    void Append(std::string_view bytes);

    // Renames the new contents over the target, whose permissions they take.
    [[nodiscard]] bool Commit();

    // Like Commit, but false if the target exists.
    [[nodiscard]] bool CommitIfAbsent();

private:
    [[nodiscard]] bool Finish();

    Path target_;
    Path temporary_;
    Durability durability_;
    File file_;
    std::int64_t appended_ = 0;
    bool good_ = false;
};

[[nodiscard]] bool ReplaceFile(const Path& target, std::string_view contents, Durability = Durability::Synced);
[[nodiscard]] bool ReplaceWithCopy(const Path& source, const Path& target, Durability = Durability::Synced);

// Makes a file that only this user can read or write, with all of `contents`, unless `target` exists. False, with
// nothing left behind, if it exists or could not be made.
[[nodiscard]] bool CreatePrivateFile(const Path& target, std::string_view contents);

// Scratch space in `directory` that has no name, so that not even a crash leaves it behind.
[[nodiscard]] File OpenScratchFile(const Path& directory);

}  // namespace tickvane::platform
