#include "marketdb/tables/page_store.h"

#include <algorithm>

#include "marketdb/tables/table_swap.h"
#include "platform/log.h"
#include "platform/replacement_file.h"

namespace tickvane::marketdb {
namespace {

using platform::ByteView;
using platform::File;
using platform::LockKind;
using platform::OpenMode;

constexpr std::size_t kMagicOffset = 0;
constexpr std::size_t kFreeListOffset = 2;
constexpr std::size_t kNextPageOffset = 6;
constexpr std::size_t kTagsOffset = 10;
constexpr std::size_t kTagSize = 50;
constexpr std::size_t kTagNameSize = 32;
constexpr std::size_t kUniqueOffset = 32;
constexpr std::size_t kRootOffset = 34;
constexpr std::size_t kKeyLengthOffset = 38;
constexpr std::size_t kPerPageOffset = 40;
constexpr std::size_t kFirstLeafOffset = 42;
constexpr std::size_t kLastLeafOffset = 46;
constexpr std::size_t kFreeLinkOffset = 2;

constexpr std::uint8_t kIndexFile = 0;
constexpr std::uint8_t kDataFile = 1;

// Keys may be as long as this; a longer stated length is damage.
constexpr std::uint16_t kLongestKey = 64;

platform::Path JournalPath(const platform::Path& path) {
    platform::Path journal = path;
    journal += "-journal";
    return journal;
}

IndexHeader ParseHeader(ByteView page) {
    IndexHeader header;
    header.freeList = platform::Load<std::uint32_t>(page, kFreeListOffset);
    header.nextPage = platform::Load<std::uint32_t>(page, kNextPageOffset);
    for (std::size_t t = 0; t < header.tags.size(); ++t) {
        const std::size_t at = kTagsOffset + t * kTagSize;
        TagDescriptor& tag = header.tags[t];
        tag.name = platform::LoadText(page, at, kTagNameSize);
        tag.unique = platform::Load<std::uint16_t>(page, at + kUniqueOffset);
        tag.root = platform::Load<std::uint32_t>(page, at + kRootOffset);
        tag.keyLength = platform::Load<std::uint16_t>(page, at + kKeyLengthOffset);
        tag.perPage = platform::Load<std::uint16_t>(page, at + kPerPageOffset);
        tag.firstLeaf = platform::Load<std::uint32_t>(page, at + kFirstLeafOffset);
        tag.lastLeaf = platform::Load<std::uint32_t>(page, at + kLastLeafOffset);
    }
    return header;
}

void StoreHeader(const IndexHeader& header, PageBytes& page) {
    platform::Store<std::uint16_t>(page, kMagicOffset, kIndexMagic);
    platform::Store<std::uint32_t>(page, kFreeListOffset, header.freeList);
    platform::Store<std::uint32_t>(page, kNextPageOffset, header.nextPage);
    for (std::size_t t = 0; t < header.tags.size(); ++t) {
        const std::size_t at = kTagsOffset + t * kTagSize;
        const TagDescriptor& tag = header.tags[t];
        platform::StoreText(page, at, kTagNameSize, tag.name);
        platform::Store<std::uint16_t>(page, at + kUniqueOffset, tag.unique);
        platform::Store<std::uint32_t>(page, at + kRootOffset, tag.root);
        platform::Store<std::uint16_t>(page, at + kKeyLengthOffset, tag.keyLength);
        platform::Store<std::uint16_t>(page, at + kPerPageOffset, tag.perPage);
        platform::Store<std::uint32_t>(page, at + kFirstLeafOffset, tag.firstLeaf);
        platform::Store<std::uint32_t>(page, at + kLastLeafOffset, tag.lastLeaf);
    }
}

// What is wrong with a header, or nothing.
std::optional<std::string> CheckHeader(const IndexHeader& header, std::int64_t fileSize) {
    const auto pages = static_cast<std::uint64_t>(fileSize) / kPageSize;
    if (header.nextPage == 0 || header.nextPage > pages + 1) return "its page count exceeds its size";
    if (header.freeList >= header.nextPage) return "its free list leads outside the file";
    for (const TagDescriptor& tag : header.tags) {
        if (!tag.IsUsed()) continue;
        if (tag.keyLength == 0 || tag.keyLength > kLongestKey || tag.perPage != EntriesPerPage(tag.keyLength))
            return "tag " + tag.name + " has an impossible key length";
        if (tag.root >= header.nextPage || tag.firstLeaf >= header.nextPage || tag.lastLeaf >= header.nextPage)
            return "tag " + tag.name + " leads outside the file";
        if ((tag.root == 0) != (tag.firstLeaf == 0) || (tag.root == 0) != (tag.lastLeaf == 0))
            return "tag " + tag.name + " is half empty";
    }
    return std::nullopt;
}

bool IsFreePage(const PageBytes& page) {
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (i >= kFreeLinkOffset && i < kFreeLinkOffset + 4) continue;
        if (page[i] != std::byte{0}) return false;
    }
    return true;
}

}  // namespace

