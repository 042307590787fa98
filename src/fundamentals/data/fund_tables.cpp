/*
 * Finds the fundamental tables on disk and stores, looks up and removes their records by key.
 * Values are keyed by ticker, source and field, criteria by field and source, and both tables
 * replace a record whose key is already stored. Each write takes an exclusive lock, searches for
 * the key, which places the cursor, and then updates or adds. Walks over a ticker rely on the
 * index being sorted by ticker first.
 */
#include "fundamentals/data/fund_tables.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <system_error>
#include <tuple>

#include "marketdb/tables/key.h"
#include "marketdb/tables/table_swap.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace tickvane::fundamentals {
namespace {

using marketdb::FieldType;
using marketdb::FLDINFO;
using marketdb::KeyBuilder;

constexpr std::string_view kFundIndex = "fundkey";
constexpr std::string_view kCritIndex = "critkey";

// The widths add up to the 24 bytes of kFundDescSize and the order is that of the offsets in
// fund_records.cpp. Records are written as raw bytes, so this list and ToRecord have to change
// together.
const std::array<FLDINFO, 6> kFundFields{{
    {"ticker", FieldType::String, 9},
    {"source", FieldType::Char, 1},
    {"field", FieldType::Int16, 2},
    {"date", FieldType::Int16, 2},
    {"value", FieldType::Double, 8},
    {"rank", FieldType::Int16, 2},
}};

// The same holds here for the 37 bytes of kCritDescSize. The index names its key fields by their
// position in this list, so moving an entry also changes the keys.
const std::array<FLDINFO, 12> kCritFields{{
    {"field", FieldType::Int16, 2},
    {"source", FieldType::Char, 1},
    {"rank", FieldType::Int16, 2},
    {"order", FieldType::Char, 1},
    {"ranksource", FieldType::Char, 1},
    {"weight", FieldType::Double, 8},
    {"lowerflag", FieldType::Int16, 2},
    {"lower", FieldType::Double, 8},
    {"lowersign", FieldType::Char, 1},
    {"upperflag", FieldType::Int16, 2},
    {"upper", FieldType::Double, 8},
    {"uppersign", FieldType::Char, 1},
}};

// A name with a slash of either kind is taken as a path and used as given; a bare name is
// lower-cased and looked for in the fundamentals directory.
bool IsPath(std::string_view name) {
    return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos;
}

platform::Path TableDirectory(std::string_view name) {
    return IsPath(name) ? platform::Path() : FundamentalsDirectory();
}

std::string TableName(std::string_view name) {
    return IsPath(name) ? std::string(name) : platform::ToLower(name);
}

}  // namespace

platform::Path FundamentalsDirectory() {
    return platform::FirstLocalPath(platform::GetEquityPaths());
}

platform::Path FundamentalTablePath(std::string_view name) {
    platform::Path path =
        IsPath(name) ? platform::Path(std::string(name)) : FundamentalsDirectory() / platform::ToLower(name);
    if (!path.has_extension()) path += ".vdf";
    return path;
}

bool FundamentalFilesExist(std::string_view name) {
    std::error_code error;
    // With the error code overload a path that cannot be examined counts as missing instead of
    // throwing. The index file is not looked at.
    return std::filesystem::exists(FundamentalTablePath(name), error);
}

bool DeleteDbaseFiles(std::string_view name) {
    const auto pair = marketdb::TablePair::OfData(FundamentalTablePath(name));
    std::error_code error;
    std::filesystem::remove(pair.data, error);
    std::filesystem::remove(pair.index, error);
    // The outcome is judged by what is left on disk, so files that were never there count as
    // deleted, and a failed removal shows as a file that still exists.
    return !std::filesystem::exists(pair.data, error) && !std::filesystem::exists(pair.index, error);
}

