#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "marketdb/tables/table.h"
#include "platform/home.h"
#include "platform/progress.h"

// The correlation report: a pair table of (Source A, Source B) keys with their correlations, one marker record per
// Source A ticker, and a ticker table of the Source A tickers that have a marker. PLREPORT and PLTICKS hold the
// report; the sort writes PSCRATCH and PSTICKS, which then take the report's place.
namespace tickvane::correlation {

using marketdb::DBASE;

inline constexpr std::size_t kPairRecordSize = 22;  // the key's 18 bytes and a 4-byte field of which 2 are used
inline constexpr std::size_t kSymbolWidth = 8;

// "%-8s %-8s" of the two symbols.
[[nodiscard]] std::string PairKey(std::string_view sourceA, std::string_view sourceB);
// "%-8s !       ": sorts before every pair key of its ticker.
[[nodiscard]] std::string MarkerKey(std::string_view sourceA);

// The two words of a key, blanks trimmed.
struct KeyWords {
    std::string first;
    std::string second;
};
[[nodiscard]] KeyWords SplitKey(std::string_view key);
[[nodiscard]] bool IsMarker(const KeyWords& words);

enum class ReportFiles { Report, Scratch };

// A pair record: its key, as the pair table stores it, and the correlation.
struct PairRecord {
    std::string key;
    std::int16_t correlation = 0;
};

// A pair table with its ticker table.
class PairTable {
public:
    // Replaces the pair table and its ticker table by empty ones; nothing when they cannot be made.
    static std::unique_ptr<PairTable> Create(ReportFiles which);
    // Nothing when the pair table is missing or unusable; the ticker table is opened too when it is there.
    static std::unique_ptr<PairTable> OpenForReading(ReportFiles which);

    // True once a table has failed a read or a write.
    [[nodiscard]] bool isBad() const;

    // The stored correlation of a key.
    [[nodiscard]] std::optional<std::int16_t> FindPair(std::string_view key);
    // Stores the key unless present, and a marker's ticker in the ticker table. False when a write failed.
    [[nodiscard]] bool AddPair(std::string_view key, std::int16_t correlation);
    [[nodiscard]] bool AddTicker(std::string_view symbol);
    // AddPair for a key the caller knows to be absent, as the only writer of a table it made.
    [[nodiscard]] bool AddNewPair(std::string_view key, std::int16_t correlation);
    // AddNewPair for each record in turn, written as one.
    [[nodiscard]] bool AddNewPairs(std::span<const PairRecord> records);

    DBASE& Pairs() { return *pairs_; }
    // Null when the table was opened without it.
    DBASE* Ticks() { return ticks_.get(); }
    [[nodiscard]] int PairTag() const { return pairTag_; }
    [[nodiscard]] int TickTag() const { return tickTag_; }

    // The pair record in the buffer.
    [[nodiscard]] std::string CurrentKey() const;
    [[nodiscard]] std::int16_t CurrentCorrelation() const;
    [[nodiscard]] std::string CurrentTicker() const;  // of the ticker table

private:
    PairTable() = default;
    std::unique_ptr<DBASE> pairs_;
    std::unique_ptr<DBASE> ticks_;
    int pairTag_ = -1;
    int tickTag_ = -1;
};

// The data file of a report table in the report directory.
[[nodiscard]] platform::Path ReportTablePath(std::string_view name);
// Whether PLREPORT.VDF exists.
[[nodiscard]] bool ReportExists();
// Removes all eight files; true when none remains.
bool DeleteReportFiles();
// Puts PSCRATCH in the place of PLREPORT as one step and removes PSTICKS. False, with PLREPORT as it was, on failure.
[[nodiscard]] bool ReplaceReportByScratch();

// A run's pair records, held in memory until the sort instead of being written to the pair table that the sort
// would replace anyway. Grouped by Source A ticker, without regard to case, as the pair table's index compares.
class ReportPairs {
public:
    using Record = PairRecord;

    void Add(std::string_view key, std::int16_t correlation);
    // The records of a Source A ticker in the key order of `table`'s pair index; nothing when it has none. False when
    // two keys are the same to the index, which would have refused the second.
    [[nodiscard]] bool TakeInKeyOrder(std::string_view symbol, PairTable& table, std::vector<Record>& records);

private:
    std::unordered_map<std::string, std::vector<Record>> groups_;
};

// The sorting pass over a run's pairs and its ticker table: keeps, for each Source A ticker, at most `maxTickers`
// correlations of each sign and writes them in descending order, the marker first. True when the sorted report
// holds a ticker and has replaced the report.
struct SortOutcome {
    bool written = false;  // a ticker was written and the report replaced
    bool canceled = false;
    bool failed = false;  // a table could not be read or written
};
[[nodiscard]] SortOutcome SortReport(ReportPairs& pairs, int maxTickers, platform::Progress& progress);

}  // namespace tickvane::correlation