std::uint16_t EntriesPerPage(std::uint16_t keyLength) {
    return static_cast<std::uint16_t>(kIndexPayload / (keyLength + 4U));
}

PageStore::PageStore(platform::Path path, OpenMode mode, std::optional<platform::Path> dataPath)
    : path_(std::move(path)), mode_(mode), journal_(JournalPath(path_)) {
    // A replacement of the pair that a crash cut short is finished first, so that no one reads one file of each.
    if (dataPath && !CompleteTableSwap({*dataPath, path_})) {
        Fail("an interrupted replacement of its files could not be finished");
        return;
    }
    const bool opened = mode == OpenMode::Create ? Make(dataPath) : Open(dataPath);
    if (opened && Begin(LockKind::Shared)) End();
}

bool PageStore::Make(const std::optional<platform::Path>& dataPath) {
    mode_ = OpenMode::ReadWrite;
    // The new files are written beside the old ones and renamed over them, so that a failure leaves the old ones
    // as they were. The index gets its name first: a data file is never left beside an index of another table.
    PageBytes page{};
    StoreHeader(IndexHeader{}, page);
    platform::ReplacementFile index(path_, platform::Durability::Cached);
    index.Append(platform::AsText(page));
    std::optional<platform::ReplacementFile> data;
    if (dataPath) data.emplace(*dataPath, platform::Durability::Cached);
    if (!index || (data && !*data)) {
        Fail("it could not be made");
        return false;
    }
    // An old journal would be applied to the new file.
    if (platform::QOR_Access(journal_.GetPath()) && !platform::QOR_Delete(journal_.GetPath())) {
        Fail("its old journal could not be removed");
        return false;
    }
    if (!index.Commit() || (data && !data->Commit())) {
        Fail("it could not be replaced");
        return false;
    }
    file_ = platform::QOR_Open(path_, OpenMode::ReadWrite);
    if (dataPath) data_ = platform::QOR_Open(*dataPath, OpenMode::ReadWrite);
    if (!file_ || (dataPath && !data_)) {
        Fail("it could not be opened");
        return false;
    }
    return true;
}

bool PageStore::Open(const std::optional<platform::Path>& dataPath) {
    file_ = platform::QOR_Open(path_, mode_);
    if (dataPath) data_ = platform::QOR_Open(*dataPath, mode_);
    if (!file_ || (dataPath && !data_)) {
        bad_ = true;  // the open reported why
        return false;
    }
    return true;
}

void PageStore::Fail(std::string_view what) {
    failed_ = true;
    if (!bad_) platform::LogMessage(platform::Show::No, "The index %s is unusable: %s.", path_.string(), what);
    bad_ = true;
}

void PageStore::MarkBad(std::string_view what) {
    Fail(what);
}

void PageStore::LockTimedOut() {
    // Only this operation fails: the next one tries again.
    platform::LogMessage(platform::Show::No, "The index %s stayed locked by another program.", path_.string());
    dataLock_.reset();
    lock_.reset();
}

bool PageStore::Begin(LockKind kind) {
    if (bad_) return false;
    if (kind == LockKind::Exclusive && !IsWritable()) kind = LockKind::Shared;
    if (depth_ > 0) {
        // A shared lock cannot become exclusive in place: others may be reading under theirs.
        if (kind == LockKind::Exclusive && heldKind_ == LockKind::Shared) {
            platform::LogMessage(platform::Show::No, "A change of %s was refused inside an operation that only reads.",
                                 path_.string());
            return false;
        }
        ++depth_;
        return true;
    }
    failed_ = false;
    lock_.emplace(file_, kind);
    if (!*lock_) {
        LockTimedOut();
        return false;
    }
    if (!RecoverIfPending() || !ReadHeader()) {
        lock_.reset();
        return false;
    }
    LockData(kind);
    heldKind_ = kind;
    for (CachedPage& cached : cache_) cached.number = 0;
    ForgetDataBlocks();
    sizeSaved_ = {};
    pagesSaved_.clear();
    changed_.clear();
    dataChanged_.clear();
    dataSaved_.clear();
    dataSize_.reset();
    depth_ = 1;
    ++operation_;
    return true;
}

