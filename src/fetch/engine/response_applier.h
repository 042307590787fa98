#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fetch/engine/fundamentals_descriptor.h"
#include "fetch/engine/option_files.h"
#include "fetch/engine/response_store.h"
#include "fetch/engine/update_options.h"
#include "marketdb/tickers/ticker.h"
#include "marketdb/update/record_merge.h"
#include "platform/progress.h"
#include "service/record_store.h"
#include "service/records.h"

namespace tickvane::marketdb {
class OptionSeries;
}
namespace tickvane::fundamentals {
class FundData;
}

// Applies what the data service sent to the market database, in the response store's order: splits before the
// prices of a symbol, prices and statistics day by day, then option prices, option lists and fundamental values.
// Each request is marked answered once its last day has come.
namespace tickvane::fetch {

struct ApplySettings {
    UpdateOptionFlags flags = 0;
    marketdb::CalendarDay today;  // options that expire before it are not listed
    FundamentalsDescriptor fundamentals;
    platform::Path optionDirectory;  // the option data directory
};

class ResponseApplier {
public:
    // All must outlive the object. `stop` is asked after each response; true ends the work between two of them,
    // with what was applied kept and written back.
    ResponseApplier(service::RecordStore& requests, ResponseStore& responses, ApplySettings settings,
                    platform::Progress& progress, std::function<bool()> stop);
    ~ResponseApplier();
    ResponseApplier(const ResponseApplier&) = delete;
    ResponseApplier& operator=(const ResponseApplier&) = delete;

    // The number of responses read.
    [[nodiscard]] std::int64_t Apply();

private:
    void Process(const service::RecordStore::Record& response);
    [[nodiscard]] bool MoveToRequest(const std::string& symbol, char kind);
    void WriteBackRequest();
    [[nodiscard]] bool OpenTickerOf();
    void FinishTicker();
    void MarkDay(marketdb::CalendarDay day);
    void MarkStatisticDay(marketdb::CalendarDay day);

    void ApplySplit(marketdb::CalendarDay day, float ratio);
    void ApplyPrice(marketdb::CalendarDay day, platform::ByteView response);
    void TakeFundDistribution(marketdb::DayUpdate& update, marketdb::BusinessDay business, std::int64_t amount);
    void CheckBar(marketdb::BusinessDay day, const marketdb::tagPriceData& bar, const marketdb::tagPriceData& previous);
    void ApplyStatistic(marketdb::CalendarDay day, platform::ByteView response);
    void ApplyDistribution(marketdb::CalendarDay day, float amount);
    void ApplyOptionPrice(marketdb::CalendarDay day, platform::ByteView response);
    void ApplyOptionListEntry(platform::ByteView response);
    void ApplyFundamental(marketdb::CalendarDay day, platform::ByteView response);
    void WriteUnderlyingRecord(marketdb::BusinessDay day);

    [[nodiscard]] marketdb::OptionSeries* Options(bool write);
    [[nodiscard]] fundamentals::FundData* Fundamentals();

    service::RecordStore& requests_;
    ResponseStore& responses_;
    ApplySettings settings_;
    platform::Progress& progress_;
    std::function<bool()> stop_;

    std::optional<service::RequestRecord> request_;
    std::unique_ptr<marketdb::Ticker> ticker_;
    marketdb::TickerMerge merge_;
    bool distributionsRecorded_ = false;
    bool distributionsToRecompute_ = false;
    std::unique_ptr<marketdb::OptionSeries> options_;
    bool optionsOpened_ = false;
    std::unique_ptr<fundamentals::FundData> fundData_;
    bool fundDataOpened_ = false;
    OptionPriceFiles optionFiles_;
};

}  // namespace tickvane::fetch
