/*
 * Stores correlations in a fixed-width pair table with a companion ticker table, and swaps a
 * sorted copy in for the report. Create or OpenForReading yields a PairTable whose two index tags
 * the searches and additions then use. Keys travel as one 17-character text that PairKey and
 * MarkerKey build and SplitKey takes apart by column. Adding a marker also enters its ticker in
 * the second table, which SortReport later walks to find its tickers. Searches and the Current
 * methods share a table's record buffer, so a search can change what those methods return.
 */
#include "correlation/engine/report_tables.h"

#include <array>

#include <fmt/printf.h>

#include "correlation/engine/settings.h"
#include "marketdb/tables/table_swap.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/text.h"

namespace tickvane::correlation {
namespace {

using marketdb::FieldType;
using marketdb::FLDINFO;
using marketdb::NDXINFO;

constexpr std::string_view kReportName = "PLREPORT";
constexpr std::string_view kReportTicks = "PLTICKS";
constexpr std::string_view kScratchName = "PSCRATCH";
constexpr std::string_view kScratchTicks = "PSTICKS";
constexpr std::string_view kPairTag = "cticker";
constexpr std::string_view kTickTag = "ticker";
// Seventeen characters of key and an ending zero; the correlation starts right behind them.
constexpr std::size_t kKeyWidth = 18;
constexpr std::size_t kCorrelationOffset = 18;
constexpr std::size_t kTickerWidth = 9;
constexpr char kMarkerMark = '!';

std::string_view PairName(ReportFiles which) {
    return which == ReportFiles::Report ? kReportName : kScratchName;
}
std::string_view TickName(ReportFiles which) {
    return which == ReportFiles::Report ? kReportTicks : kScratchTicks;
}

// Strips blanks only; text that is empty or all blanks gives an empty string.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

const std::array<FLDINFO, 2> kPairFields{FLDINFO{"cticker", FieldType::String, kKeyWidth},
                                         FLDINFO{"Correlation", FieldType::Int16, 4}};
const std::array<FLDINFO, 1> kTickFields{FLDINFO{"ticker", FieldType::String, kTickerWidth}};

}  // namespace

// The format pads short symbols but does not cut long ones, so both need at most 8 characters for
// SplitKey to find the second at column 9. "ABC" and "XY" give "ABC", six blanks, "XY" and six
// blanks: 17 characters.
std::string PairKey(std::string_view sourceA, std::string_view sourceB) {
    return fmt::sprintf("%-8s %-8s", sourceA, sourceB);
}

// The '!' has a lower character code than digits and letters, which is what puts the marker first.
std::string MarkerKey(std::string_view sourceA) {
    return fmt::sprintf("%-8s !       ", sourceA);
}

// Splits by column, not at a blank: characters 0 to 7 are the first word, character 8 is skipped
// and the rest is the second word. The size test gives keys of nine characters or fewer an empty
// second word; without it, substr would throw on a key shorter than nine.
KeyWords SplitKey(std::string_view key) {
    const std::string_view first = key.substr(0, std::min(key.size(), kSymbolWidth));
    const std::string_view second = key.size() > kSymbolWidth + 1 ? key.substr(kSymbolWidth + 1) : std::string_view();
    return {Trim(first), Trim(second)};
}

bool IsMarker(const KeyWords& words) {
    return !words.second.empty() && words.second.front() == kMarkerMark;
}

platform::Path ReportTablePath(std::string_view name) {
    return platform::ResolveName(ReportDirectory(), std::string(name) + ".VDF");
}

std::unique_ptr<PairTable> PairTable::Create(ReportFiles which) {
    std::unique_ptr<PairTable> table(new PairTable);
    const platform::QuietLibErrors quiet;
    const platform::Path directory = ReportDirectory();
    (void)platform::MakeDirectory(directory);
    // Both old tables go before either new one is made. A failed delete is not reported here; the
    // checks on the new tables decide.
    for (const std::string_view name : {PairName(which), TickName(which)}) {
        (void)marketdb::DeleteTablePair(marketdb::TablePair::OfData(ReportTablePath(name)));
    }
    table->pairs_ = std::make_unique<DBASE>(PairName(which), platform::OpenMode::Create, directory);
    table->ticks_ = std::make_unique<DBASE>(TickName(which), platform::OpenMode::Create, directory);
    if (table->pairs_->isBad() || table->ticks_->isBad()) return nullptr;
    // Each step must return 1, and the first that does not ends the chain. A table gets its record
    // layout before the index on its field 0.
    if (table->pairs_->MakeRecord(kPairFields) != 1 ||
        table->pairs_->MakeIndex(NDXINFO{std::string(kPairTag), true, {0}}) != 1 ||
        table->ticks_->MakeRecord(kTickFields) != 1 ||
        table->ticks_->MakeIndex(NDXINFO{std::string(kTickTag), true, {0}}) != 1) {
        return nullptr;
    }
    table->pairTag_ = table->pairs_->OpenIndex(kPairTag);
    table->tickTag_ = table->ticks_->OpenIndex(kTickTag);
    // AddNewPairs lays out raw records of kPairRecordSize bytes, so the table must agree on that
    // size: 18 + 4 = 22.
    if (table->pairTag_ < 0 || table->tickTag_ < 0 || table->pairs_->GetRecordSize() != kPairRecordSize) return nullptr;
    return table;
}

// Only the pair table is required. A caller that needs the tickers must test Ticks() for null, as
// SortReport does.
std::unique_ptr<PairTable> PairTable::OpenForReading(ReportFiles which) {
    const platform::Path pairs = ReportTablePath(PairName(which));
    if (!platform::QOR_Access(pairs)) return nullptr;
    std::unique_ptr<PairTable> table(new PairTable);
    const platform::QuietLibErrors quiet;
    table->pairs_ = std::make_unique<DBASE>(PairName(which), platform::OpenMode::Read, pairs.parent_path());
    if (table->pairs_->isBad() || table->pairs_->GetRecordSize() != kPairRecordSize) return nullptr;
    table->pairTag_ = table->pairs_->OpenIndex(kPairTag);
    if (table->pairTag_ < 0) return nullptr;
    const platform::Path ticks = ReportTablePath(TickName(which));
    if (platform::QOR_Access(ticks)) {
        table->ticks_ = std::make_unique<DBASE>(TickName(which), platform::OpenMode::Read, ticks.parent_path());
        // A ticker table that is bad or lacks its index is dropped, so a non-null Ticks() comes
        // with a valid tag.
        table->tickTag_ = table->ticks_->isBad() ? -1 : table->ticks_->OpenIndex(kTickTag);
        if (table->tickTag_ < 0) table->ticks_.reset();
    }
    return table;
}

// Looks at the pair table alone; the state of the ticker table has to be asked of Ticks().
bool PairTable::isBad() const {
    return pairs_ == nullptr || pairs_->isBad();
}

// An absent key and a bad table both give nullopt. On a hit the record found is in the buffer,
// where CurrentCorrelation reads it.
std::optional<std::int16_t> PairTable::FindPair(std::string_view key) {
    if (isBad()) return std::nullopt;
    const marketdb::Key search = pairs_->MakeKey(pairTag_, marketdb::KeyBuilder().String(key));
    if (!pairs_->DbSearch(pairTag_, search, true)) return std::nullopt;
    return CurrentCorrelation();
}

// A key already present keeps its stored correlation; the new value is ignored. For a marker the
// ticker is still added, so a ticker table that lacks it is completed.
bool PairTable::AddPair(std::string_view key, std::int16_t correlation) {
    if (isBad()) return false;
    if (FindPair(key)) {
        const KeyWords words = SplitKey(key);
        return !IsMarker(words) || AddTicker(words.first);
    }
    return AddNewPair(key, correlation);
}

bool PairTable::AddNewPair(std::string_view key, std::int16_t correlation) {
    const PairRecord record{std::string(key), correlation};
    return AddNewPairs({&record, 1});
}

bool PairTable::AddNewPairs(std::span<const PairRecord> records) {
    if (isBad()) return false;
    // The buffer starts zeroed, so the unused bytes behind each correlation are written as zeros.
    std::vector<std::byte> bytes(records.size() * kPairRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const platform::ByteSpan record = platform::ByteSpan(bytes).subspan(i * kPairRecordSize, kPairRecordSize);
        // Keys longer than 17 characters are cut, which leaves the last byte of the field as the
        // ending zero.
        platform::StoreText(record, 0, kKeyWidth, std::string_view(records[i].key).substr(0, kKeyWidth - 1));
        platform::Store<std::int16_t>(record, kCorrelationOffset, records[i].correlation);
    }
    if (!pairs_->DbAppend(bytes)) return false;
    // Tickers follow only after the pairs are appended. If one fails, the result is false although
    // the pair records are already in the table.
    for (const PairRecord& record : records) {
        const KeyWords words = SplitKey(record.key);
        if (IsMarker(words) && !AddTicker(words.first)) return false;
    }
    return true;
}

// Adding a symbol twice is harmless: the search finds the first entry and nothing is written.
// Without a usable ticker table the result is false.
bool PairTable::AddTicker(std::string_view symbol) {
    if (ticks_ == nullptr || ticks_->isBad()) return false;
    const marketdb::Key search = ticks_->MakeKey(tickTag_, marketdb::KeyBuilder().String(symbol));
    if (ticks_->DbSearch(tickTag_, search, true)) return true;
    std::array<std::byte, kTickerWidth> record{};
    platform::StoreText(record, 0, kTickerWidth, symbol.substr(0, kTickerWidth - 1));
    return ticks_->PutRawBuffer(record) && ticks_->DbAdd();
}

std::string PairTable::CurrentKey() const {
    return platform::LoadText(pairs_->Record(), 0, kKeyWidth);
}

std::int16_t PairTable::CurrentCorrelation() const {
    return platform::Load<std::int16_t>(pairs_->Record(), kCorrelationOffset);
}

// Reads through the ticker table without a null test, so Ticks() must be non-null and positioned
// on a record.
std::string PairTable::CurrentTicker() const {
    return platform::LoadText(ticks_->Record(), 0, kTickerWidth);
}

bool ReportExists() {
    return platform::QOR_Access(ReportTablePath(kReportName));
}

bool DeleteReportFiles() {
    const platform::QuietLibErrors quiet;
    bool gone = true;
    // A failed delete does not stop the loop; the remaining tables are still tried.
    for (const std::string_view name : {kReportName, kReportTicks, kScratchName, kScratchTicks}) {
        if (!marketdb::DeleteTablePair(marketdb::TablePair::OfData(ReportTablePath(name)))) gone = false;
    }
    return gone;
}

// Only the pair table is replaced; PLTICKS stays as it is. SortReport closes its tables before
// calling this. Once the swap has succeeded, failing to delete PSTICKS does not change the result.
bool ReplaceReportByScratch() {
    const platform::QuietLibErrors quiet;
    const auto scratch = marketdb::TablePair::OfData(ReportTablePath(kScratchName));
    const auto report = marketdb::TablePair::OfData(ReportTablePath(kReportName));
    if (!marketdb::ReplaceTablePair(scratch, report)) return false;
    (void)marketdb::DeleteTablePair(marketdb::TablePair::OfData(ReportTablePath(kScratchTicks)));
    return true;
}

}  // namespace tickvane::correlation