void PageStore::LockData(LockKind kind) {
    if (!data_) return;
    if (!data_.IsWritable()) kind = LockKind::Shared;
    dataLock_.emplace(data_, kind);
    // Without it, each read and write still locks its own bytes.
    if (!*dataLock_) dataLock_.reset();
}

bool PageStore::RecoverIfPending() {
    if (!journal_.IsPending()) return true;
    if (IsWritable()) {
        std::array<File*, 2> files{&file_, data_ ? &data_ : nullptr};
        if (!journal_.Recover(files)) Fail("an unfinished change could not be undone");
        return !failed_;
    }
    // A reader may not write, so it undoes the change through files of its own, under the writers' lock.
    lock_.reset();
    {
        File index = platform::QOR_Open(path_, OpenMode::ReadWrite);
        File data = data_ ? platform::QOR_Open(data_.GetPath(), OpenMode::ReadWrite) : File{};
        if (index) {
            platform::FileLock exclusive(index, LockKind::Exclusive);
            std::array<File*, 2> files{&index, data ? &data : nullptr};
            // Read past a change that cannot be undone, the file would show half of it.
            if (exclusive && journal_.IsPending() && !journal_.Recover(files))
                Fail("an unfinished change could not be undone");
        }
    }
    lock_.emplace(file_, LockKind::Shared);
    if (!*lock_) {
        LockTimedOut();
        return false;
    }
    return !failed_;
}

bool PageStore::ReadHeader() {
    indexSize_ = file_.Size().value_or(0);
    const auto read = platform::QOR_Read(file_, 0, headerPage_);
    if (!read || *read != kPageSize) {
        Fail("its header is short");
        return false;
    }
    if (platform::Load<std::uint16_t>(headerPage_, kMagicOffset) != kIndexMagic) {
        Fail("it is not an index file");
        return false;
    }
    header_ = ParseHeader(headerPage_);
    if (const auto damage = CheckHeader(header_, indexSize_)) {
        Fail(*damage);
        return false;
    }
    headerAtBegin_ = header_;
    return true;
}

bool PageStore::WriteChangedPages() {
    // Pages that follow one another go out in one write.
    std::vector<std::byte> run;
    std::uint32_t first = 0;
    const auto flush = [&] {
        if (run.empty()) return true;
        const bool written = platform::QOR_Write(file_, static_cast<std::int64_t>(first) * kPageSize, run);
        if (!written) Fail(fmt::format("page {} could not be written", first));
        run.clear();
        return written;
    };
    for (const auto& [number, page] : changed_) {
        if (!run.empty() && number != first + run.size() / kPageSize && !flush()) return false;
        if (run.empty()) first = number;
        run.insert(run.end(), page.begin(), page.end());
    }
    if (!flush()) return false;
    changed_.clear();
    return true;
}

bool PageStore::WriteHeader() {
    // The header may count pages that only the operation holds yet.
    if (!WriteChangedPages()) return false;
    PageBytes page = headerPage_;
    StoreHeader(header_, page);
    if (!SaveBefore(kIndexFile, file_, 0, kPageSize) || !platform::QOR_Write(file_, 0, page)) {
        Fail("its header could not be written");
        return false;
    }
    headerPage_ = page;
    headerAtBegin_ = header_;
    return true;
}

void PageStore::End() {
    if (depth_ == 0 || --depth_ > 0) return;
    if (IsWritable() && !failed_ && WriteChangedData()) {
        if (header_ != headerAtBegin_) {
            (void)WriteHeader();
        } else {
            (void)WriteChangedPages();
        }
    }
    changed_.clear();
    dataChanged_.clear();
    dataSaved_.clear();
    dataSize_.reset();
    if (IsWritable()) {
        if (failed_) {
            std::array<File*, 2> files{&file_, data_ ? &data_ : nullptr};
            (void)journal_.Recover(files);
        } else if (!journal_.Finish()) {
            Fail("its journal could not be emptied");
        }
    }
    dataLock_.reset();
    lock_.reset();
}

