#include "marketdb/tickers/master_list.h"

#include <array>

#include "platform/log.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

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
    : DBASE(name, mode, directory.value_or(MasterTableDirectory())) {
    if (isBad()) return;
    if (mode != OpenMode::Create) {
        (void)TickerIndex();
        return;
    }
    if (MakeRecord(kFields) != 1 || MakeIndex({std::string(kMasterTickerIndex), true, {0}}) != 1) {
        (void)DeleteNdx(kMasterTickerIndex);
        MarkBad("its fields and index could not be made");
    }
}

int MasterList::TickerIndex() {
    const int tag = OpenIndex(kMasterTickerIndex);
    if (tag < 0 && !isBad()) MarkBad("its index ticker is missing");
    return tag;
}

bool MasterList::Seek(std::string_view symbol) {
    const int tag = TickerIndex();
    if (tag < 0) return false;
    const std::string key(symbol.substr(0, kMaxSymbolLength));
    return DbSearch(tag, MakeKey(tag, KeyBuilder().String(key)), true);
}

std::optional<SymDesc> MasterList::FindTicker(std::string_view symbol) {
    if (!Seek(symbol)) return std::nullopt;
    return FromRecord(Record());
}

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
    Scope scope(*this, platform::LockKind::Shared);
    if (!scope) return false;
    constexpr int kRecordDirectory = 0;
    for (bool more = DbFirst(kRecordDirectory); more; more = DbNext(kRecordDirectory)) {
        if (platform::EqualsIgnoringCase(FromRecord(Record()).ticker, symbol)) return true;
    }
    return false;
}

bool MasterList::AddTicker(const SymDesc& record) {
    if (RefusesPath(record)) return false;
    Scope scope(*this, platform::LockKind::Exclusive);
    if (!scope || GetMode() == OpenMode::Read || Seek(record.ticker)) return false;
    const SymDescRecord bytes = ToRecord(record);
    return PutRawBuffer(bytes) && DbAdd();
}

bool MasterList::UpdateTicker(const SymDesc& record) {
    if (RefusesPath(record)) return false;
    Scope scope(*this, platform::LockKind::Exclusive);
    if (!scope || !Seek(record.ticker)) return false;
    const SymDescRecord bytes = ToRecord(record);
    return PutRawBuffer(bytes) && DbUpdate();
}

bool MasterList::DeleteTicker(std::string_view symbol) {
    Scope scope(*this, platform::LockKind::Exclusive);
    return scope && Seek(symbol) && DbDelete();
}

std::vector<SymDesc> MasterList::AllTickers() {
    std::vector<SymDesc> all;
    Scope scope(*this, platform::LockKind::Shared);
    const int tag = TickerIndex();
    if (!scope || tag < 0) return all;
    for (bool more = DbFirst(tag); more; more = DbNext(tag)) {
        // Each key is its record's: one that is not would hide that record from every lookup by symbol.
        if (CurrentKey(tag) != KeyOfRecord(tag)) {
            MarkBad("its index ticker holds a key that is not its record's");
            return {};
        }
        all.push_back(FromRecord(Record()));
    }
    return all;
}

}  // namespace tickvane::marketdb
