#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "marketdb/tickers/ticker.h"
#include "marketdb/update/record_merge.h"
#include "platform/progress.h"
#include "transfer/engine/response_store.h"
#include "transfer/engine/transfer_settings.h"

namespace tickvane::transfer {

// How the records of an import reach the database.
struct ApplyOptions {
    bool createMissing = false;            // make tickers that the database lacks
    bool takeDescriptions = false;         // the source has descriptions for new tickers
    bool fileGivesAdjustedPrices = false;  // fund closes are adjusted for distributions already
    bool startAtFirstRecord = false;       // a new ticker starts on its first record's day, not BeginDate back
    NewTickerDefaults newTickers;
};

struct ApplySummary {
    std::int64_t tickers = 0;  // opened
    bool failed = false;       // something was logged that the user must see to
    bool canceled = false;
};

// Makes a ticker for an import's record, with the new-file defaults, and gives it open for its days: its file and
// master record are written when it is closed. Null, with nothing made, on failure.
[[nodiscard]] std::unique_ptr<marketdb::Ticker> CreateImportedTicker(const ResponseRecord& record,
                                                                     const ApplyOptions& options);

// Walks the store in key order and merges every record into its ticker, one ticker open at a time.
class StoreApplier {
public:
    // All three must outlive this object.
    StoreApplier(ResponseStore& store, const ApplyOptions& options, platform::Progress& progress)
        : store_(store), options_(options), progress_(progress) {}

    [[nodiscard]] ApplySummary Apply();

private:
    void OpenTicker(const ResponseRecord& record);
    void CloseTicker();
    void Merge(const ResponseRecord& record);
    // Merges the records gathered for the open ticker.
    void MergePending();
    void TakeDescription(const ResponseRecord& record);
    void CloseFund();
    // Where a pending record came from in the import's files.
    struct Origin {
        marketdb::CalendarDay date;
        std::uint32_t file = 0;
        std::int64_t line = 0;
    };
    // The line that gave the pending record of that day, with its text and file; empty when none did.
    [[nodiscard]] std::string OriginOf(std::span<const Origin> origins, marketdb::BusinessDay day) const;

    ResponseStore& store_;
    const ApplyOptions& options_;
    platform::Progress& progress_;
    std::unique_ptr<marketdb::Ticker> ticker_;
    std::string symbol_;  // of the records being applied
    marketdb::TickerMerge merge_;
    std::vector<marketdb::DayUpdate> pendingPrices_;
    std::vector<marketdb::BreadthUpdate> pendingBreadth_;
    std::vector<Origin> pendingPriceOrigins_;  // beside the pending records, one each
    std::vector<Origin> pendingBreadthOrigins_;
    ApplySummary summary_;
};

}  // namespace tickvane::transfer
