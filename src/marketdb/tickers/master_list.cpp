/*
 * Keeps the ticker records in one table and reaches them by symbol through its index. A look-up or
 * change starts with Seek, which leaves the table on the record found; the caller then reads,
 * replaces or deletes that current record. Changes hold an exclusive scope around both steps, so
 * no other program comes between the search and the write. A missing index marks the whole table
 * bad, which callers learn from isBad.
 */
#include "marketdb/tickers/master_list.h"

#include <array>

#include "platform/log.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

// The order and widths, 158 bytes in all, go with the bytes that ToRecord makes and FromRecord
// reads, since records are put into the table raw. The index names its field by position, so
// ticker has to stay first.
const std::array<FLDINFO, 13> kFields{{
    {"ticker", FieldType::String, 9},
    {"cusip", FieldType::String, 9},
    {"description", FieldType::String, 36},
    {"market", FieldType::String, 3},
    {"path", FieldType::String, 80},
    {"urc", FieldType::String, 7},
    {"class", FieldType::Int16, 2},
    {"active", FieldType::Flag, 2},
    {"options", FieldType::Flag, 2},
    {"netdrive", FieldType::Flag, 2},
    {"FirstDate", FieldType::Int16, 2},
    {"LastData", FieldType::Int16, 2},
    {"LastInterdayDate", FieldType::Int16, 2},
}};

}  // namespace

platform::Path MasterTableDirectory() {
    return platform::FirstLocalPath(platform::GetEquityPaths());
}

std::span<const FLDINFO> MasterList::FieldList() {
    return kFields;
}

MasterList::MasterList(OpenMode mode, std::string_view name, const std::optional<platform::Path>& directory)
    : table_(name, mode, directory.value_or(MasterTableDirectory())) {
    if (isBad()) return;
    // An existing table is only checked: opening the index marks the table bad if it is not there.
    if (mode != OpenMode::Create) {
        (void)TickerIndex();
        return;
    }
    // Each call gives 1 on success, and the index is not tried when the fields failed. The 0 is
    // the position of ticker in kFields.
    if (table_.MakeRecord(kFields) != 1 || table_.MakeIndex({std::string(kMasterTickerIndex), true, {0}}) != 1) {
        (void)table_.DeleteNdx(kMasterTickerIndex);
        table_.MarkBad("its fields and index could not be made");
    }
}

// A table that is bad already keeps its first reason; only a good one is marked here.
int MasterList::TickerIndex() {
    const int tag = table_.OpenIndex(kMasterTickerIndex);
    if (tag < 0 && !isBad()) table_.MarkBad("its index ticker is missing");
    return tag;
}

// False means either that no record has the symbol or that the index is missing; isBad tells the
// two apart.
bool MasterList::Seek(std::string_view symbol) {
    // The tag is looked up and searched under one lock, which a run of look-ups would otherwise take three times.
    const TBtree::Scope scope(table_, platform::LockKind::Shared);
    const int tag = table_.OpenNdx(kMasterTickerIndex);
    if (tag < 0) {
        if (!isBad()) table_.MarkBad("its index ticker is missing");
        return false;
    }
    // A longer symbol is cut, so it finds the record of its first kMaxSymbolLength characters.
    const std::string key(symbol.substr(0, kMaxSymbolLength));
    return table_.DbSearch(tag, table_.MakeKey(tag, KeyBuilder().String(key)), true);
}

std::optional<SymDesc> MasterList::FindTicker(std::string_view symbol) {
    if (!Seek(symbol)) return std::nullopt;
    return FromRecord(table_.Record());
}

// The record is left as it was when the symbol is not found.
bool MasterList::FindTicker(SymDesc& record) {
    auto found = FindTicker(record.ticker);
    if (!found) return false;
    record = *found;
    return true;
}

namespace {

// A record whose directory would be cut is refused rather than stored pointing elsewhere.
bool RefusesPath(const SymDesc& record) {
    if (PathFitsRecord(record)) return false;
    platform::LogMessage(platform::Show::No, "The directory %s of %s is too long for the master table.", record.path,
                         record.ticker);
    return true;
}

}  // namespace

bool MasterList::HoldsRecordOf(std::string_view symbol) {
    TBtree::Scope scope(table_, platform::LockKind::Shared);
    if (!scope) return false;
    constexpr int kRecordDirectory = 0;
    // Directory 0 steps through the records themselves, so the result does not depend on the
    // index, at the cost of reading up to the whole table.
    for (bool more = table_.DbFirst(kRecordDirectory); more; more = table_.DbNext(kRecordDirectory)) {
        if (platform::EqualsIgnoringCase(FromRecord(table_.Record()).ticker, symbol)) return true;
    }
    return false;
}

// The search runs inside the exclusive scope: with a lock taken only for the write, two programs
// could both find the symbol free and both add it.
bool MasterList::AddTicker(const SymDesc& record) {
    if (RefusesPath(record)) return false;
    TBtree::Scope scope(table_, platform::LockKind::Exclusive);
    if (!scope || table_.GetMode() == OpenMode::Read || Seek(record.ticker)) return false;
    const SymDescRecord bytes = ToRecord(record);
    return table_.PutRawBuffer(bytes) && table_.DbAdd();
}

// Replaces the whole record, not single fields, so a caller that changes one field should start
// from what FindTicker gave.
bool MasterList::UpdateTicker(const SymDesc& record) {
    if (RefusesPath(record)) return false;
    TBtree::Scope scope(table_, platform::LockKind::Exclusive);
    if (!scope || !Seek(record.ticker)) return false;
    const SymDescRecord bytes = ToRecord(record);
    return table_.PutRawBuffer(bytes) && table_.DbUpdate();
}

bool MasterList::DeleteTicker(std::string_view symbol) {
    TBtree::Scope scope(table_, platform::LockKind::Exclusive);
    return scope && Seek(symbol) && table_.DbDelete();
}

// The shared scope lasts for the whole walk, so the list shows one state of the table. An empty
// list can also mean a failure, and a wrong key gives no records rather than those read so far.
std::vector<SymDesc> MasterList::AllTickers() {
    std::vector<SymDesc> all;
    TBtree::Scope scope(table_, platform::LockKind::Shared);
    const int tag = TickerIndex();
    if (!scope || tag < 0) return all;
    for (bool more = table_.DbFirst(tag); more; more = table_.DbNext(tag)) {
        // Each key is its record's: one that is not would hide that record from every lookup by symbol.
        if (table_.CurrentKey(tag) != table_.KeyOfRecord(tag)) {
            table_.MarkBad("its index ticker holds a key that is not its record's");
            return {};
        }
        all.push_back(FromRecord(table_.Record()));
    }
    return all;
}

}  // namespace tickvane::marketdb
