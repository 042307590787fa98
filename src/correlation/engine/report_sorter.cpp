#include <algorithm>
#include <numeric>

#include "correlation/engine/report_tables.h"
#include "marketdb/tables/key.h"
#include "platform/text.h"

namespace tickvane::correlation {
namespace {

constexpr std::string_view kSortTitle = "Sorting Correlated Tickers";

struct Entry {
    std::string symbol;
    std::int16_t correlation = 0;
};

// The best `most` entries of one sign, best first; among equal values the one met first stays ahead.
class KeptList {
public:
    KeptList(int most, bool positive) : most_(static_cast<std::size_t>(most)), positive_(positive) {}

    void Offer(Entry entry) {
        // The kept ones are in order, so the first that the entry beats is found by halving.
        const auto place = std::partition_point(entries_.begin(), entries_.end(), [&](const Entry& kept) {
            return positive_ ? kept.correlation >= entry.correlation : kept.correlation <= entry.correlation;
        });
        if (place == entries_.end() && entries_.size() >= most_) return;
        entries_.insert(place, std::move(entry));
        if (entries_.size() > most_) entries_.pop_back();
    }
    [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::size_t most_;
    bool positive_;
    std::vector<Entry> entries_;
};

}  // namespace

void ReportPairs::Add(std::string_view key, std::int16_t correlation) {
    // The pair table keeps a key's first 17 characters.
    const std::string_view stored = key.substr(0, kPairRecordSize - 5);
    std::string_view first = stored.substr(0, std::min(stored.size(), kSymbolWidth));
    while (!first.empty() && first.back() == ' ') first.remove_suffix(1);
    while (!first.empty() && first.front() == ' ') first.remove_prefix(1);
    groups_[platform::ToUpper(first)].push_back({std::string(stored), correlation});
}

bool ReportPairs::TakeInKeyOrder(std::string_view symbol, PairTable& table, std::vector<Record>& records) {
    records.clear();
    const auto group = groups_.find(platform::ToUpper(SplitKey(symbol).first));
    if (group == groups_.end()) return true;
    records = std::move(group->second);
    groups_.erase(group);
    std::vector<marketdb::Key> keys;
    keys.reserve(records.size());
    for (const Record& record : records)
        keys.push_back(table.Pairs().MakeKey(table.PairTag(), marketdb::KeyBuilder().String(record.key)));
    // A run that walks its tickers in the table's order adds them in key order already: then one look at each pair
    // of neighbours does.
    bool ordered = true;
    for (std::size_t i = 1; i < keys.size() && ordered; ++i) ordered = marketdb::CompareKeys(keys[i - 1], keys[i]) < 0;
    if (ordered) return true;
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return marketdb::CompareKeys(keys[a], keys[b]) < 0; });
    std::vector<Record> sorted;
    sorted.reserve(records.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && marketdb::CompareKeys(keys[order[i - 1]], keys[order[i]]) == 0) return false;
        sorted.push_back(std::move(records[order[i]]));
    }
    records = std::move(sorted);
    return true;
}

namespace {

// Offers the ticker's pairs, markers aside, to the lists of its best correlations of each sign.
void OfferPairs(std::vector<ReportPairs::Record>& records, KeptList& positives, KeptList& negatives,
                platform::Progress& progress) {
    for (ReportPairs::Record& record : records) {
        KeyWords words = SplitKey(record.key);
        if (IsMarker(words)) continue;
        progress.SetLine2(words.second);
        (record.correlation >= 0 ? positives : negatives).Offer({std::move(words.second), record.correlation});
    }
}

// Writes the ticker's marker and its kept pairs to the scratch table: the positive ones best first, then the
// negative ones from the weakest to the best. Empties both lists; false when a pair cannot be written.
bool StoreKept(PairTable& scratch, const std::string& symbol, KeptList& positives, KeptList& negatives) {
    std::vector<PairRecord> records{{MarkerKey(symbol), 0}};
    for (const Entry& entry : positives.Entries())
        records.push_back({PairKey(symbol, entry.symbol), entry.correlation});
    const auto& kept = negatives.Entries();
    for (auto entry = kept.rbegin(); entry != kept.rend(); ++entry) {
        records.push_back({PairKey(symbol, entry->symbol), entry->correlation});
    }
    positives.Clear();
    negatives.Clear();
    return scratch.AddNewPairs(records);
}

// Walks the report's tickers in order and keeps each one's best pairs in the scratch table, until the walk ends,
// a cancel or a failure.
void KeepBestPairs(PairTable& report, PairTable& scratch, ReportPairs& pairs, int maxTickers,
                   platform::Progress& progress, SortOutcome& outcome) {
    DBASE& ticks = *report.Ticks();
    KeptList positives(maxTickers, true);
    KeptList negatives(maxTickers, false);
    std::vector<ReportPairs::Record> records;
    for (bool ticker = ticks.DbFirst(report.TickTag()); ticker; ticker = ticks.DbNext(report.TickTag())) {
        if (progress.Canceled()) {
            outcome.canceled = true;
            return;
        }
        if (ticks.DbGetRecordNumber() < 0) continue;
        const std::string symbol = report.CurrentTicker();
        progress.SetLine1(symbol);
        if (!pairs.TakeInKeyOrder(symbol, report, records)) {
            outcome.failed = true;
            return;
        }
        if (records.empty()) continue;
        OfferPairs(records, positives, negatives, progress);
        if (!StoreKept(scratch, symbol, positives, negatives)) {
            outcome.failed = true;
            return;
        }
        outcome.written = true;
    }
}

}  // namespace

SortOutcome SortReport(ReportPairs& pairs, int maxTickers, platform::Progress& progress) {
    SortOutcome outcome;
    progress.SetTitle(kSortTitle);
    auto report = PairTable::OpenForReading(ReportFiles::Report);
    if (!report || report->Ticks() == nullptr) {
        outcome.failed = true;
        return outcome;
    }
    auto scratch = PairTable::Create(ReportFiles::Scratch);
    if (!scratch) {
        outcome.failed = true;
        return outcome;
    }
    KeepBestPairs(*report, *scratch, pairs, maxTickers, progress, outcome);
    progress.SetLine2("");
    const bool readWhole = !report->Pairs().isBad() && !report->Ticks()->isBad();
    report.reset();
    scratch.reset();
    if (!readWhole) outcome.failed = true;
    if (outcome.canceled || outcome.failed || !outcome.written) {
        outcome.written = false;
        return outcome;
    }
    if (!ReplaceReportByScratch()) {
        outcome.failed = true;
        outcome.written = false;
    }
    return outcome;
}

}  // namespace tickvane::correlation
