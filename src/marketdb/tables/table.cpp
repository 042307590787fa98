/*
 * Stores records of one fixed length in a data file and finds them through trees in an index file.
 * Tag 0, the directory, maps a slot's kind, live state and number to its offset; the higher tags
 * map field values to the same offsets. A call opens an Operation, which takes the lock and
 * rereads the counts, then moves a tree cursor and loads the record it leads to into buffer_.
 * Getters and setters touch buffer_ alone, and DbAdd or DbUpdate stores it. asRead_ keeps the
 * record as last stored, so that its old keys can be built again.
 */
#include "marketdb/tables/table.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "marketdb/tables/page_store.h"
#include "platform/log.h"

namespace tickvane::marketdb {
namespace {

using platform::ByteView;
using platform::LockKind;

// The data file's header.
constexpr std::uint16_t kTableMagic = 0x0544;
// The last field, the four-byte record count at 16, ends the header at 20, so the first slot
// starts there and no valid slot offset is smaller.
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kMagicOffset = 0;
constexpr std::size_t kIndexSizeOffset = 2;
constexpr std::size_t kIndexCountOffset = 4;
constexpr std::size_t kFieldSizeOffset = 8;
constexpr std::size_t kFieldCountOffset = 10;
constexpr std::size_t kRecordSizeOffset = 14;
constexpr std::size_t kRecordCountOffset = 16;

// Record slots: kind, number, record.
constexpr std::uint8_t kIndexKind = 0;
constexpr std::uint8_t kFieldKind = 1;
constexpr std::uint8_t kDataKind = 2;
// One byte of kind and four of number come before the record, so a record of 14 bytes takes a slot
// of 19.
constexpr std::size_t kSlotHead = 5;

// A field description is 34 bytes of name, two of type and two of width: 38. An index description
// is 34 bytes of name, two for the unique mark and six field numbers of one byte: 42.
constexpr std::size_t kFieldInfoSize = 38;
constexpr std::size_t kFieldNameSize = 34;
constexpr std::size_t kFieldTypeOffset = 34;
constexpr std::size_t kFieldWidthOffset = 36;
constexpr std::size_t kIndexInfoSize = 42;
constexpr std::size_t kIndexNameSize = 34;
constexpr std::size_t kIndexUniqueOffset = 34;
constexpr std::size_t kIndexFieldsOffset = 36;
constexpr std::size_t kIndexFieldCount = 6;
// Fills the unused places of an index's field list, so a list of fewer than six fields ends at the
// first such byte.
constexpr std::uint8_t kEndOfFields = 0xFF;
// The index header has room for five tags and the directory takes one of them.
constexpr std::size_t kMaxFieldIndexes = 4;

// The record directory.
constexpr int kDirectory = 0;
constexpr std::string_view kDirectoryTag = "master";
// The type byte is at 0 and the four-byte number at 2, which makes six bytes.
constexpr int kDirectoryKeyLength = 6;
constexpr std::uint8_t kLive = 0x10;
constexpr std::uint8_t kFullKey = 4;

// With marker and number both 0 the key serves as a starting point for an inexact Locate, not as
// the key of a slot. Such a search can stop at another kind or state, so its callers check the key
// they land on.
Key SlotKey(std::uint8_t kind, bool live, std::uint32_t number, std::uint8_t marker = kFullKey) {
    return KeyBuilder()
        .RecordSlot(static_cast<std::uint8_t>(kind | (live ? kLive : 0)), marker, number)
        .Build(kDirectoryKeyLength);
}

struct SlotKeyParts {
    std::uint8_t kind = 0;
    bool live = false;
    std::uint32_t number = 0;
};

// Takes a directory key apart again. A type byte of 0xF2 has the three top bits set, the live bit
// 0x10 and kind 2, so it is a live data record; 0xE2 is a free slot of the same kind. A key that
// is too short or lacks the top bits gives nullopt.
std::optional<SlotKeyParts> ReadSlotKey(KeyView key) {
    if (key.size() < static_cast<std::size_t>(kDirectoryKeyLength)) return std::nullopt;
    const auto type = platform::Load<std::uint8_t>(key, 0);
    if ((type & 0xE0) != 0xE0) return std::nullopt;
    return SlotKeyParts{static_cast<std::uint8_t>(type & 0x0F), (type & kLive) != 0,
                        platform::Load<std::uint32_t>(key, 2)};
}

// The letter tells KeyBuilder how to encode a field; KeyOfRecord turns it into a capital for a
// descending field.
char KeyLetter(FieldType type) {
    switch (type) {
        case FieldType::Int16:
            return 'i';
        case FieldType::Int32:
            return 'l';
        case FieldType::Double:
            return 'd';
        case FieldType::String:
            return 's';
        case FieldType::Flag:
            return 'b';
        case FieldType::Char:
            return 'c';
        case FieldType::Float:
            return 'f';
    }
    return ' ';
}

// A field number of an index description: the field's position, with this bit added when it sorts descending.
constexpr std::uint8_t kDescendingField = 0x80;

// Number 0x82 is field 2 in descending order, and 0x02 the same field ascending. The mask leaves
// seven bits, so an index can name positions up to 127 at most.
std::size_t FieldOf(std::uint8_t number) {
    return number & static_cast<std::uint8_t>(~kDescendingField);
}

// Relies on the FieldType values running without a gap from Int16 to Float; a type added outside
// that range would be refused when a table is loaded.
bool IsKnownType(std::uint16_t code) {
    return code >= static_cast<std::uint16_t>(FieldType::Int16) && code <= static_cast<std::uint16_t>(FieldType::Float);
}

}  // namespace

// A public operation of the table: its lock, and the counts read afresh.
class DBASE::Operation {
public:
    // The order matters: the lock comes first, since the counts may only be trusted while it is
    // held, and the descriptions are loaded only if the counts show a change. Loading them clears
    // buffer_ and current_, so a caller that depends on a current record has to test current_
    // again afterwards. Operations nest, as when DbNext calls DbFirst or DbAppend calls DbAdd.
    Operation(DBASE& table, LockKind kind) : scope_(table, kind) {
        ok_ = scope_ && !table.bad_ && table.ReadCounts() && (table.SameDescriptions() || table.LoadDescriptions());
    }
    explicit operator bool() const { return ok_; }

private:
    Scope scope_;
    bool ok_ = false;
};

// Creating writes a header of zero counts and then makes the directory, which has to come out as
// tag 0 because the rest of the code addresses it by that number. Opening loads the descriptions
// through an Operation and then checks that the directory tag has that number. On failure the
// object still exists but is bad, so callers test isBad.
DBASE::DBASE(std::string_view name, OpenMode mode, const platform::Path& directory)
    : TBtree(name, mode, directory, ".vdf") {
    if (TBtree::isBad()) {
        bad_ = true;
        return;
    }
    dataPath_ = Store().GetDataPath();
    if (mode == OpenMode::Create) {
        Scope scope(*this, LockKind::Exclusive);
        counts_ = {};
        if (!scope || !WriteCounts() || CreateNdx(kDirectoryTag, true, kDirectoryKeyLength) != kDirectory)
            MarkBad("it could not be made");
        return;
    }
    Operation operation(*this, LockKind::Shared);
    if (!operation) {
        MarkBad("it could not be read");
        return;
    }
    if (OpenNdx(kDirectoryTag) != kDirectory) MarkBad("its index has no record directory");
}

DBASE::~DBASE() = default;

// Only the first reason is logged, since later failures mostly follow from it. Nothing here clears
// bad_ again, and dropping current_ keeps DbUpdate and DbDelete from acting on a record.
void DBASE::MarkBad(std::string_view what) {
    if (!bad_) platform::LogMessage(platform::Show::No, "The table %s is unusable: %s.", dataPath_.string(), what);
    bad_ = true;
    current_ = -1;
}

bool DBASE::isBad() const {
    return bad_ || TBtree::isBad();
}

const platform::Path& DBASE::GetDataPath() const {
    return dataPath_;
}

// Reads the header afresh, as another process may have changed it since the last operation. A slot
// takes at least its five-byte head, so a file of 1000 bytes cannot hold more than 200 fields or
// records; larger counts mean damage and are refused before a loop or an allocation depends on
// them.
bool DBASE::ReadCounts() {
    std::array<std::byte, kHeaderSize> header{};
    const auto read = Store().ReadData(0, header);
    if (!read || *read != kHeaderSize) {
        MarkBad("its header is short");
        return false;
    }
    if (platform::Load<std::uint16_t>(header, kMagicOffset) != kTableMagic) {
        MarkBad("it is not a table");
        return false;
    }
    counts_ = {platform::Load<std::uint32_t>(header, kIndexCountOffset),
               platform::Load<std::uint32_t>(header, kFieldCountOffset),
               platform::Load<std::uint16_t>(header, kRecordSizeOffset),
               platform::Load<std::uint32_t>(header, kRecordCountOffset)};
    const auto slots = static_cast<std::uint64_t>(Store().DataSize()) / kSlotHead;
    if (counts_.indexes > kMaxFieldIndexes || counts_.fields > slots || counts_.records > slots ||
        counts_.recordSize > kMaxRecordSize) {
        MarkBad("its header holds impossible counts");
        return false;
    }
    return true;
}

// The record count is left out on purpose: records come and go without a reload, which would clear
// the buffer. Comparing the counts is enough because descriptions are only added here, not removed
// or rewritten.
bool DBASE::SameDescriptions() const {
    return counts_.indexes == loaded_.indexes && counts_.fields == loaded_.fields &&
           counts_.recordSize == loaded_.recordSize;
}

// Writes the whole header from counts_, so counts_ has to be complete before the call. The two
// description sizes are written as constants and are not checked by ReadCounts.
bool DBASE::WriteCounts() {
    std::array<std::byte, kHeaderSize> header{};
    platform::Store<std::uint16_t>(header, kMagicOffset, kTableMagic);
    platform::Store<std::uint16_t>(header, kIndexSizeOffset, kIndexInfoSize);
    platform::Store<std::uint32_t>(header, kIndexCountOffset, counts_.indexes);
    platform::Store<std::uint16_t>(header, kFieldSizeOffset, kFieldInfoSize);
    platform::Store<std::uint32_t>(header, kFieldCountOffset, counts_.fields);
    platform::Store<std::uint16_t>(header, kRecordSizeOffset, counts_.recordSize);
    platform::Store<std::uint32_t>(header, kRecordCountOffset, counts_.records);
    if (!Store().WriteData(0, header)) {
        MarkBad("its header could not be written");
        return false;
    }
    return true;
}

// Returns head and record together; size is the length of the record alone. An offset inside the
// header or a slot that runs past the end of the file makes the table bad, because offsets come
// from the trees and must lead to whole slots.
std::optional<std::vector<std::byte>> DBASE::ReadSlot(std::int64_t offset, std::size_t size) {
    std::vector<std::byte> slot(kSlotHead + size);
    if (offset < static_cast<std::int64_t>(kHeaderSize)) {
        MarkBad(fmt::format("its directory leads to offset {}", offset));
        return std::nullopt;
    }
    const auto read = Store().ReadData(offset, slot);
    if (!read || *read != slot.size()) {
        MarkBad(fmt::format("the record at offset {} is cut short", offset));
        return std::nullopt;
    }
    return slot;
}

// Collects the offsets from the directory first, so that the data file can then be read in one
// piece. The walk stops at count or at the first key of another kind or state; too few records are
// caught at the end. The order of the result is that of the directory, and field and index numbers
// depend on it.
std::optional<std::vector<std::vector<std::byte>>> DBASE::ReadDescriptions(std::uint8_t kind, std::uint32_t count,
                                                                           std::size_t size) {
    std::vector<std::int64_t> offsets;
    auto offset = Locate(kDirectory, SlotKey(kind, true, 0, 0), false);
    while (offset && offsets.size() < count) {
        const auto parts = ReadSlotKey(CurrentKey(kDirectory));
        if (!parts || parts->kind != kind || !parts->live) break;
        offsets.push_back(*offset);
        offset = Next(kDirectory);
    }
    const SlotsNear near = ReadSlotsNear(offsets, size);
    std::vector<std::vector<std::byte>> records;
    for (const std::int64_t at : offsets) {
        auto slot = near.Slot(at, kSlotHead + size);
        if (!slot) slot = ReadSlot(at, size);
        if (!slot) return std::nullopt;
        if (platform::Load<std::uint8_t>(*slot, 0) != kind) {
            MarkBad(fmt::format("the description at offset {} is of another kind", at));
            return std::nullopt;
        }
        records.emplace_back(slot->begin() + kSlotHead, slot->end());
    }
    if (records.size() != count) {
        MarkBad("it holds fewer descriptions than its header counts");
        return std::nullopt;
    }
    return records;
}

// Gives nullopt unless the whole slot lies in the bytes read. The test against start comes first,
// so the difference is not negative when it is cast to an unsigned type.
std::optional<std::vector<std::byte>> DBASE::SlotsNear::Slot(std::int64_t offset, std::size_t slotSize) const {
    if (offset < start || static_cast<std::size_t>(offset - start) + slotSize > bytes.size()) return std::nullopt;
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(offset - start);
    return std::vector<std::byte>(from, from + static_cast<std::ptrdiff_t>(slotSize));
}

// A table's descriptions lie close together, as it was made: one read takes them all. Slots it does not hold are read
// one by one, which reports what is wrong with them.
DBASE::SlotsNear DBASE::ReadSlotsNear(std::span<const std::int64_t> offsets, std::size_t size) {
    // An empty result is not an error: ReadDescriptions then reads slot by slot. Three field
    // descriptions at 20, 63 and 106 take 43 bytes each, so end is 149 and one read of 129 bytes
    // covers them. Slots spread over more than kMostBytesNear are not read this way, which bounds
    // the buffer.
    SlotsNear near;
    if (offsets.empty()) return near;
    const auto [low, high] = std::ranges::minmax(offsets);
    const std::int64_t end = high + static_cast<std::int64_t>(kSlotHead + size);
    if (low < static_cast<std::int64_t>(kHeaderSize) || end - low > kMostBytesNear) return near;
    near.bytes.resize(static_cast<std::size_t>(end - low));
    // Cuts the buffer to what was really read, or to nothing after a failed read, so that Slot
    // does not hand out bytes that never came from the file.
    near.bytes.resize(Store().ReadData(low, near.bytes).value_or(0));
    near.start = low;
    return near;
}

// Builds everything in local variables and moves it into the members only at the end, so a failure
// leaves the old descriptions whole. Fields come before indexes because the field numbers of an
// index are checked against them.
bool DBASE::LoadDescriptions() {
    const auto fieldRecords = ReadDescriptions(kFieldKind, counts_.fields, kFieldInfoSize);
    if (!fieldRecords) return false;
    std::vector<FLDINFO> fields;
    std::vector<std::size_t> offsets;
    std::size_t size = 0;
    for (const auto& record : *fieldRecords) {
        const auto type = platform::Load<std::uint16_t>(record, kFieldTypeOffset);
        const auto width = platform::Load<std::uint16_t>(record, kFieldWidthOffset);
        if (!IsKnownType(type) || width == 0) {
            MarkBad("a field has an unknown type or no width");
            return false;
        }
        fields.push_back({platform::LoadText(record, 0, kFieldNameSize), static_cast<FieldType>(type), width});
        // A field starts where the widths before it end: widths 2, 4 and 8 give offsets 0, 2 and 6
        // and a record of 14 bytes.
        offsets.push_back(size);
        size += width;
    }
    if (size > kMaxRecordSize) {
        MarkBad("its records are longer than a slot");
        return false;
    }
    const auto indexRecords = ReadDescriptions(kIndexKind, counts_.indexes, kIndexInfoSize);
    if (!indexRecords) return false;
    std::vector<NDXINFO> indexes;
    for (const auto& record : *indexRecords) {
        NDXINFO index{platform::LoadText(record, 0, kIndexNameSize),
                      platform::Load<std::uint16_t>(record, kIndexUniqueOffset) != 0,
                      {}};
        for (std::size_t i = 0; i < kIndexFieldCount; ++i) {
            const auto number = platform::Load<std::uint8_t>(record, kIndexFieldsOffset + i);
            if (number == kEndOfFields) break;
            if (FieldOf(number) >= fields.size()) {
                MarkBad("an index names a field that does not exist");
                return false;
            }
            index.fields.push_back(number);
        }
        indexes.push_back(std::move(index));
    }
    fields_ = std::move(fields);
    fieldOffsets_ = std::move(offsets);
    indexes_ = std::move(indexes);
    recordSize_ = size;
    // The old buffer was laid out for the former descriptions, so it is replaced by zeros and no
    // record is current. loaded_ then remembers which counts these descriptions belong to, for
    // SameDescriptions.
    buffer_.assign(recordSize_, std::byte{0});
    asRead_ = buffer_;
    current_ = -1;
    loaded_ = counts_;
    return true;
}

// Counts live records only, since DbDelete lowers the count; -1 means that the table could not be
// read. Record numbers may therefore be as high as this count or higher while free slots exist.
int DBASE::GetNumRecords() {
    Operation operation(*this, LockKind::Shared);
    return operation ? static_cast<int>(counts_.records) : -1;
}

// Landing on a key of another kind, or on a live one, means that there is no free slot. The
// directory's cursor is left where the search ended, so a walk in progress there loses its place.
std::optional<DBASE::SlotPlace> DBASE::FindFreeSlot(std::uint8_t kind) {
    const auto free = Locate(kDirectory, SlotKey(kind, false, 0, 0), false);
    const auto parts = free ? ReadSlotKey(CurrentKey(kDirectory)) : std::nullopt;
    if (!parts || parts->kind != kind || parts->live) return std::nullopt;
    return SlotPlace{parts->number, *free};
}

std::vector<std::byte> DBASE::SlotBytes(std::uint8_t kind, std::uint32_t number, ByteView record) {
    std::vector<std::byte> slot(kSlotHead);
    platform::Store<std::uint8_t>(slot, 0, kind);
    platform::Store<std::uint32_t>(slot, 1, number);
    slot.insert(slot.end(), record.begin(), record.end());
    return slot;
}

// Reuses a free slot with its old number and offset, or else appends one. The count serves as the
// new number only because no slot is free then: with five records, deleting number 2 leaves a
// count of 4, the next add takes 2 again, and the one after it takes 5.
std::optional<std::int32_t> DBASE::AllocateSlot(std::uint8_t kind, ByteView record) {
    std::uint32_t number = 0;
    std::int64_t offset = 0;
    if (const auto free = FindFreeSlot(kind)) {
        number = free->number;
        offset = free->offset;
        if (!Delete(kDirectory, SlotKey(kind, false, number), free->offset)) return std::nullopt;
    } else {
        offset = Store().DataSize();
        std::uint32_t& count = kind == kDataKind    ? counts_.records
                               : kind == kFieldKind ? counts_.fields
                                                    : counts_.indexes;
        number = count;
    }
    // Trees hold offsets as signed 32-bit values, so a slot may not start beyond INT32_MAX.
    if (offset < static_cast<std::int64_t>(kHeaderSize) || offset > INT32_MAX) {
        MarkBad("its data file is too large");
        return std::nullopt;
    }
    if (!Insert(kDirectory, SlotKey(kind, true, number), static_cast<std::int32_t>(offset))) {
        MarkBad(fmt::format("record {} is in its directory twice", number));
        return std::nullopt;
    }
    if (!Store().WriteData(offset, SlotBytes(kind, number, record))) {
        MarkBad("a record could not be written");
        return std::nullopt;
    }
    std::uint32_t& count = kind == kDataKind ? counts_.records : kind == kFieldKind ? counts_.fields : counts_.indexes;
    ++count;
    if (!WriteCounts()) return std::nullopt;
    if (kind == kDataKind) current_ = static_cast<std::int32_t>(number);
    return static_cast<std::int32_t>(offset);
}

// Turns the live key into a free one with the same offset, which is how FindFreeSlot finds the
// slot later. The head stays and the record is zeroed. It clears recordSize_ bytes and lowers the
// record count, so it fits kDataKind only.
bool DBASE::FreeSlot(std::uint8_t kind, std::uint32_t number) {
    const auto offset = Locate(kDirectory, SlotKey(kind, true, number), true);
    if (!offset) return false;
    if (!Delete(kDirectory, SlotKey(kind, true, number), *offset) ||
        !Insert(kDirectory, SlotKey(kind, false, number), *offset))
        return false;
    std::vector<std::byte> slot(kSlotHead + recordSize_);
    platform::Store<std::uint8_t>(slot, 0, kind);
    platform::Store<std::uint32_t>(slot, 1, number);
    if (!Store().WriteData(*offset, slot)) {
        MarkBad("a record could not be cleared");
        return false;
    }
    --counts_.records;
    return WriteCounts();
}

// Returns 1 when the fields were made, 0 when they were refused or could not be stored, and -1
// when the table cannot be written or locked. The list ends at the first empty name or at the end
// of the span. The first loop checks it all before the second one writes. A table that already has
// fields is refused.
int DBASE::MakeRecord(std::span<const FLDINFO> fields) {
    if (isBad() || GetMode() == OpenMode::Read) return -1;
    Operation operation(*this, LockKind::Exclusive);
    if (!operation) return -1;
    if (!fields_.empty()) return 0;
    std::size_t size = 0;
    for (const FLDINFO& field : fields) {
        if (field.name.empty()) break;
        if (field.width == 0 || field.name.size() >= kFieldNameSize) return 0;
        size += field.width;
    }
    if (size == 0 || size > kMaxRecordSize) return 0;
    for (const FLDINFO& field : fields) {
        if (field.name.empty()) break;
        std::array<std::byte, kFieldInfoSize> record{};
        platform::StoreText(record, 0, kFieldNameSize, field.name);
        platform::Store<std::uint16_t>(record, kFieldTypeOffset, static_cast<std::uint16_t>(field.type));
        platform::Store<std::uint16_t>(record, kFieldWidthOffset, field.width);
        if (!AllocateSlot(kFieldKind, record)) return 0;
    }
    // AllocateSlot has already written the field count; the record size has to be in counts_
    // before LoadDescriptions, which copies counts_ to loaded_.
    counts_.recordSize = static_cast<std::uint16_t>(size);
    if (!WriteCounts()) return 0;
    return LoadDescriptions() ? 1 : 0;
}

// Describes a new index, makes its tree and fills it from the records already there. The results
// 1, 0 and -1 are used as in MakeRecord.
int DBASE::MakeIndex(const NDXINFO& index) {
    if (isBad() || GetMode() == OpenMode::Read) return -1;
    Operation operation(*this, LockKind::Exclusive);
    if (!operation) return -1;
    if (fields_.empty() || indexes_.size() >= kMaxFieldIndexes || index.fields.empty() ||
        index.fields.size() > kIndexFieldCount || index.tag.empty() || index.tag.size() > 32)
        return 0;
    // One byte, plus the width and one more byte for a field: widths 4 and 10 give 1 + 5 + 11 =
    // 17. Longer keys are cut to kMaxKeyLength.
    std::size_t keyLength = 1;
    for (const std::uint8_t number : index.fields) {
        // A number of 0xFF would be read back as the end of the list, so it is refused even if its
        // field exists.
        if (number == kEndOfFields || FieldOf(number) >= fields_.size()) return 0;
        keyLength += fields_[FieldOf(number)].width + 1U;
    }
    keyLength = std::min(keyLength, kMaxKeyLength);
    std::array<std::byte, kIndexInfoSize> record{};
    platform::StoreText(record, 0, kIndexNameSize, index.tag);
    platform::Store<std::uint16_t>(record, kIndexUniqueOffset, index.unique ? 1 : 0);
    for (std::size_t i = 0; i < kIndexFieldCount; ++i) {
        platform::Store<std::uint8_t>(record, kIndexFieldsOffset + i,
                                      i < index.fields.size() ? index.fields[i] : kEndOfFields);
    }
    // The tree's tag number has to be one more than the position of its description, because
    // KeyOfRecord looks up indexes_ with tag - 1.
    const auto tag = static_cast<int>(indexes_.size()) + 1;
    if (OpenNdx(index.tag) >= 0 || !AllocateSlot(kIndexKind, record) ||
        CreateNdx(index.tag, index.unique, static_cast<int>(keyLength)) != tag || !LoadDescriptions())
        return 0;
    // ReadRecordAt puts the record into buffer_, from which KeyOfRecord builds the key, so the two
    // have to run in this order and after LoadDescriptions. The walk uses the directory's cursor
    // while the inserts go to the new tag.
    for (auto offset = Locate(kDirectory, SlotKey(kDataKind, true, 0, 0), false); offset; offset = Next(kDirectory)) {
        if (!IsLiveDataKey(kDirectory)) break;
        if (!ReadRecordAt(*offset) || !Insert(tag, KeyOfRecord(tag), *offset)) return 0;
    }
    // buffer_ now holds whichever record the walk read last, which the caller did not ask for, so
    // it must not count as current.
    current_ = -1;
    return 1;
}

// Refuses the directory and tags without a description. The cursor is put at the first key, and
// the result of that is ignored, as an index without records is valid.
int DBASE::OpenIndex(std::string_view tag) {
    const int number = OpenNdx(tag);
    if (number <= kDirectory || !IsFieldIndex(number)) return -1;
    (void)First(number);
    return number;
}

bool DBASE::IsFieldIndex(int tag) const {
    return tag > kDirectory && static_cast<std::size_t>(tag) <= indexes_.size() && IsTag(tag);
}

// Keys of a field index pass, since DbDelete takes a record's keys out of those trees. The
// directory also holds descriptions and free slots, and a walk over records has to end when it
// meets one.
bool DBASE::IsLiveDataKey(int tag) const {
    const auto parts = ReadSlotKey(CurrentKey(tag));
    return tag != kDirectory || (parts && parts->kind == kDataKind && parts->live);
}

// Makes the record at this offset the current one. asRead_ has to be set together with buffer_:
// DbUpdate and DbDelete build the stored keys from it after the caller has changed buffer_.
bool DBASE::ReadRecordAt(std::int32_t offset) {
    auto slot = ReadSlot(offset, recordSize_);
    if (!slot) return false;
    if (platform::Load<std::uint8_t>(*slot, 0) != kDataKind) {
        MarkBad(fmt::format("an index leads to offset {}, which holds no record", offset));
        return false;
    }
    current_ = static_cast<std::int32_t>(platform::Load<std::uint32_t>(*slot, 1));
    std::copy(slot->begin() + kSlotHead, slot->end(), buffer_.begin());
    asRead_ = buffer_;
    return true;
}

// Running out of records sets atEnd_ and leaves buffer_ and current_ at the last record read. A
// record that cannot be read also gives false, but with atEnd_ false, so a caller can tell the two
// apart.
bool DBASE::WalkResult(std::optional<std::int32_t> offset, int tag) {
    if (!offset || *offset < 2 || !IsLiveDataKey(tag)) {
        atEnd_ = true;
        return false;
    }
    atEnd_ = false;
    return ReadRecordAt(*offset);
}

bool DBASE::DbFirst(int tag) {
    Operation operation(*this, LockKind::Shared);
    if (!operation || (tag != kDirectory && !IsFieldIndex(tag))) return false;
    // The directory's first key need not be a data record, so the walk starts with a search for
    // the first live one.
    return WalkResult(tag == kDirectory ? Locate(kDirectory, SlotKey(kDataKind, true, 0, 0), false) : First(tag), tag);
}

bool DBASE::DbNext(int tag) {
    Operation operation(*this, LockKind::Shared);
    if (!operation || (tag != kDirectory && !IsFieldIndex(tag))) return false;
    // A directory cursor that stands nowhere yet starts the walk at the first live record, not at
    // a description.
    if (tag == kDirectory && CursorOf(tag).index < 0) return DbFirst(tag);
    return WalkResult(Next(tag), tag);
}

bool DBASE::DbPrev(int tag) {
    Operation operation(*this, LockKind::Shared);
    if (!operation || (tag != kDirectory && !IsFieldIndex(tag))) return false;
    return WalkResult(Prev(tag), tag);
}

bool DBASE::DbLast(int tag) {
    Operation operation(*this, LockKind::Shared);
    if (!operation || (tag != kDirectory && !IsFieldIndex(tag))) return false;
    // Last serves the directory too, because live data keys have the highest kind and the live
    // bit. In a table without records it meets another kind of key, which WalkResult takes as the
    // end.
    return WalkResult(Last(tag), tag);
}

// Works on field indexes only and leaves atEnd_ alone. With exact false the record found may have
// another key than the one asked for, so the caller has to compare.
bool DBASE::DbSearch(int tag, KeyView key, bool exact) {
    Operation operation(*this, LockKind::Shared);
    if (!operation || !IsFieldIndex(tag)) return false;
    const auto offset = Locate(tag, key, exact);
    if (!offset || *offset < 2) return false;
    return ReadRecordAt(*offset);
}

// The number of a deleted record has only a free key, so the exact search for a live one fails and
// the former record stays current.
bool DBASE::DbLocateByRecordNumber(std::int32_t number) {
    Operation operation(*this, LockKind::Shared);
    if (!operation || number < 0) return false;
    const auto offset = Locate(kDirectory, SlotKey(kDataKind, true, static_cast<std::uint32_t>(number)), true);
    return WalkResult(offset, kDirectory);
}

bool DBASE::GetRawBuffer(platform::ByteSpan destination) const {
    if (buffer_.empty()) return false;
    std::copy_n(buffer_.begin(), std::min(destination.size(), buffer_.size()), destination.begin());
    return true;
}

// A source shorter than the record leaves the rest of buffer_ as it was: 10 bytes put into a
// record of 14 keep the last four. asRead_ is not changed, so DbUpdate still knows the old keys.
bool DBASE::PutRawBuffer(ByteView source) {
    if (buffer_.empty()) return false;
    std::copy_n(source.begin(), std::min(source.size(), buffer_.size()), buffer_.begin());
    return true;
}

// Builds the key from buffer_, not from the file, so callers first put the record they mean there.
// A tag without a description gives an empty key.
Key DBASE::KeyOfRecord(int tag) const {
    if (tag <= kDirectory || static_cast<std::size_t>(tag) > indexes_.size()) return {};
    const NDXINFO& index = indexes_[static_cast<std::size_t>(tag) - 1];
    std::string letters;
    std::vector<std::size_t> offsets;
    std::vector<std::size_t> widths;
    for (const std::uint8_t number : index.fields) {
        const std::size_t field = FieldOf(number);
        const char letter = KeyLetter(fields_[field].type);
        // A flag has no descending form.
        const bool descending = (number & kDescendingField) != 0 && letter != 'b';
        letters += descending ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter;
        offsets.push_back(fieldOffsets_[field]);
        widths.push_back(fields_[field].width);
    }
    return MakeKey(tag, KeyBuilder().Fields(letters, buffer_, offsets, widths));
}

// Adds buffer_ as a new record and makes it current. A key that a unique index refuses does not
// stop the loop: the record and its other keys stay, and false tells the caller that a key is
// missing.
bool DBASE::DbAdd() {
    if (isBad() || GetMode() == OpenMode::Read) return false;
    Operation operation(*this, LockKind::Exclusive);
    if (!operation || fields_.empty()) return false;
    const auto offset = AllocateSlot(kDataKind, buffer_);
    if (!offset) return false;
    bool allKeys = true;
    for (std::size_t tag = 1; tag <= indexes_.size(); ++tag) {
        const int number = static_cast<int>(tag);
        if (IsTag(number) && !Insert(number, KeyOfRecord(number), *offset)) allKeys = false;
    }
    asRead_ = buffer_;
    return allKeys && !isBad();
}

bool DBASE::DbAppend(ByteView records) {
    if (isBad() || GetMode() == OpenMode::Read) return false;
    Operation operation(*this, LockKind::Exclusive);
    // The test for fields comes first, because without them recordSize_ is 0 and the remainder
    // would divide by zero.
    if (!operation || fields_.empty() || records.size() % recordSize_ != 0) return false;
    const auto each = [&](const auto& add) {
        for (std::size_t at = 0; at < records.size(); at += recordSize_) {
            if (!add(records.subspan(at, recordSize_))) return false;
        }
        return true;
    };
    // A free slot is taken before the file grows: that is for DbAdd to do.
    if (FindFreeSlot(kDataKind)) return each([this](ByteView record) { return PutRawBuffer(record) && DbAdd(); });
    // The keys go in as DbAdd puts them, record after record, so that the trees split where its adds would split
    // them; the slots and the counts, which no key depends on, are written once at the end.
    const std::int64_t first = Store().DataSize();
    // Follows the place in the file that a slot will have before it is written. With records of 14
    // bytes and a file of 149, three records go to 149, 168 and 187, and offset ends at 206.
    std::int64_t offset = first;
    std::vector<std::byte> slots;
    slots.reserve(records.size() / recordSize_ * (kSlotHead + recordSize_));
    bool allKeys = true;
    const bool added = each([&](ByteView record) {
        const std::uint32_t number = counts_.records;
        if (offset < static_cast<std::int64_t>(kHeaderSize) || offset > INT32_MAX) {
            MarkBad("its data file is too large");
            return false;
        }
        if (!InsertKeepingCursor(kDirectory, SlotKey(kDataKind, true, number), static_cast<std::int32_t>(offset))) {
            MarkBad(fmt::format("record {} is in its directory twice", number));
            return false;
        }
        const auto slot = SlotBytes(kDataKind, number, record);
        slots.insert(slots.end(), slot.begin(), slot.end());
        ++counts_.records;
        current_ = static_cast<std::int32_t>(number);
        std::ranges::copy(record, buffer_.begin());
        for (std::size_t tag = 1; tag <= indexes_.size(); ++tag) {
            const int index = static_cast<int>(tag);
            if (IsTag(index) && !InsertKeepingCursor(index, KeyOfRecord(index), static_cast<std::int32_t>(offset)))
                allKeys = false;
        }
        offset += static_cast<std::int64_t>(slot.size());
        // As DbAdd would, the run stops at a record whose key a unique index refused; that record stays.
        return allKeys;
    });
    // This also runs when the loop stopped early, since the records taken before that already have
    // keys in the trees that lead to these offsets.
    if (!slots.empty() && !Store().WriteData(first, slots)) {
        MarkBad("a record could not be written");
        return false;
    }
    if (!slots.empty() && !WriteCounts()) return false;
    // The cursors stand on the last record's keys, where its DbAdd leaves them.
    if (current_ >= 0 && !slots.empty()) {
        // Goes back by one slot from the end: 206 - 19 = 187 in the case of three records of 14
        // bytes.
        const auto last = static_cast<std::int32_t>(offset - static_cast<std::int64_t>(kSlotHead + recordSize_));
        PlaceCursorOn(kDirectory, SlotKey(kDataKind, true, static_cast<std::uint32_t>(current_)), last);
        for (std::size_t tag = 1; tag <= indexes_.size(); ++tag) {
            const int index = static_cast<int>(tag);
            if (IsTag(index)) PlaceCursorOn(index, KeyOfRecord(index), last);
        }
    }
    asRead_ = buffer_;
    return added && !isBad();
}

bool DBASE::DbUpdate() {
    if (isBad() || GetMode() == OpenMode::Read || current_ < 0) return false;
    Operation operation(*this, LockKind::Exclusive);
    // Tested again because the Operation may have loaded new descriptions, which leaves no record
    // current.
    if (!operation || current_ < 0) return false;
    const auto number = static_cast<std::uint32_t>(current_);
    const auto offset = Locate(kDirectory, SlotKey(kDataKind, true, number), true);
    if (!offset) return false;
    // The keys that change, checked against the unique indexes before anything is written.
    const std::vector<std::byte> updated = buffer_;
    std::vector<std::tuple<int, Key, Key>> moves;
    for (std::size_t tag = 1; tag <= indexes_.size(); ++tag) {
        const int index = static_cast<int>(tag);
        if (!IsTag(index)) continue;
        // KeyOfRecord reads buffer_, so the stored record is swapped in for the old key and the
        // changed one put back for the new key. It has to be back before the return below, or the
        // caller's changes would be lost.
        buffer_ = asRead_;
        Key before = KeyOfRecord(index);
        buffer_ = updated;
        Key after = KeyOfRecord(index);
        if (before == after) continue;
        if (IsUnique(index)) {
            const auto holder = Locate(index, after, true);
            // The same key at this record's own offset is no conflict; only another record holding
            // it refuses the update.
            if (holder && *holder != *offset) return false;
        }
        moves.emplace_back(index, std::move(before), std::move(after));
    }
    std::vector<std::byte> slot(kSlotHead);
    platform::Store<std::uint8_t>(slot, 0, kDataKind);
    platform::Store<std::uint32_t>(slot, 1, number);
    slot.insert(slot.end(), buffer_.begin(), buffer_.end());
    if (!Store().WriteData(*offset, slot)) {
        MarkBad("a record could not be written");
        return false;
    }
    for (const auto& [index, before, after] : moves) {
        if (!Delete(index, before, *offset) || !Insert(index, after, *offset)) return false;
    }
    asRead_ = buffer_;
    return true;
}

bool DBASE::DbDelete() {
    if (isBad() || GetMode() == OpenMode::Read || current_ < 0) return false;
    Operation operation(*this, LockKind::Exclusive);
    if (!operation || current_ < 0) return false;
    const auto number = static_cast<std::uint32_t>(current_);
    // The offset is fetched before FreeSlot takes the live key away, because the deletions from
    // the field indexes need it.
    const auto offset = Locate(kDirectory, SlotKey(kDataKind, true, number), true);
    if (!offset || !FreeSlot(kDataKind, number)) return false;
    // The trees hold the keys of the stored record, so changes made to buffer_ since it was read
    // have to be dropped before the keys are built.
    buffer_ = asRead_;
    for (std::size_t tag = 1; tag <= indexes_.size(); ++tag) {
        const int index = static_cast<int>(tag);
        if (IsTag(index) && !Delete(index, KeyOfRecord(index), *offset)) return false;
    }
    std::ranges::fill(buffer_, std::byte{0});
    asRead_ = buffer_;
    current_ = -1;
    return true;
}

// Gives 0 for a field that does not exist, is too narrow or has another type, so 0 alone does not
// prove a stored zero. A flag is read as two bytes, and a Char is signed: byte 0xFF gives -1.
std::int32_t DBASE::GetInteger(int field) const {
    if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) return 0;
    const FLDINFO& info = fields_[static_cast<std::size_t>(field)];
    const ByteView value = ByteView(buffer_).subspan(fieldOffsets_[static_cast<std::size_t>(field)], info.width);
    switch (info.type) {
        case FieldType::Int16:
        case FieldType::Flag:
            return info.width >= 2 ? platform::Load<std::int16_t>(value, 0) : 0;
        case FieldType::Int32:
            return info.width >= 4 ? platform::Load<std::int32_t>(value, 0) : 0;
        case FieldType::Char:
            return platform::Load<std::int8_t>(value, 0);
        default:
            return 0;
    }
}

