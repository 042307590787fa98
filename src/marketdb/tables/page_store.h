#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/tables/journal.h"
#include "platform/bytes.h"
#include "platform/file.h"

// The files of one index, and of the table over it if there is one, as operations see them: each operation holds
// the index file's lock, starts from the header on disk and an empty page cache, and saves to the journal what it is
// about to overwrite. What an operation writes is kept until it ends and then written once for each place, the data
// file first, then the index pages in page order, then the header: the files end as they would if each change had
// been written at once.
namespace tickvane::marketdb {

inline constexpr std::size_t kPageSize = 512;
using PageBytes = std::array<std::byte, kPageSize>;

struct TagDescriptor {
    std::string name;
    std::uint16_t unique = 0;
    std::uint32_t root = 0;
    std::uint16_t keyLength = 0;
    std::uint16_t perPage = 0;
    std::uint32_t firstLeaf = 0;
    std::uint32_t lastLeaf = 0;

    [[nodiscard]] bool IsUsed() const { return !name.empty(); }
    friend bool operator==(const TagDescriptor&, const TagDescriptor&) = default;
};

struct IndexHeader {
    std::uint32_t freeList = 0;
    std::uint32_t nextPage = 1;
    std::array<TagDescriptor, 5> tags;

    friend bool operator==(const IndexHeader&, const IndexHeader&) = default;
};

inline constexpr std::uint16_t kIndexMagic = 329;
inline constexpr std::size_t kIndexPayload = 492;

[[nodiscard]] std::uint16_t EntriesPerPage(std::uint16_t keyLength);

class PageStore {
public:
    // Opens or, with Create, makes the index file, and the table's data file when there is one (Create makes it
    // empty). Check isBad.
    PageStore(platform::Path path, platform::OpenMode mode, std::optional<platform::Path> dataPath = std::nullopt);

    [[nodiscard]] bool isBad() const { return bad_; }
    // Logs the damage or failure once, naming the file, and makes the store bad.
    void MarkBad(std::string_view what);
    [[nodiscard]] const platform::Path& GetPath() const { return path_; }
    [[nodiscard]] bool IsWritable() const { return mode_ != platform::OpenMode::Read; }

    [[nodiscard]] bool HasDataFile() const { return data_.IsOpen(); }
    // False once the index file or the data file was deleted, or another was renamed over it.
    [[nodiscard]] bool IsStillLinked() const {
        return file_.IsStillLinked() && (!data_.IsOpen() || data_.IsStillLinked());
    }
    [[nodiscard]] const platform::Path& GetDataPath() const { return data_.GetPath(); }

    // An operation: the outermost Begin takes the lock, finishes a crashed operation, and reads the header. False
    // when the lock could not be had in time (the store stays usable), and for an exclusive operation inside a
    // shared one.
    [[nodiscard]] bool Begin(platform::LockKind kind);
    // The outermost End writes a changed header and empties the journal; after a failure it undoes the operation.
    void End();
    [[nodiscard]] bool InOperation() const { return depth_ > 0; }
    // Counts the outermost operations: what was read in one is known to hold until the number changes.
    [[nodiscard]] std::uint64_t OperationNumber() const { return operation_; }

    [[nodiscard]] IndexHeader& Header() { return header_; }

    // False (and the store bad) for a page outside the file or a failed read.
    [[nodiscard]] bool ReadPage(std::uint32_t number, PageBytes& page);
    [[nodiscard]] bool WritePage(std::uint32_t number, const PageBytes& page);
    // A free page, or a new one at the end; 0 on failure.
    [[nodiscard]] std::uint32_t AllocatePage();
    [[nodiscard]] bool FreePage(std::uint32_t number);

    // The data file: reads may be short only at its end; writes are saved to the journal first.
    [[nodiscard]] std::optional<std::size_t> ReadData(std::int64_t offset, platform::ByteSpan bytes);
    [[nodiscard]] bool WriteData(std::int64_t offset, platform::ByteView bytes);
    [[nodiscard]] std::int64_t DataSize();

    // Writes the changed pages and the header at once (a new file, a deleted tag).
    [[nodiscard]] bool WriteHeader();

private:
    [[nodiscard]] bool Open(const std::optional<platform::Path>& dataPath);
    [[nodiscard]] bool Make(const std::optional<platform::Path>& dataPath);
    [[nodiscard]] bool ReadHeader();
    void LockData(platform::LockKind kind);
    [[nodiscard]] bool RecoverIfPending();
    [[nodiscard]] bool SaveBefore(std::uint8_t id, platform::File& file, std::int64_t offset, std::size_t length);
    [[nodiscard]] bool WriteChangedPages();
    [[nodiscard]] bool WriteChangedData();
    void Fail(std::string_view what);
    void LockTimedOut();

    // Pages and data-file blocks read in the present operation; the least recently used one gives way.
    struct CachedPage {
        std::uint32_t number = 0;
        std::uint64_t used = 0;
        PageBytes bytes{};
    };
    static constexpr std::size_t kDataBlockSize = 4096;
    struct CachedBlock {
        std::int64_t start = -1;
        std::size_t length = 0;  // short only at the end of the file
        std::uint64_t used = 0;
        std::array<std::byte, kDataBlockSize> bytes{};
    };

    // The file's bytes as they were when the operation began, or as far as it wrote them out since.
    [[nodiscard]] std::optional<std::size_t> ReadDataFile(std::int64_t offset, platform::ByteSpan bytes);
    void ForgetDataBlocks();

    platform::Path path_;
    platform::OpenMode mode_;
    platform::File file_;
    platform::File data_;
    Journal journal_;
    bool bad_ = false;
    bool failed_ = false;  // within the present operation
    int depth_ = 0;
    std::uint64_t operation_ = 0;
    std::optional<platform::FileLock> lock_;
    // The data file, locked with the index for the operation, so that its reads and writes take no locks of their
    // own. Every reader and writer of the data file holds the index's lock first, so taking this one never waits.
    std::optional<platform::FileLock> dataLock_;
    platform::LockKind heldKind_ = platform::LockKind::Shared;
    IndexHeader header_;
    IndexHeader headerAtBegin_;
    PageBytes headerPage_{};
    std::int64_t indexSize_ = 0;
    std::array<std::optional<std::int64_t>, 2> sizeSaved_;
    std::set<std::uint32_t> pagesSaved_;
    // The pages that the operation changed, as they are to be written when it ends.
    std::map<std::uint32_t, PageBytes> changed_;
    // What the operation wrote to the data file, by offset; no two overlap.
    std::map<std::int64_t, std::vector<std::byte>> dataChanged_;
    // Ranges of the data file saved to the journal in this operation; a range saved once needs no second copy.
    std::set<std::pair<std::int64_t, std::size_t>> dataSaved_;
    // The data file's size while an operation holds its lock.
    std::optional<std::int64_t> dataSize_;
    // Enough for the upper levels of both trees of a table, so that a run of adds in one operation reads them once.
    std::array<CachedPage, 16> cache_{};
    // A walk over a table's records reads them, and the header before each, from these.
    std::array<CachedBlock, 4> dataBlocks_{};
    std::uint64_t uses_ = 0;
};

}  // namespace tickvane::marketdb
