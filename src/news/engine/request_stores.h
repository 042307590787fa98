#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/tickers/sym_desc.h"
#include "news/engine/headline_store.h"
#include "service/record_store.h"
#include "service/records.h"
#include "service/service_tables.h"
#include "service/symbol_rule.h"

// What a download asks the data service for: headline requests in qorreq, which fetchline shares (whoever holds the
// request store's lock may recreate it), and article requests in qorrqart, which is the news program's own. Both lie
// in the home. A request is marked answered only once its replies are stored, so that a retry asks again for what a
// failed conversation lost.
namespace tickvane::news {

using service::ArticleRequest;
using service::RequestRecord;

// Returns false to stop a build; the download's event pump, which lets Cancel arrive.
using Pump = std::function<bool()>;

// Today, or the trading day before it when today is a weekend or a market holiday.
[[nodiscard]] CalendarDay ReferenceDay(CalendarDay today);

class HeadlineRequests {
public:
    static constexpr char kHeadlineKind = 'S';

    HeadlineRequests();
    ~HeadlineRequests();

    // Empties the store, making both files anew.
    [[nodiscard]] bool Create(const platform::Path& directory);
    [[nodiscard]] bool Open(const platform::Path& directory);
    void Close();
    [[nodiscard]] bool IsOpen() const { return store_ != nullptr; }

    // `before`: the day of "Reload history", or nothing for today's headlines.
    void Reset(CalendarDay reference, std::optional<CalendarDay> before);

    // The symbol rule's parts: the service's tables and the connection's translation.
    void SetSymbolRule(service::ServiceTables tables, service::Translator translate);

    // One request for each active stock of the master table that the list holds; every active stock when the list
    // cannot be opened. Nothing when stopped or when the master table cannot be read.
    [[nodiscard]] std::optional<int> BuildFromList(std::string_view list, const Pump& pump);
    // One request for each ticker of a ';'-separated text; a ticker that the master table lacks is logged.
    [[nodiscard]] std::optional<int> BuildFromTickers(std::string_view text, const Pump& pump);
    // The request for one master record: only for an active stock. False when none was written.
    bool Add(const marketdb::SymDesc& ticker);

    [[nodiscard]] std::optional<RequestRecord> Find(std::string_view serviceSymbol);
    [[nodiscard]] bool Rewrite(const RequestRecord& request);

    // The next unanswered request, after the one handed out last, with a flag in `mask` and a symbol.
    [[nodiscard]] std::optional<RequestRecord> NextWanted(std::uint32_t mask);
    void Rewind();
    // Every request in key order, answered ones too.
    [[nodiscard]] std::vector<RequestRecord> All();

private:
    std::unique_ptr<service::RecordStore> store_;
    CalendarDay reference_{0};
    std::optional<CalendarDay> before_;
    service::ServiceTables tables_;
    service::Translator translate_;
};

class ArticleRequests {
public:
    ArticleRequests();
    ~ArticleRequests();

    [[nodiscard]] bool Create(const platform::Path& directory);
    [[nodiscard]] bool Open(const platform::Path& directory);
    void Close();
    [[nodiscard]] bool IsOpen() const { return store_ != nullptr; }

    void Reset(CalendarDay reference) { reference_ = reference; }

    // One request for each headline with an article id, in the given order.
    [[nodiscard]] std::optional<int> BuildFromHeadlines(std::span<const HeadlineRecord> headlines, const Pump& pump);
    // One request for each tagged headline of the store whose article is not there.
    [[nodiscard]] std::optional<int> BuildFromStore(HeadlineStore& store, const Pump& pump);
    bool Add(const HeadlineRecord& headline);

    [[nodiscard]] std::optional<ArticleRequest> Find(std::string_view ticker, std::string_view id,
                                                     std::string_view date);
    [[nodiscard]] bool Rewrite(const ArticleRequest& request);
    [[nodiscard]] std::optional<ArticleRequest> NextWanted(std::uint32_t mask);
    void Rewind();
    [[nodiscard]] std::vector<ArticleRequest> All();

private:
    std::unique_ptr<service::RecordStore> store_;
    CalendarDay reference_{0};
};

}  // namespace tickvane::news
