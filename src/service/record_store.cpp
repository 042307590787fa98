/*
 * Keeps records of one fixed size in a data file and finds them through an index that maps each
 * key to a byte offset. Lookups ask the index first and then read or write the data file at the
 * offset it gives. Records are only appended or rewritten in place, so an offset stays valid once
 * it is in the index. Next remembers the last key rather than a position, which lets other
 * operations use the index between two steps. The functions at the end build the keys, and a
 * record is found only with a key built the same way as the one it was stored under.
 */
#include "service/record_store.h"

#include "marketdb/calendar/days.h"
#include "platform/log.h"
#include "service/records.h"

namespace tickvane::service {

namespace {

constexpr std::int16_t kNoDay = INT16_MIN;
constexpr char kPriceKey = 16;

[[nodiscard]] platform::Path FileOf(const platform::Path& directory, const StoreLayout& layout,
                                    std::string_view extension) {
    return platform::ResolveName(directory, std::string(layout.name) + std::string(extension));
}

}  // namespace

std::unique_ptr<RecordStore> RecordStore::Open(const platform::Path& directory, const StoreLayout& layout,
                                               StoreOpening opening) {
    const platform::Path dataPath = FileOf(directory, layout, ".vdf");
    platform::File data;
    std::unique_ptr<marketdb::TBtree> index;
    int tag = -1;
    if (opening == StoreOpening::Recreate) {
        // The old data file goes first: if it cannot be deleted, Open gives up before it touches
        // the index.
        if (platform::QOR_Access(dataPath) && !platform::QOR_Delete(dataPath)) return nullptr;
        index = std::make_unique<marketdb::TBtree>(layout.name, platform::OpenMode::Create, directory);
        if (index->isBad()) return nullptr;
        tag = index->CreateNdx(layout.tag, true, layout.keyLength);
        data = platform::QOR_Open(dataPath, platform::OpenMode::Create);
    } else {
        const auto mode = opening == StoreOpening::ReadOnly ? platform::OpenMode::Read : platform::OpenMode::ReadWrite;
        if (!platform::QOR_Access(dataPath)) return nullptr;
        index = std::make_unique<marketdb::TBtree>(layout.name, mode, directory);
        if (index->isBad()) return nullptr;
        tag = index->OpenNdx(layout.tag);
        // An index made for another layout is refused here. The request store, for one, needs keys
        // of 21 bytes, and keys of another length would not match those that RequestKey builds.
        if (tag >= 0 && index->KeyLength(tag) != layout.keyLength) {
            platform::LogStringMessage("%s has keys of another length.", index->GetIndexPath().string());
            tag = -1;
        }
        data = platform::QOR_Open(dataPath, mode);
    }
    if (tag < 0 || !data) return nullptr;
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<RecordStore>(new RecordStore(layout, std::move(index), tag, std::move(data)));
}

RecordStore::RecordStore(const StoreLayout& layout, std::unique_ptr<marketdb::TBtree> index, int tag,
                         platform::File data)
    : layout_(layout), index_(std::move(index)), tag_(tag), data_(std::move(data)) {}

RecordStore::~RecordStore() = default;

RecordStore::Held::Held(marketdb::TBtree& index, platform::File& data, platform::LockKind kind)
    : scope_(index, kind), data_(data, kind) {}

RecordStore::Held::~Held() = default;

std::unique_ptr<RecordStore::Held> RecordStore::Hold() {
    // Stores opened read-only share the lock with each other, while a writable one keeps all
    // others out.
    const auto kind = data_.IsWritable() ? platform::LockKind::Exclusive : platform::LockKind::Shared;
    return std::unique_ptr<Held>(new Held(*index_, data_, kind));
}

bool RecordStore::Insert(marketdb::KeyView key, platform::ByteView record) {
    if (record.size() != layout_.recordSize) return false;
    const auto size = data_.Size();
    // Offsets are kept as 32-bit signed numbers, so the data file may not grow past INT32_MAX
    // bytes. With records of 55 bytes that is 39,045,157 of them.
    if (!size || *size + static_cast<std::int64_t>(record.size()) > INT32_MAX) return false;
    // One scope spans the test for the key and its insertion, so no other program can add the same
    // key in between.
    const marketdb::TBtree::Scope scope(*index_, platform::LockKind::Exclusive);
    if (!scope || index_->Locate(tag_, key, true)) return false;
    // The record is written first: a key never points past the data file's end.
    if (!platform::QOR_Write(data_, *size, record)) return false;
    return index_->Insert(tag_, key, static_cast<std::int32_t>(*size));
}

bool RecordStore::Update(marketdb::KeyView key, platform::ByteView record) {
    if (record.size() != layout_.recordSize) return false;
    // The record keeps its size and place, so the index needs no change: the third record of 55
    // bytes stays at offset 110. A key that is not there gives false.
    const auto offset = index_->Locate(tag_, key, true);
    return offset && platform::QOR_Write(data_, *offset, record);
}

std::optional<RecordStore::Record> RecordStore::ReadAt(std::int32_t offset) {
    Record record(layout_.recordSize);
    const auto count = platform::QOR_Read(data_, offset, record);
    // A short read counts as a missing record, so callers never get one that is partly filled.
    if (!count || *count != record.size()) {
        platform::LogStringMessage("%s: the index names a record that the data file lacks.", data_.GetPath().string());
        return std::nullopt;
    }
    return record;
}

std::optional<RecordStore::Record> RecordStore::Find(marketdb::KeyView key) {
    const auto offset = index_->Locate(tag_, key, true);
    if (!offset) return std::nullopt;
    return ReadAt(*offset);
}

std::optional<RecordStore::Record> RecordStore::Next() {
    std::optional<std::int32_t> offset;
    if (cursor_.empty()) {
        offset = index_->First(tag_);
    } else if (index_->Locate(tag_, cursor_, true)) {
        // The exact Locate has put the index back on the last key, wherever other calls had moved
        // it, and this steps past it.
        offset = index_->Next(tag_);
    } else {
        // The key handed out last is gone: go on from where it would stand.
        offset = index_->Locate(tag_, cursor_, false);
        // Without this test a key equal to the cursor would be handed out twice. If B is gone from
        // A, B, C after it was handed out, the walk goes on with C.
        if (offset && index_->CurrentKey(tag_) == cursor_) offset = index_->Next(tag_);
    }
    // The cursor stays on the last key at the end, so a later call finds records added behind it
    // without a Rewind.
    if (!offset) return std::nullopt;
    // The cursor moves before the read, so a record that cannot be read is not tried again by the
    // next call.
    cursor_ = index_->CurrentKey(tag_);
    return ReadAt(*offset);
}

// Kinds with the same character share one key, so for one symbol a request of kind 'W' is refused
// by Insert while one of kind 'P' is stored. 'F', 'O' and 'L' get the values of ResponseKind's
// Fundamental, OptionPrice and OptionListEntry.
char RequestKeyCharacter(char kind) {
    switch (kind) {
        case 'F':
            return '1';
        case 'I':
        case 'M':
        case 'P':
        case 'Q':
        case 'S':
        case 'U':
        case 'W':
            return kPriceKey;
        case 'L':
            return '3';
        case 'O':
            return '2';
        default:
            return ' ';
    }
}

marketdb::Key RequestKey(std::string_view serviceSymbol, char kind) {
    return marketdb::KeyBuilder()
        .String(serviceSymbol)
        .Char(static_cast<std::int8_t>(RequestKeyCharacter(kind)))
        .Build(static_cast<std::size_t>(kRequestStore.keyLength));
}

// Only an option list entry may go without a date. An empty date with that kind gives a key with
// kNoDay, while with Price it gives nothing.
std::optional<marketdb::Key> ResponseKey(std::string_view serviceSymbol, std::uint8_t kind, std::string_view date,
                                         std::int16_t second) {
    std::int16_t day = kNoDay;
    if (const auto parsed = ParseRecordDate(date)) {
        day = marketdb::dmy_to_j(static_cast<int>(static_cast<unsigned>(parsed->day())),
                                 static_cast<int>(static_cast<unsigned>(parsed->month())),
                                 static_cast<int>(parsed->year()))
                  .Number();
    } else if (kind != static_cast<std::uint8_t>(ResponseKind::OptionListEntry)) {
        return std::nullopt;
    }
    return marketdb::KeyBuilder()
        .String(serviceSymbol)
        .Char(static_cast<std::int8_t>(kind))
        .Int16(day)
        .Int16(second)
        .Build(static_cast<std::size_t>(kResponseStore.keyLength));
}

// The date goes in as text, not as a day number, so the same day written in another order makes
// another key.
marketdb::Key ArticleRequestKey(std::string_view ticker, std::string_view id, std::string_view date) {
    return marketdb::KeyBuilder().String(ticker).String(id).String(date).Build(
        static_cast<std::size_t>(kArticleRequestStore.keyLength));
}

}  // namespace tickvane::service