bool PageStore::ReadPage(std::uint32_t number, PageBytes& page) {
    if (bad_) return false;
    if (number == 0 || number >= header_.nextPage) {
        Fail(fmt::format("a link leads to page {}", number));
        return false;
    }
    if (const auto changed = changed_.find(number); changed != changed_.end()) {
        page = changed->second;
        return true;
    }
    for (CachedPage& cached : cache_) {
        if (cached.number == number) {
            cached.used = ++uses_;
            page = cached.bytes;
            return true;
        }
    }
    const auto read = platform::QOR_Read(file_, static_cast<std::int64_t>(number) * kPageSize, page);
    if (!read || *read != kPageSize) {
        Fail(fmt::format("page {} lies past its end", number));
        return false;
    }
    auto slot = std::ranges::min_element(cache_, {}, &CachedPage::used);
    slot->number = number;
    slot->used = ++uses_;
    slot->bytes = page;
    return true;
}

bool PageStore::SaveBefore(std::uint8_t id, File& file, std::int64_t offset, std::size_t length) {
    if (!sizeSaved_[id]) {
        const std::int64_t size = file.Size().value_or(0);
        if (!journal_.SaveSize(id, size)) return false;
        sizeSaved_[id] = size;
    }
    const std::int64_t savedSize = *sizeSaved_[id];
    if (offset >= savedSize) return true;
    std::vector<std::byte> old(static_cast<std::size_t>(std::min<std::int64_t>(length, savedSize - offset)));
    const auto read = platform::QOR_Read(file, offset, old);
    if (!read) return false;
    old.resize(*read);
    return journal_.SaveRange(id, offset, old);
}

bool PageStore::WritePage(std::uint32_t number, const PageBytes& page) {
    if (bad_ || !IsWritable() || depth_ == 0) return false;
    if (number == 0 || number >= header_.nextPage) {
        Fail(fmt::format("page {} was to be written outside the file", number));
        return false;
    }
    const auto offset = static_cast<std::int64_t>(number) * kPageSize;
    if (!pagesSaved_.contains(number)) {
        if (!SaveBefore(kIndexFile, file_, offset, kPageSize)) {
            Fail("its journal could not be written");
            return false;
        }
        pagesSaved_.insert(number);
    }
    changed_[number] = page;
    for (CachedPage& cached : cache_) {
        if (cached.number == number) cached.bytes = page;
    }
    return true;
}

std::uint32_t PageStore::AllocatePage() {
    if (bad_ || !IsWritable()) return 0;
    if (header_.freeList != 0) {
        const std::uint32_t number = header_.freeList;
        PageBytes page;
        if (!ReadPage(number, page)) return 0;
        if (!IsFreePage(page)) {
            Fail(fmt::format("its free list holds page {}, which is in use", number));
            return 0;
        }
        const auto next = platform::Load<std::uint32_t>(page, kFreeLinkOffset);
        if (next >= header_.nextPage || next == number) {
            Fail("its free list leads outside the file");
            return 0;
        }
        header_.freeList = next;
        return number;
    }
    return header_.nextPage++;
}

bool PageStore::FreePage(std::uint32_t number) {
    PageBytes page{};
    platform::Store<std::uint32_t>(page, kFreeLinkOffset, header_.freeList);
    if (!WritePage(number, page)) return false;
    header_.freeList = number;
    return true;
}

std::optional<std::size_t> PageStore::ReadData(std::int64_t offset, platform::ByteSpan bytes) {
    if (!data_ || bad_) return std::nullopt;
    const auto length = static_cast<std::int64_t>(bytes.size());
    auto changed = dataChanged_.upper_bound(offset);
    if (changed != dataChanged_.begin()) --changed;
    // A record or header that the operation wrote whole is read from what it wrote.
    if (changed != dataChanged_.end() && changed->first <= offset &&
        changed->first + static_cast<std::int64_t>(changed->second.size()) >= offset + length) {
        std::copy_n(changed->second.begin() + (offset - changed->first), bytes.size(), bytes.begin());
        return bytes.size();
    }
    auto read = ReadDataFile(offset, bytes);
    if (!read) return read;
    std::int64_t covered = static_cast<std::int64_t>(*read);
    for (; changed != dataChanged_.end() && changed->first < offset + length; ++changed) {
        const std::int64_t from = std::max(offset, changed->first);
        const std::int64_t to =
            std::min(offset + length, changed->first + static_cast<std::int64_t>(changed->second.size()));
        if (from >= to) continue;
        std::copy_n(changed->second.begin() + (from - changed->first), to - from, bytes.begin() + (from - offset));
        covered = std::max(covered, to - offset);
    }
    return static_cast<std::size_t>(covered);
}