FundData::FundData(platform::OpenMode mode, std::string_view name)
    : DBASE(TableName(name), mode, TableDirectory(name)) {
    // Fields and index are made just for a new table; in the other modes the constructor leaves
    // the table as it was opened.
    if (mode != platform::OpenMode::Create || isBad()) return;
    if (MakeRecord(kFundFields) != 1 || MakeIndex({std::string(kFundIndex), true, {0, 1, 2}}) != 1) {
        MarkBad("its fields and index could not be made");
    }
}

int FundData::IndexTag() {
    // A search sets the cursor itself, so the index is opened, and walked to its start, only once.
    if (tag_ < 0) tag_ = OpenIndex(kFundIndex);
    return tag_;
}

bool FundData::Seek(std::string_view ticker, char source, std::int16_t field) {
    const int tag = IndexTag();
    if (tag < 0) return false;
    // The ticker is cut to the 8 characters that a record can hold. The key parts below follow the
    // order of the index fields: ticker, source, field.
    const std::string key(ticker.substr(0, kFundTickerWidth - 1));
    return DbSearch(tag, MakeKey(tag, KeyBuilder().String(key).Char(source).Int16(field)), true);
}

bool FundData::AddFundamentals(const FundDesc& desc) {
    if (desc.field == kNoField || desc.ticker.empty() || desc.ticker.size() >= kFundTickerWidth) return false;
    Scope scope(*this, platform::LockKind::Exclusive);
    if (!scope || GetMode() == platform::OpenMode::Read) return false;
    const auto bytes = ToRecord(desc);
    // The buffer is filled after the search, because a search that succeeds makes the found record
    // the current one. DbUpdate then overwrites that record.
    if (Seek(desc.ticker, desc.source, desc.field)) return PutRawBuffer(bytes) && DbUpdate();
    return PutRawBuffer(bytes) && DbAdd();
}

bool FundData::AddFundamentals(std::span<const FundDesc> descs) {
    Scope scope(*this, platform::LockKind::Exclusive);
    if (!scope || GetMode() == platform::OpenMode::Read) return false;
    // A run is a plain sequence of 24-byte records, so it fits only a table with records of that
    // size. Otherwise the values are added singly, up to the first that fails.
    if (GetRecordSize() != kFundDescSize) {
        return std::ranges::all_of(descs, [this](const FundDesc& desc) { return AddFundamentals(desc); });
    }
    // Values of new keys are gathered and added as one run, which stores them as their single adds would. A key
    // that is stored already, or comes again, is replaced in its turn, once the run before it is stored.
    const bool wasEmpty = GetNumRecords() == 0;
    std::set<std::tuple<std::string, char, std::int16_t>> added;
    std::vector<std::byte> run;
    const auto storeRun = [&] {
        const bool stored = run.empty() || DbAppend(run);
        run.clear();
        return stored;
    };
    for (const FundDesc& desc : descs) {
        if (desc.field == kNoField || desc.ticker.empty() || desc.ticker.size() >= kFundTickerWidth) {
            (void)storeRun();
            return false;
        }
        // Upper case makes "abc" and "ABC" the same key.
        auto key = std::tuple{platform::ToUpper(desc.ticker), desc.source, desc.field};
        // A table that was empty at the start needs no searches, since `added` knows each key so
        // far. For A, B and a second A, the first two wait in the run; the second A finds its key
        // in `added`, has the run stored, and then replaces the first A.
        if (added.contains(key) || (!wasEmpty && Seek(desc.ticker, desc.source, desc.field))) {
            if (!storeRun() || !AddFundamentals(desc)) return false;
            continue;
        }
        added.insert(std::move(key));
        const auto bytes = ToRecord(desc);
        run.insert(run.end(), bytes.begin(), bytes.end());
    }
    return storeRun();
}

std::optional<FundDesc> FundData::FindFundamentals(std::string_view ticker, char source, std::int16_t field) {
    if (!Seek(ticker, source, field)) return std::nullopt;
    return FundDescFromRecord(Record());
}

