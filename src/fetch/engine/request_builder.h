#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fetch/engine/fundamentals_descriptor.h"
#include "fetch/engine/request_day.h"
#include "fetch/engine/update_options.h"
#include "marketdb/tickers/sym_desc.h"
#include "platform/progress.h"
#include "service/record_store.h"
#include "service/service_tables.h"
#include "service/symbol_rule.h"

namespace tickvane::marketdb {
class MasterList;
class OptionSeries;
}  // namespace tickvane::marketdb

namespace tickvane::fundamentals {
class FundData;
}

// Writes the request store of one update: one request for every piece of data wanted from the data service, built
// from the master table, a user list or typed tickers.
namespace tickvane::fetch {

struct BuildSettings {
    UpdateOptionFlags flags = 0;
    RangeRule range;
    FundamentalsDescriptor fundamentals;
};

class RequestBuilder {
public:
    // `store` (recreated, empty), `translate` and `progress` must outlive the object. `progress` is polled after
    // each ticker, and `stop` asked then; a cancel there, or true from `stop`, ends the build with nothing counted.
    RequestBuilder(service::RecordStore& store, BuildSettings settings, service::ServiceTables tables,
                   service::Translator translate, platform::Progress& progress, std::function<bool()> stop = {});
    ~RequestBuilder();
    RequestBuilder(const RequestBuilder&) = delete;
    RequestBuilder& operator=(const RequestBuilder&) = delete;

    // Each returns the requests added; a market's statistics count once. A missing or damaged master table gives 0.
    [[nodiscard]] int FromMasterTable();
    // The master table's tickers that the list holds; a list that cannot be opened filters nothing.
    [[nodiscard]] int FromUserList(std::string_view listName);
    // ';'-separated; a ticker that is not in the master table is logged.
    [[nodiscard]] int FromTickers(std::string_view tickers);

    // The master table could not be opened, or is damaged: nothing could be built.
    [[nodiscard]] bool MasterTableFailed() const { return masterFailed_; }

    // Whether the store has requests of these kinds, which the service's events ask.
    [[nodiscard]] bool HasTodayRequests() const { return hasToday_; }
    [[nodiscard]] bool HasHistoryRequests() const { return hasHistory_; }
    [[nodiscard]] bool HasOptionListRequests() const { return hasOptionLists_; }

private:
    [[nodiscard]] int Build(const std::function<bool(const marketdb::SymDesc&)>& filter);
    [[nodiscard]] bool Stopped();
    [[nodiscard]] int AddTickerRequests(const marketdb::SymDesc& record, UpdateOptionFlags flags);
    [[nodiscard]] int AddMarketRequests(const marketdb::SymDesc& record);
    [[nodiscard]] int AddOptionRequests(const marketdb::SymDesc& record, const RequestRange& range);
    [[nodiscard]] int AddOptionListRequests(const marketdb::SymDesc& record);
    [[nodiscard]] bool AddFundamentalsRequest(const marketdb::SymDesc& record);
    [[nodiscard]] bool Insert(service::RequestRecord& record, const std::optional<RequestRange>& range);
    void NoteFlags(std::uint32_t flags);
    [[nodiscard]] marketdb::OptionSeries* Options();

    service::RecordStore& store_;
    BuildSettings settings_;
    service::ServiceTables tables_;
    service::Translator translate_;
    platform::Progress& progress_;
    std::function<bool()> stop_;
    std::unique_ptr<marketdb::MasterList> master_;
    std::unique_ptr<marketdb::OptionSeries> options_;
    std::unique_ptr<fundamentals::FundData> fundData_;
    bool optionsOpened_ = false;
    bool masterFailed_ = false;
    bool hasToday_ = false;
    bool hasHistory_ = false;
    bool hasOptionLists_ = false;
};

// The names of the eight market statistics, in the order of their index.
[[nodiscard]] std::string_view StatisticSymbolName(int index);
// As the missing-data report names them.
[[nodiscard]] std::string_view StatisticTitle(int index);
inline constexpr int kStatisticCount = 8;

}  // namespace tickvane::fetch
