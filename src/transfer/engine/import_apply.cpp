/*
 * Moves the records of a response store into ticker files. Apply reads them in order and treats a
 * change of ticker as the end of one file and the start of the next: CloseTicker, then OpenTicker.
 * In between, Merge gathers records, and MergePending stores them in batches. Closing a ticker
 * flushes its last batch, reports what was not stored, applies fund distributions and closes the
 * file. Failures gather in summary_ while the run goes on to the next ticker.
 */
#include "transfer/engine/import_apply.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/composites/comp_distribution.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/text.h"
#include "transfer/engine/import_cancel.h"
#include "transfer/formats/line_reader.h"

namespace tickvane::transfer {

using marketdb::ClassType;
using marketdb::OpenMode;

namespace {

// Progress is shown and a cancel is looked for once in this many records, not on each one.
constexpr std::int64_t kProgressEvery = 4096;
// Limits the memory that a ticker with a long history can take; prices and breadth count together.
constexpr std::size_t kMostPending = 65536;
constexpr std::size_t kMostQuotedChars = 80;

marketdb::DayUpdate ToDayUpdate(const ResponseRecord& record) {
    return {.date = record.date,
            .open = record.open,
            .high = record.high,
            .low = record.low,
            .close = record.close,
            .volume = record.volume,
            .openInterest = record.openInterest,
            .previousOpenInterest = record.previousOpenInterest,
            .distribution = record.distribution};
}

}  // namespace

std::unique_ptr<marketdb::Ticker> CreateImportedTicker(const ResponseRecord& record, const ApplyOptions& options) {
    const NewTickerDefaults& defaults = options.newTickers;
    const platform::QuietLibErrors quiet;
    auto ticker = std::make_unique<marketdb::Ticker>(record.ticker, OpenMode::Create, defaults.type);
    if (ticker->isBad()) return nullptr;
    if (options.takeDescriptions) ticker->SetDescription(record.description);
    (void)ticker->SetStorageType(defaults.storage);
    ticker->SetDisplayType(defaults.display);
    // A market code in the record wins over the default.
    ticker->SetMarket(record.marketCode.empty() ? defaults.marketCode : record.marketCode);
    if (!defaults.userCode.empty()) ticker->SetURC(defaults.userCode);
    if (!record.sourceSymbol.empty()) ticker->SetCusip(record.sourceSymbol.substr(0, marketdb::kMaxCusipLength));
    ticker->SetActive(true);
    // Both last dates are set to the day before the first, so the new ticker starts with an empty
    // range: a first day of 1000 gives last days of 999.
    const marketdb::BusinessDay first =
        options.startAtFirstRecord ? marketdb::ctbday(record.date) : NewTickerStartDay(defaults.beginYears);
    (void)ticker->SetFirstDate(first);
    (void)ticker->SetLastDate(first - 1);
    (void)ticker->SetLastInterdayDate(first - 1);
    // The results of the storage and date calls above are dropped, so this one test stands for all
    // of them.
    if (ticker->isBad()) return nullptr;
    return ticker;
}

// Relies on the store giving each ticker's records together, since only a change from the previous
// symbol is noticed. A ticker whose records came in two separate groups would be closed and opened
// again.
ApplySummary StoreApplier::Apply() {
    // Every ticker closed here writes its master record, so the table stays open for the run.
    const marketdb::MasterWriterHold masterWriter;
    std::int64_t done = 0;
    const std::int64_t total = store_.Count();
    ResponseRecord record;
    while (store_.Next(record)) {
        if (record.ticker != symbol_) {
            CloseTicker();
            // A confirmed cancel takes effect between tickers, so that every ticker it touched is whole.
            if (summary_.canceled) break;
            OpenTicker(record);
        }
        // There is no ticker after a failed open or a failed merge. The rest of its records are
        // then read and passed over until the symbol changes.
        if (ticker_) Merge(record);
        if (++done % kProgressEvery == 0) {
            progress_.SetPosition(done, total);
            // Once a cancel is confirmed the user is not asked again, though records go on being
            // merged until the current ticker ends.
            if (!summary_.canceled && ImportCanceled(progress_)) summary_.canceled = true;
        }
    }
    // Closes the last ticker, which no change of symbol follows. After a cancel the ticker is
    // already closed and this does nothing.
    CloseTicker();
    // The loop ends in the same way at the end of the store and on a read error; only this test
    // tells them apart.
    if (store_.Failed()) {
        platform::LogStringMessage("The import's scratch space could not be read; the import is incomplete.");
        summary_.failed = true;
    }
    progress_.SetPosition(total, total);
    return summary_;
}

void StoreApplier::OpenTicker(const ResponseRecord& record) {
    // Set before the open is tried, so that a ticker that fails is not tried again for each of its
    // records.
    symbol_ = record.ticker;
    // Refusals and counts gather over all batches of one ticker, so they are cleared only here.
    merge_ = {};
    {
        const platform::QuietLibErrors quiet;
        ticker_ = marketdb::GetTicker(record.ticker, OpenMode::ReadWrite);
        // A new ticker takes its days before its file is first written, which spares writing it twice.
        if (!ticker_ && options_.createMissing && record.kind != RecordKind::Breadth) {
            // A ticker whose first record is breadth is not created: this makes a plain Ticker,
            // and MergePending stores breadth only in a Market.
            ticker_ = CreateImportedTicker(record, options_);
        }
    }
    if (!ticker_ || ticker_->isBad()) {
        ticker_.reset();
        // A file that cannot be opened fails the run only when missing tickers were to be created;
        // otherwise it is just logged.
        if (options_.createMissing) {
            platform::LogStringMessage("%s:  Failed to create data file.", record.ticker);
            summary_.failed = true;
        } else {
            platform::LogStringMessage("%s:  Failed to open data file.", record.ticker);
        }
        return;
    }
    ++summary_.tickers;
    ticker_->HoldLockedUntilClose();
    TakeDescription(record);
    progress_.SetLine1(fmt::format("Importing {}...", ticker_->GetSymbol()));
}

// A description that only lengthens the other, or is empty, changes nothing.
void StoreApplier::TakeDescription(const ResponseRecord& record) {
    const std::string current = ticker_->GetDescription();
    const std::string_view given = record.description;
    // With "ABC" stored and "ABC Fund" given, or the reverse, the stored text stays; "XYZ" would
    // replace it. An empty string is a prefix of any other, so an empty side also ends here.
    if (current.starts_with(given) || given.starts_with(current)) return;
    ticker_->SetDescription(given);
}

// A ticker's records are gathered and merged at once, a bounded number at a time.
void StoreApplier::Merge(const ResponseRecord& record) {
    switch (record.kind) {
        case RecordKind::Price:
            pendingPrices_.push_back(ToDayUpdate(record));
            // Each pending record gets an origin beside it, so that a refused day can be traced to
            // its file and line.
            pendingPriceOrigins_.push_back({.date = record.date, .file = record.sourceFile, .line = record.sourceLine});
            break;
        case RecordKind::Breadth:
            pendingBreadth_.push_back({.date = record.date, .series = record.series, .value = record.breadthValue});
            pendingBreadthOrigins_.push_back(
                {.date = record.date, .file = record.sourceFile, .line = record.sourceLine});
            break;
        // Nothing to store: OpenTicker takes the description from the ticker's first record.
        case RecordKind::Description:
            break;
    }
    if (pendingPrices_.size() + pendingBreadth_.size() >= kMostPending) MergePending();
}

void StoreApplier::MergePending() {
    if (ticker_ && !pendingPrices_.empty()) {
        // The callback reads the pending origins through this object, so they must stay in place
        // until the merge returns.
        merge_.origin = [this](marketdb::BusinessDay day) { return OriginOf(pendingPriceOrigins_, day); };
        marketdb::MergePriceRecords(*ticker_, pendingPrices_, merge_);
    }
    // The cast gives null for a missing ticker as well as for one that is not a Market. Breadth
    // gathered for such a ticker is dropped by the clears below.
    auto* market = dynamic_cast<marketdb::Market*>(ticker_.get());
    if (market != nullptr && !pendingBreadth_.empty()) {
        merge_.origin = [this](marketdb::BusinessDay day) { return OriginOf(pendingBreadthOrigins_, day); };
        marketdb::MergeBreadthRecords(*market, pendingBreadth_, merge_);
    }
    // Dropped before the origins are cleared, so that no callback is left that would search an
    // emptied list.
    merge_.origin = nullptr;
    pendingPrices_.clear();
    pendingBreadth_.clear();
    pendingPriceOrigins_.clear();
    pendingBreadthOrigins_.clear();
    if (ticker_ && ticker_->isBad()) {
        platform::LogStringMessage("%s: the data file could not be written; its remaining records were skipped.",
                                   symbol_);
        summary_.failed = true;
        // Without a ticker, Apply skips the remaining records and CloseTicker returns before it
        // reports, applies distributions or closes.
        ticker_.reset();
    }
}

void StoreApplier::CloseTicker() {
    // Must come before the test below, because a failed merge takes the ticker away.
    MergePending();
    if (!ticker_) return;
    if (merge_.beforeFirstDate > 0) {
        platform::LogStringMessage(
            "%s: %d records before its first date, %s, were not stored. [NewFile] BeginDate in ferrex.ini sets how "
            "many years new tickers reach back.",
            symbol_, merge_.beforeFirstDate, marketdb::bdate2str(ticker_->GetFirstDate()));
    }
    // A single refused record gets no count line; the refused flag below fails the run whatever
    // the count.
    if (merge_.refusedRecords > 1)
        platform::LogStringMessage("%s: %d of its records were not stored.", symbol_, merge_.refusedRecords);
    if (merge_.refused) summary_.failed = true;
    // Distributions are worked out on the open ticker, so this has to precede Close.
    CloseFund();
    if (!ticker_->Close()) summary_.failed = true;
    ticker_.reset();
}

// Only a refused day asks, so the line's text is read back from its file then and never kept.
std::string StoreApplier::OriginOf(std::span<const Origin> origins, marketdb::BusinessDay day) const {
    // Compares business days, since an origin keeps the date as the record gave it. Where several
    // records fall on one day, the first is named.
    const auto found =
        std::ranges::find_if(origins, [day](const Origin& origin) { return marketdb::ctbday(origin.date) == day; });
    if (found == origins.end()) return {};
    const ResponseStore::Source* source = store_.SourceOf(found->file);
    if (source == nullptr) return {};
    const std::string file = source->path.string();
    if (!source->textLines) return fmt::format("the day of record {} of {}", found->line, file);
    LineReader lines;
    std::optional<std::string_view> text;
    if (lines.Open(source->path)) {
        for (std::int64_t number = 0; number < found->line; ++number) {
            text = lines.Next();
            if (!text) break;
        }
    }
    // If the file can no longer be read up to that line, the line number is still given, without
    // its text.
    if (!text) return fmt::format("the day of line {} of {}", found->line, file);
    return fmt::format("the day of line {} \"{}\" of {}", found->line, platform::Truncate(*text, kMostQuotedChars),
                       file);
}

void StoreApplier::CloseFund() {
    // Only a mutual fund whose merged records brought distributions needs this step.
    if (!merge_.distributions || ticker_->GetClass() != ClassType::MutualFund) return;
    progress_.SetLine1(fmt::format("processing {} distributions...", ticker_->GetSymbol()));
    marketdb::CompDistribution distribution(&progress_, *ticker_, marketdb::kNoDate, 0);
    if (distribution.isBad()) return;
    if (distribution.DoIt(options_.fileGivesAdjustedPrices)) {
        platform::LogStringMessage("%s: applied distributions", ticker_->GetSymbol());
    } else {
        platform::LogStringMessage("%s: the distributions could not be applied.", ticker_->GetSymbol());
        summary_.failed = true;
    }
}

}  // namespace tickvane::transfer