std::optional<std::size_t> PageStore::ReadDataFile(std::int64_t offset, platform::ByteSpan bytes) {
    const std::int64_t start = offset - offset % static_cast<std::int64_t>(kDataBlockSize);
    // Outside an operation another program may change the file at any time; a read across two blocks is rare.
    if (depth_ == 0 || bytes.empty() || offset < 0 ||
        offset + static_cast<std::int64_t>(bytes.size()) > start + static_cast<std::int64_t>(kDataBlockSize))
        return platform::QOR_Read(data_, offset, bytes);
    auto block = std::ranges::find(dataBlocks_, start, &CachedBlock::start);
    if (block == dataBlocks_.end()) {
        block = std::ranges::min_element(dataBlocks_, {}, &CachedBlock::used);
        block->start = -1;
        const auto read = platform::QOR_Read(data_, start, block->bytes);
        if (!read) return read;
        block->start = start;
        block->length = *read;
    }
    block->used = ++uses_;
    const auto from = static_cast<std::size_t>(offset - start);
    const std::size_t length = block->length > from ? std::min(bytes.size(), block->length - from) : 0;
    std::copy_n(block->bytes.begin() + static_cast<std::ptrdiff_t>(from), length, bytes.begin());
    return length;
}

void PageStore::ForgetDataBlocks() {
    for (CachedBlock& block : dataBlocks_) block.start = -1;
}

bool PageStore::WriteChangedData() {
    // What the blocks hold may be overwritten now.
    ForgetDataBlocks();
    // Records added one after another go out in one write.
    std::vector<std::byte> run;
    std::int64_t first = 0;
    const auto flush = [&] {
        if (run.empty()) return true;
        const bool written = platform::QOR_Write(data_, first, run);
        if (!written) {
            dataSize_.reset();
            Fail("its data file could not be written");
        }
        run.clear();
        return written;
    };
    for (const auto& [offset, bytes] : dataChanged_) {
        if (!run.empty() && offset != first + static_cast<std::int64_t>(run.size()) && !flush()) return false;
        if (run.empty()) first = offset;
        run.insert(run.end(), bytes.begin(), bytes.end());
    }
    if (!flush()) return false;
    dataChanged_.clear();
    return true;
}

bool PageStore::WriteData(std::int64_t offset, ByteView bytes) {
    if (!data_ || bad_ || !IsWritable() || depth_ == 0) return false;
    // A table writes its header once for every record it adds: its bytes before the operation are saved once.
    if (dataSaved_.insert({offset, bytes.size()}).second && !SaveBefore(kDataFile, data_, offset, bytes.size())) {
        Fail("its journal could not be written");
        return false;
    }
    const std::int64_t size = DataSize();
    const auto end = offset + static_cast<std::int64_t>(bytes.size());
    if (const auto same = dataChanged_.find(offset);
        same != dataChanged_.end() && same->second.size() == bytes.size()) {
        std::ranges::copy(bytes, same->second.begin());
    } else {
        auto after = dataChanged_.lower_bound(offset);
        const bool overlapsNext = after != dataChanged_.end() && after->first < end;
        const bool overlapsBefore =
            after != dataChanged_.begin() &&
            std::prev(after)->first + static_cast<std::int64_t>(std::prev(after)->second.size()) > offset;
        // Writes that overlap otherwise keep their order on disk.
        if ((overlapsNext || overlapsBefore) && !WriteChangedData()) return false;
        dataChanged_[offset].assign(bytes.begin(), bytes.end());
    }
    dataSize_ = std::max(size, end);
    return true;
}

std::int64_t PageStore::DataSize() {
    if (!data_) return 0;
    // Within an operation only this store changes the file, so its size is read once.
    if (depth_ > 0 && dataSize_) return *dataSize_;
    const std::int64_t size = data_.Size().value_or(0);
    if (depth_ > 0) dataSize_ = size;
    return size;
}

}  // namespace tickvane::marketdb
