#include <algorithm>

#include "correlation/engine/report_tables.h"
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
        const auto place = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& kept) {
            return positive_ ? kept.correlation < entry.correlation : kept.correlation > entry.correlation;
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

int CompareSymbols(std::string_view a, std::string_view b) {
    return platform::ToUpper(a).compare(platform::ToUpper(b));
}

}  // namespace

SortOutcome SortReport(int maxTickers, platform::Progress& progress) {
    SortOutcome outcome;
    progress.SetTitle(kSortTitle);
    auto report = PairTable::OpenForReading(ReportFiles::Report);
    if (!report || report->Ticks() == nullptr) {
        outcome.failed = true;
        return outcome;
    }
    auto scratch = PairTable::Create(ReportFiles::Scratch);
    if (scratch->isBad()) {
        outcome.failed = true;
        return outcome;
    }
    DBASE& pairs = report->Pairs();
    DBASE& ticks = *report->Ticks();
    KeptList positives(maxTickers, true);
    KeptList negatives(maxTickers, false);
    bool more = pairs.DbFirst(report->PairTag()) && pairs.DbGetRecordNumber() >= 0;
    for (bool ticker = ticks.DbFirst(report->TickTag()); ticker; ticker = ticks.DbNext(report->TickTag())) {
        if (progress.Canceled()) {
            outcome.canceled = true;
            break;
        }
        if (ticks.DbGetRecordNumber() < 0) continue;
        const std::string symbol = report->CurrentTicker();
        progress.SetLine1(symbol);
        // A ticker of the pair table that the ticker table lacks is passed over, not allowed to stop the merge.
        while (more && CompareSymbols(SplitKey(report->CurrentKey()).first, symbol) < 0) {
            more = pairs.DbNext(report->PairTag()) && pairs.DbGetRecordNumber() >= 0;
        }
        bool read = false;
        while (more) {
            const KeyWords words = SplitKey(report->CurrentKey());
            if (CompareSymbols(words.first, symbol) != 0) break;
            read = true;
            if (!IsMarker(words)) {
                progress.SetLine2(words.second);
                const std::int16_t value = report->CurrentCorrelation();
                (value >= 0 ? positives : negatives).Offer({words.second, value});
            }
            more = pairs.DbNext(report->PairTag()) && pairs.DbGetRecordNumber() >= 0;
        }
        if (!read) continue;
        const DBASE::Scope scope(scratch->Pairs(), platform::LockKind::Exclusive);
        bool stored = scratch->AddNewPair(MarkerKey(symbol), 0);
        for (const Entry& entry : positives.Entries())
            stored = stored && scratch->AddNewPair(PairKey(symbol, entry.symbol), entry.correlation);
        const auto& kept = negatives.Entries();
        for (auto entry = kept.rbegin(); entry != kept.rend(); ++entry) {
            stored = stored && scratch->AddNewPair(PairKey(symbol, entry->symbol), entry->correlation);
        }
        positives.Clear();
        negatives.Clear();
        if (!stored) {
            outcome.failed = true;
            break;
        }
        outcome.written = true;
    }
    progress.SetLine2("");
    const bool readWhole = !pairs.isBad() && !ticks.isBad();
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
