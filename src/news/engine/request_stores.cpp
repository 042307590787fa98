/*
 * Builds and tracks the requests of a download in two keyed record stores, one for headlines and
 * one for articles. A caller creates or opens a store, sets the reference day, and for headlines
 * the symbol rule too, before it builds requests from lists, typed tickers or stored headlines.
 * The download then takes unanswered requests one after another, finds the one a reply belongs to
 * and rewrites it with new flags. Both classes walk their store with a single read position, which
 * NextWanted, All and Rewind share. Without an open store, adding and rewriting return false and
 * lookups return nothing.
 */
#include "news/engine/request_stores.h"

#include <array>

#include <fmt/printf.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/holidays.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"
#include "platform/log.h"
#include "platform/token_list.h"

namespace tickvane::news {

namespace {

using service::kAnsweredFlag;
using service::kHistoryFlag;
using service::kTodayFlag;

constexpr std::size_t kTickerLength = 8;

// Insert, Find and Update all go through this key, built to the store's fixed key length. A key
// built in another way would miss the stored records.
[[nodiscard]] marketdb::Key HeadlineKey(std::string_view serviceSymbol) {
    return marketdb::KeyBuilder()
        .String(serviceSymbol)
        .Build(static_cast<std::size_t>(service::kRequestStore.keyLength));
}

// Month, day and two-digit year, each padded with a zero: month 3, day 7 of a year ending in 05
// gives "03/07/05".
[[nodiscard]] std::string RequestDate(CalendarDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    return fmt::sprintf("%02d/%02d/%02d", date.month, date.day, date.year % 100);
}

}  // namespace

// Steps back one calendar day at a time while daywk gives a value above 4. The bound of 14 steps
// ends the loop even if no day qualifies.
CalendarDay ReferenceDay(CalendarDay today) {
    CalendarDay day = today;
    for (int i = 0; i < 14 && static_cast<int>(marketdb::daywk(day)) > 4; ++i)
        day = CalendarDay{static_cast<std::int16_t>(day.Number() - 1)};
    return day;
}

HeadlineRequests::HeadlineRequests() = default;
HeadlineRequests::~HeadlineRequests() = default;

bool HeadlineRequests::Create(const platform::Path& directory) {
    store_ = service::RecordStore::Open(directory, service::kRequestStore, service::StoreOpening::Recreate);
    return store_ != nullptr;
}

bool HeadlineRequests::Open(const platform::Path& directory) {
    store_ = service::RecordStore::Open(directory, service::kRequestStore, service::StoreOpening::ReadWrite);
    return store_ != nullptr;
}

void HeadlineRequests::Close() {
    store_.reset();
}

// Has to come before the requests are built, since Add takes the day and the flags from here and
// the reference starts as day 0. Requests already stored keep their dates.
void HeadlineRequests::Reset(CalendarDay reference, std::optional<CalendarDay> before) {
    reference_ = reference;
    before_ = before;
}

void HeadlineRequests::SetSymbolRule(service::ServiceTables tables, service::Translator translate) {
    tables_ = std::move(tables);
    translate_ = std::move(translate);
}

// Turns a master record into a stored request: the day and its flags first, then the service
// symbol, which is also the key. Two tickers that resolve to the same service symbol therefore
// share one key.
bool HeadlineRequests::Add(const marketdb::SymDesc& ticker) {
    if (!store_ || !ticker.active || ticker.type != marketdb::ClassType::Stock) return false;
    RequestRecord request;
    request.kind = kHeadlineKind;
    CalendarDay day = before_.value_or(reference_);
    // A day after the reference day is pulled back to it. With reference day 700, no `before` asks
    // for 700 as today; 690 asks for 690 as history; 705 asks for 700 with both flags set.
    if (day >= reference_) {
        day = reference_;
        request.flags |= kTodayFlag;
    }
    if (before_) request.flags |= kHistoryFlag;
    request.from = request.to = RequestDate(day);
    const service::SymbolSource source{ticker.ticker, ticker.cusip, ticker.market};
    // Calling an empty std::function throws, so a translator that declines every symbol stands in
    // when none was set.
    const service::Translator none = [](RequestRecord&, const service::TranslationRequest&) { return false; };
    (void)service::FillServiceSymbol(request, source, tables_, translate_ ? translate_ : none);
    // Without a symbol there is no key to store the request under, and NextWanted would pass it
    // over.
    if (request.serviceSymbol.empty()) return false;
    std::array<std::byte, RequestRecord::kSize> bytes{};
    request.Store(bytes);
    return store_->Insert(HeadlineKey(request.serviceSymbol), bytes);
}

// A null filter lets every ticker through, so an empty name, an impossible one and a list that
// fails to open all lead to the whole master table.
std::optional<int> HeadlineRequests::BuildFromList(std::string_view list, const Pump& pump) {
    std::unique_ptr<marketdb::UserList> filter;
    if (!list.empty() && marketdb::ListPath(list)) {
        filter = std::make_unique<marketdb::UserList>(list, platform::OpenMode::Read);
        if (filter->isBad()) filter.reset();
    }
    marketdb::MasterList master(platform::OpenMode::Read);
    if (master.isBad()) return std::nullopt;
    int built = 0;
    for (const marketdb::SymDesc& ticker : master.AllTickers()) {
        marketdb::NODEKEEPER node;
        if ((!filter || filter->FindSymbol(ticker.ticker, node)) && Add(ticker)) ++built;
        // Pumped for each master record, wanted or not, so that Cancel also arrives during a long
        // run of skipped tickers. Requests already inserted stay in the store after a stop.
        if (!pump()) return std::nullopt;
    }
    return built;
}

std::optional<int> HeadlineRequests::BuildFromTickers(std::string_view text, const Pump& pump) {
    marketdb::MasterList master(platform::OpenMode::Read);
    if (master.isBad()) return std::nullopt;
    int built = 0;
    for (const std::string& token : platform::qortok(text)) {
        if (token.empty()) continue;
        // Only the first 8 characters are looked up, so "ABCDEFGHIJ" is searched as "ABCDEFGH";
        // the log line below still shows the whole token.
        if (const auto ticker = master.FindTicker(std::string_view(token).substr(0, kTickerLength))) {
            if (Add(*ticker)) ++built;
        } else {
            platform::LogStringMessage("%s: Ticker symbol not in master list", token);
        }
        if (!pump()) return std::nullopt;
    }
    return built;
}

std::optional<RequestRecord> HeadlineRequests::Find(std::string_view serviceSymbol) {
    if (!store_) return std::nullopt;
    const auto bytes = store_->Find(HeadlineKey(serviceSymbol));
    if (!bytes) return std::nullopt;
    return RequestRecord::Load(*bytes);
}

// The key comes from the request itself, so the caller may change the flags but must keep the
// service symbol; another symbol would address another record.
bool HeadlineRequests::Rewrite(const RequestRecord& request) {
    if (!store_) return false;
    std::array<std::byte, RequestRecord::kSize> bytes{};
    request.Store(bytes);
    return store_->Update(HeadlineKey(request.serviceSymbol), bytes);
}

// Reads on from the store's current position and passes over what does not match. One shared bit
// is enough: a request with both the today and the history flag matches a mask with either. After
// the last record, another round needs Rewind first.
std::optional<RequestRecord> HeadlineRequests::NextWanted(std::uint32_t mask) {
    if (!store_) return std::nullopt;
    while (const auto bytes = store_->Next()) {
        const RequestRecord request = RequestRecord::Load(*bytes);
        if ((request.flags & kAnsweredFlag) == 0 && (request.flags & mask) != 0 && !request.serviceSymbol.empty())
            return request;
    }
    return std::nullopt;
}

void HeadlineRequests::Rewind() {
    if (store_) store_->Rewind();
}

std::vector<RequestRecord> HeadlineRequests::All() {
    std::vector<RequestRecord> all;
    if (!store_) return all;
    store_->Rewind();
    while (const auto bytes = store_->Next()) all.push_back(RequestRecord::Load(*bytes));
    // Leaves the store at its start, so a NextWanted walk that was under way begins again at the
    // first request.
    store_->Rewind();
    return all;
}

ArticleRequests::ArticleRequests() = default;
ArticleRequests::~ArticleRequests() = default;

bool ArticleRequests::Create(const platform::Path& directory) {
    store_ = service::RecordStore::Open(directory, service::kArticleRequestStore, service::StoreOpening::Recreate);
    return store_ != nullptr;
}

bool ArticleRequests::Open(const platform::Path& directory) {
    store_ = service::RecordStore::Open(directory, service::kArticleRequestStore, service::StoreOpening::ReadWrite);
    return store_ != nullptr;
}

void ArticleRequests::Close() {
    store_.reset();
}

bool ArticleRequests::Add(const HeadlineRecord& headline) {
    if (!store_ || headline.article.empty()) return false;
    ArticleRequest request;
    request.ticker = headline.ticker;
    request.date = marketdb::jdate2str(headline.date);
    request.time = marketdb::time2str(headline.time);
    request.id = headline.article;
    // The date is compared after its trip through text, so the flag agrees with the date the
    // request carries. Exactly one of the two flags is set here, unlike for headlines.
    request.flags = marketdb::str2jdate(request.date) == reference_ ? kTodayFlag : kHistoryFlag;
    std::array<std::byte, ArticleRequest::kSize> bytes{};
    request.Store(bytes);
    // The time is not part of the key: ticker, article id and date identify a request.
    return store_->Insert(service::ArticleRequestKey(request.ticker, request.id, request.date), bytes);
}

std::optional<int> ArticleRequests::BuildFromHeadlines(std::span<const HeadlineRecord> headlines, const Pump& pump) {
    int built = 0;
    for (const HeadlineRecord& headline : headlines) {
        if (Add(headline)) ++built;
        if (!pump()) return std::nullopt;
    }
    return built;
}

// Filters while walking the headline store, and pumps once for every stored headline, also for
// those that need no request.
std::optional<int> ArticleRequests::BuildFromStore(HeadlineStore& store, const Pump& pump) {
    int built = 0;
    bool stopped = false;
    const bool read = store.ForEach([&](const StoredHeadline& stored) {
        if (!stored.record.HasArticle() && stored.record.IsTagged() && Add(stored.record)) ++built;
        stopped = !pump();
        return !stopped;
    });
    // A walk that was stopped or failed gives no count, although the requests added up to then
    // remain.
    if (stopped || !read) return std::nullopt;
    return built;
}

std::optional<ArticleRequest> ArticleRequests::Find(std::string_view ticker, std::string_view id,
                                                    std::string_view date) {
    if (!store_) return std::nullopt;
    const auto bytes = store_->Find(service::ArticleRequestKey(ticker, id, date));
    if (!bytes) return std::nullopt;
    return ArticleRequest::Load(*bytes);
}

// Ticker, id and date form the key and must be as they were when the request was added.
bool ArticleRequests::Rewrite(const ArticleRequest& request) {
    if (!store_) return false;
    std::array<std::byte, ArticleRequest::kSize> bytes{};
    request.Store(bytes);
    return store_->Update(service::ArticleRequestKey(request.ticker, request.id, request.date), bytes);
}

// Works as for headlines, with the article id in the symbol's place as the field that must not be
// empty.
std::optional<ArticleRequest> ArticleRequests::NextWanted(std::uint32_t mask) {
    if (!store_) return std::nullopt;
    while (const auto bytes = store_->Next()) {
        const ArticleRequest request = ArticleRequest::Load(*bytes);
        if ((request.flags & kAnsweredFlag) == 0 && (request.flags & mask) != 0 && !request.id.empty()) return request;
    }
    return std::nullopt;
}

void ArticleRequests::Rewind() {
    if (store_) store_->Rewind();
}

std::vector<ArticleRequest> ArticleRequests::All() {
    std::vector<ArticleRequest> all;
    if (!store_) return all;
    store_->Rewind();
    while (const auto bytes = store_->Next()) all.push_back(ArticleRequest::Load(*bytes));
    store_->Rewind();
    return all;
}

}  // namespace tickvane::news