double DBASE::GetDouble(int field) const {
    if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) return 0;
    const FLDINFO& info = fields_[static_cast<std::size_t>(field)];
    const ByteView value = ByteView(buffer_).subspan(fieldOffsets_[static_cast<std::size_t>(field)], info.width);
    if (info.type == FieldType::Double && info.width >= 8) return platform::Load<double>(value, 0);
    if (info.type == FieldType::Float && info.width >= 4) return platform::Load<float>(value, 0);
    // Integer, flag and Char fields are converted, and text gives 0.
    return GetInteger(field);
}

std::string DBASE::GetText(int field) const {
    if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) return {};
    const FLDINFO& info = fields_[static_cast<std::size_t>(field)];
    if (info.type != FieldType::String) return {};
    return platform::LoadText(buffer_, fieldOffsets_[static_cast<std::size_t>(field)], info.width);
}

// Changes buffer_ only; DbAdd or DbUpdate stores it. A value that does not fit is refused and not
// cut, so 40000 for an Int16 field returns false and leaves the field as it was.
bool DBASE::SetInteger(int field, std::int32_t value) {
    if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) return false;
    const FLDINFO& info = fields_[static_cast<std::size_t>(field)];
    const platform::ByteSpan target =
        platform::ByteSpan(buffer_).subspan(fieldOffsets_[static_cast<std::size_t>(field)], info.width);
    switch (info.type) {
        case FieldType::Int16:
        case FieldType::Flag:
            if (info.width < 2 || value < INT16_MIN || value > INT16_MAX) return false;
            platform::Store<std::int16_t>(target, 0, static_cast<std::int16_t>(value));
            return true;
        case FieldType::Int32:
            if (info.width < 4) return false;
            platform::Store<std::int32_t>(target, 0, value);
            return true;
        case FieldType::Char:
            if (value < INT8_MIN || value > INT8_MAX) return false;
            platform::Store<std::int8_t>(target, 0, static_cast<std::int8_t>(value));
            return true;
        default:
            return false;
    }
}

// Unlike GetDouble it does not turn to the integer fields, which only SetInteger can change. A
// Float field keeps the value in single precision, so 0.1 reads back slightly different.
bool DBASE::SetDouble(int field, double value) {
    if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) return false;
    const FLDINFO& info = fields_[static_cast<std::size_t>(field)];
    const platform::ByteSpan target =
        platform::ByteSpan(buffer_).subspan(fieldOffsets_[static_cast<std::size_t>(field)], info.width);
    if (info.type == FieldType::Double && info.width >= 8) {
        platform::Store<double>(target, 0, value);
        return true;
    }
    if (info.type == FieldType::Float && info.width >= 4) {
        platform::Store<float>(target, 0, static_cast<float>(value));
        return true;
    }
    return false;
}

bool DBASE::SetText(int field, std::string_view text) {
    if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) return false;
    const FLDINFO& info = fields_[static_cast<std::size_t>(field)];
    // The text has to be shorter than the field: a width of 10 takes at most 9 bytes, and longer
    // text is refused, not cut.
    if (info.type != FieldType::String || text.size() >= info.width) return false;
    platform::StoreText(buffer_, fieldOffsets_[static_cast<std::size_t>(field)], info.width, text);
    return true;
}

}  // namespace tickvane::marketdb