std::vector<FundDesc> FundData::TickerFundamentals(std::string_view ticker) {
    std::vector<FundDesc> found;
    Scope scope(*this, platform::LockKind::Shared);
    const int tag = OpenIndex(kFundIndex);
    if (!scope || tag < 0) return found;
    const std::string key(ticker.substr(0, kFundTickerWidth - 1));
    // A key of the ticker alone leads to the first of its records, and the walk goes on from there
    // in index order.
    bool more = DbSearch(tag, MakeKey(tag, KeyBuilder().String(key)), false);
    for (; more; more = DbNext(tag)) {
        FundDesc desc = FundDescFromRecord(Record());
        // The first record of another ticker ends the walk. This also covers a search that lands
        // on a longer ticker, such as ABC for AB.
        if (platform::ToLower(desc.ticker) != platform::ToLower(key)) break;
        found.push_back(std::move(desc));
    }
    return found;
}

std::vector<FundDesc> FundData::AllFundamentals() {
    std::vector<FundDesc> all;
    Scope scope(*this, platform::LockKind::Shared);
    const int tag = OpenIndex(kFundIndex);
    if (!scope || tag < 0) return all;
    for (bool more = DbFirst(tag); more; more = DbNext(tag)) all.push_back(FundDescFromRecord(Record()));
    return all;
}

bool FundData::DelFundamentalsForTicker(std::string_view ticker) {
    Scope scope(*this, platform::LockKind::Exclusive);
    if (!scope) return false;
    // The loop runs over a copied list, so deleting does not disturb the index walk that gathered
    // it. A ticker without records gives true; a failure leaves the earlier deletions in place.
    for (const FundDesc& desc : TickerFundamentals(ticker)) {
        if (!Seek(desc.ticker, desc.source, desc.field) || !DbDelete()) return false;
    }
    return true;
}

bool FundData::DeleteRanksForTicker(std::string_view ticker, char source) {
    Scope scope(*this, platform::LockKind::Exclusive);
    if (!scope) return false;
    for (FundDesc desc : TickerFundamentals(ticker)) {
        if (desc.source != source) continue;
        // The rating exists only as a result of ranking, so its record goes entirely. Other
        // records keep their value and date and lose just the rank, and those without a rank are
        // not rewritten.
        if (desc.field == kRatingField) {
            if (!Seek(desc.ticker, desc.source, desc.field) || !DbDelete()) return false;
        } else if (desc.rank != kNoRank) {
            desc.rank = kNoRank;
            if (!AddFundamentals(desc)) return false;
        }
    }
    return true;
}

CritData::CritData(platform::OpenMode mode, std::string_view name)
    : DBASE(TableName(name), mode, TableDirectory(name)) {
    if (mode != platform::OpenMode::Create || isBad()) return;
    if (MakeRecord(kCritFields) != 1 || MakeIndex({std::string(kCritIndex), true, {0, 1}}) != 1) {
        MarkBad("its fields and index could not be made");
    }
}

bool CritData::Seek(std::int16_t field, char source) {
    if (tag_ < 0) tag_ = OpenIndex(kCritIndex);
    const int tag = tag_;
    if (tag < 0) return false;
    // The key parts follow the index order, field before source, which is the reverse of the order
    // in FundData.
    return DbSearch(tag, MakeKey(tag, KeyBuilder().Int16(field).Char(source)), true);
}

std::optional<CritDesc> CritData::FindCritera(std::int16_t field, char source) {
    if (!Seek(field, source)) return std::nullopt;
    return CritDescFromRecord(Record());
}

bool CritData::AddCritera(const CritDesc& desc) {
    if (desc.field == kNoField) return false;
    Scope scope(*this, platform::LockKind::Exclusive);
    if (!scope || GetMode() == platform::OpenMode::Read) return false;
    const auto bytes = ToRecord(desc);
    // The found record is replaced as a whole, so a caller who wants to change one setting has to
    // pass the others along with it.
    if (Seek(desc.field, desc.source)) return PutRawBuffer(bytes) && DbUpdate();
    return PutRawBuffer(bytes) && DbAdd();
}

}  // namespace tickvane::fundamentals
