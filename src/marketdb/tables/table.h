#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/tables/btree.h"
#include "platform/bytes.h"

// A table: fixed-length records in a data file (.vdf) that describes its own fields and indexes, with the record
// directory (tag 0) and up to four field indexes (tags 1..4) in the index file of the same name (.ndx). Each
// operation is atomic, as those of TBtree, across both files.
namespace tickvane::marketdb {

enum class FieldType : std::uint16_t { Int16 = 1, Int32 = 2, Double = 3, String = 4, Flag = 5, Char = 6, Float = 7 };

// A field description. Names have at most 33 characters; a string field holds its text and a zero byte.
struct FLDINFO {
    std::string name;
    FieldType type = FieldType::String;
    std::uint16_t width = 0;
};

// An index description: its tag, and the positions of its fields in the field list (at most six); a position with
// 0x80 added sorts that field descending.
struct NDXINFO {
    std::string tag;
    bool unique = false;
    std::vector<std::uint8_t> fields;
};

// Longest record that a slot holds.
inline constexpr std::size_t kMaxRecordSize = 507;

class DBASE : public TBtree {
public:
    // `name` gets the extension .vdf when it has none. Create replaces an existing table. Test isBad afterwards.
    DBASE(std::string_view name, OpenMode mode, const platform::Path& directory = {});
    ~DBASE() override;

    [[nodiscard]] bool isBad() const;
    [[nodiscard]] const platform::Path& GetDataPath() const;

    // Live data records, -1 when bad.
    [[nodiscard]] int GetNumRecords();

    // Defines the fields of a new table: 1 when done, 0 when it has fields already or the list is not valid (no
    // fields, a record over kMaxRecordSize, a zero width), -1 when bad or read-only.
    [[nodiscard]] int MakeRecord(std::span<const FLDINFO> fields);
    // Adds an index and fills it from the stored records: 1 when done, 0 when refused, -1 when bad or read-only.
    [[nodiscard]] int MakeIndex(const NDXINFO& index);

    [[nodiscard]] const std::vector<FLDINFO>& GetFields() const { return fields_; }
    [[nodiscard]] const std::vector<NDXINFO>& GetIndexes() const { return indexes_; }
    [[nodiscard]] std::size_t GetRecordSize() const { return recordSize_; }

    // The tag of a field index (1..4), or -1.
    [[nodiscard]] int OpenIndex(std::string_view tag);
    int CloseIndex(int /*tag*/) { return 1; }

    // Walks the records: tag 0 in the order of the record directory, else in the index's key order. True when a
    // record was read into the buffer; at either end false, with DbEOF set.
    [[nodiscard]] bool DbFirst(int tag);
    [[nodiscard]] bool DbNext(int tag);
    [[nodiscard]] bool DbPrev(int tag);
    [[nodiscard]] bool DbLast(int tag);
    [[nodiscard]] bool DbEOF() const { return atEnd_; }

    // A field index only. The key comes from MakeKey on this table; not exact finds the first key that begins with
    // it. When nothing is found, CurrentKey(tag) is the next greater key.
    [[nodiscard]] bool DbSearch(int tag, KeyView key, bool exact);

    // Makes a data record current, and positions tag 0 there so that a walk goes on from it.
    [[nodiscard]] bool DbLocateByRecordNumber(std::int32_t number);

    // -1 when there is none.
    [[nodiscard]] std::int32_t DbGetRecordNumber() const { return current_; }

    // The record buffer, as last read or put.
    [[nodiscard]] platform::ByteView Record() const { return buffer_; }
    // Copies at most the record's size; false when the table has no fields.
    [[nodiscard]] bool GetRawBuffer(platform::ByteSpan destination) const;
    [[nodiscard]] bool PutRawBuffer(platform::ByteView source);

