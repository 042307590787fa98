#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/file.h"

// What makes an operation of several writes atomic: before a range of a file first changes within the operation, its
// bytes are saved to a journal beside the file, and the journal is emptied when the operation is done. A journal that
// is not empty belongs to an operation that a crash cut short; Recover puts the saved bytes back.
//
// The journal is not synced: it guards against a program that dies, not against a power cut.
namespace tickvane::marketdb {

class Journal {
public:
    explicit Journal(platform::Path path) : path_(std::move(path)) {}

    [[nodiscard]] const platform::Path& GetPath() const { return path_; }

    // Whether an unfinished operation left the journal behind.
    [[nodiscard]] bool IsPending() const;

    // Puts back what the journal saved, in `files` (by the number under which they were saved), and empties it.
    // The caller holds the lock of the operation.
    [[nodiscard]] bool Recover(std::span<platform::File* const> files);

    // Saves the present size of file `id`, to which Recover cuts it back; once per operation and file.
    [[nodiscard]] bool SaveSize(std::uint8_t id, std::int64_t size);
    // Saves the present bytes of a range that is about to be written; bytes past the saved size need none.
    [[nodiscard]] bool SaveRange(std::uint8_t id, std::int64_t offset, platform::ByteView bytes);

    // Ends the operation: nothing is undone any more.
    [[nodiscard]] bool Finish();

private:
    [[nodiscard]] bool Append(std::vector<std::byte> record);

    platform::Path path_;
    platform::File file_;
    std::int64_t end_ = 0;
};

}  // namespace tickvane::marketdb