    // Stores the buffer as a new record and adds its keys. False in read mode, on failure, or when a unique index
    // refused its key; the record then stays stored, with the keys of the other indexes.
    [[nodiscard]] bool DbAdd();
    // Adds records, GetRecordSize() bytes each and back to back, in one operation, leaving both files byte for byte
    // as one DbAdd for each would. Where a DbAdd would be false the run stops, with that record stored as DbAdd
    // leaves it, and is false; a size that is not a whole number of records is refused and changes nothing. The
    // buffer, the current record and the cursors end as the last DbAdd leaves them.
    [[nodiscard]] bool DbAppend(platform::ByteView records);
    // Rewrites the current record from the buffer and moves the keys that changed. False, and nothing changed, when
    // a unique index holds a changed key for another record already.
    [[nodiscard]] bool DbUpdate();
    // Deletes the current record and its keys; the buffer must still hold it as read.
    [[nodiscard]] bool DbDelete();

    // The buffer's fields by number. Reading a field of another type gives 0 or an empty text.
    [[nodiscard]] std::int32_t GetInteger(int field) const;
    [[nodiscard]] double GetDouble(int field) const;
    [[nodiscard]] std::string GetText(int field) const;
    // False when the field has another type or the text does not fit (the width keeps a zero byte).
    [[nodiscard]] bool SetInteger(int field, std::int32_t value);
    [[nodiscard]] bool SetDouble(int field, double value);
    [[nodiscard]] bool SetText(int field, std::string_view text);

    // The key that index `tag` holds for the record in the buffer.
    [[nodiscard]] Key KeyOfRecord(int tag) const;

protected:
    // Logs the damage or failure once, naming the table, and makes it bad.
    void MarkBad(std::string_view what);

private:
    struct Counts {
        std::uint32_t indexes = 0;
        std::uint32_t fields = 0;
        std::uint16_t recordSize = 0;
        std::uint32_t records = 0;
    };

    // Each public operation runs in a scope, which reads the counts afresh (and the descriptions when they changed).
    class Operation;

    [[nodiscard]] bool ReadCounts();
    [[nodiscard]] bool SameDescriptions() const;
    [[nodiscard]] bool WriteCounts();
    [[nodiscard]] bool LoadDescriptions();
    [[nodiscard]] std::optional<std::vector<std::vector<std::byte>>> ReadDescriptions(std::uint8_t kind,
                                                                                      std::uint32_t count,
                                                                                      std::size_t size);
    [[nodiscard]] std::optional<std::vector<std::byte>> ReadSlot(std::int64_t offset, std::size_t size);
    // Bytes of the data file read at once, from `start` on.
    struct SlotsNear {
        std::int64_t start = 0;
        std::vector<std::byte> bytes;
        // The slot at `offset`, if these bytes hold all of it.
        [[nodiscard]] std::optional<std::vector<std::byte>> Slot(std::int64_t offset, std::size_t slotSize) const;
    };
    static constexpr std::int64_t kMostBytesNear = 64 * 1024;
    [[nodiscard]] SlotsNear ReadSlotsNear(std::span<const std::int64_t> offsets, std::size_t size);
    [[nodiscard]] bool ReadRecordAt(std::int32_t offset);
    struct SlotPlace {
        std::uint32_t number = 0;
        std::int32_t offset = 0;
    };
    [[nodiscard]] std::optional<SlotPlace> FindFreeSlot(std::uint8_t kind);
    [[nodiscard]] static std::vector<std::byte> SlotBytes(std::uint8_t kind, std::uint32_t number,
                                                          platform::ByteView record);
    [[nodiscard]] std::optional<std::int32_t> AllocateSlot(std::uint8_t kind, platform::ByteView record);
    [[nodiscard]] bool FreeSlot(std::uint8_t kind, std::uint32_t number);
    [[nodiscard]] bool IsLiveDataKey(int tag) const;
    [[nodiscard]] bool WalkResult(std::optional<std::int32_t> offset, int tag);
    [[nodiscard]] bool IsFieldIndex(int tag) const;

    platform::Path dataPath_;
    bool bad_ = false;
    bool atEnd_ = false;
    std::int32_t current_ = -1;
    Counts counts_;
    Counts loaded_;
    std::vector<FLDINFO> fields_;
    std::vector<NDXINFO> indexes_;
    std::vector<std::size_t> fieldOffsets_;
    std::size_t recordSize_ = 0;
    std::vector<std::byte> buffer_;
    std::vector<std::byte> asRead_;
};

}  // namespace tickvane::marketdb
