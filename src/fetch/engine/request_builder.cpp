/*
 * Turns tickers into request records and puts them in the store under a key of service symbol and
 * kind. The master table and user lists go through Build, typed tickers through their own loop,
 * and both hand each record found to AddTickerRequests, which branches by class and update flags.
 * Records then pass through Insert, which stamps the date range and notes the flags behind the
 * Has...Requests getters; fundamentals go to the store directly. master_ must be open before
 * tickers are added, because a market looks up its index there. A stopped build returns 0, but
 * what it has inserted stays in the store.
 */
#include "fetch/engine/request_builder.h"

#include <array>

#include "fetch/engine/record_dates.h"
#include "fundamentals/data/fund_tables.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/options/option_bases.h"
#include "marketdb/options/option_series.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/token_list.h"

namespace tickvane::fetch {

using marketdb::ClassType;
using marketdb::SymDesc;
using service::RequestRecord;
namespace option = update_option;

namespace {

constexpr std::array<std::string_view, kStatisticCount> kStatisticSymbols = {"HIGHS", "LOWS", "ADVI", "DECI",
                                                                             "UNCI",  "AVOL", "DVOL", "UVOL"};
constexpr std::array<std::string_view, kStatisticCount> kStatisticTitles = {
    "New Highs", "New Lows", "Adv Issues", "Dec Issues", "Unc Issues", "Adv Volume", "Dec Volume", "Unc Volume"};

// The price request of each class: its kind letter and the option bit that asks for it.
struct ClassRequest {
    // The defaults stand for a class without a price request: a bit of 0 makes AddTickerRequests
    // skip the price part.
    char kind = ' ';
    UpdateOptionFlags bit = 0;
    // Whether tickers of the class may also ask for the lists of their options.
    bool optionLists = false;
};

ClassRequest RequestOfClass(ClassType type) {
    switch (type) {
        case ClassType::Stock:
            return {'S', option::kEquities, true};
        case ClassType::Warrant:
            return {'W', option::kEquities, true};
        case ClassType::Index:
            return {'I', option::kIndices, true};
        case ClassType::MutualFund:
            return {'M', option::kMutualFunds, false};
        case ClassType::Futures:
            return {'U', option::kFutures, true};
        default:
            return {};
    }
}

service::SymbolSource SourceOf(const SymDesc& record) {
    return {.ticker = record.ticker, .cusip = record.cusip, .marketCode = record.market};
}

}  // namespace

std::string_view StatisticSymbolName(int index) {
    // at() throws for an index outside 0 to 7; a negative one becomes a huge unsigned number in
    // the cast and throws as well.
    return kStatisticSymbols.at(static_cast<std::size_t>(index));
}
std::string_view StatisticTitle(int index) {
    return kStatisticTitles.at(static_cast<std::size_t>(index));
}

RequestBuilder::RequestBuilder(service::RecordStore& store, BuildSettings settings, service::ServiceTables tables,
                               service::Translator translate, platform::Progress& progress, std::function<bool()> stop)
    : store_(store),
      settings_(std::move(settings)),
      tables_(std::move(tables)),
      translate_(std::move(translate)),
      progress_(progress),
      stop_(std::move(stop)) {
    const platform::QuietLibErrors quiet;
    if (settings_.fundamentals.HasSource() && (settings_.flags & option::kFundamentals) != 0) {
        // Made when missing, so that the first update with fundamentals asks for them.
        const bool exists = fundamentals::FundamentalFilesExist(fundamentals::kFundDataName);
        fundData_ =
            std::make_unique<fundamentals::FundData>(exists ? platform::OpenMode::Read : platform::OpenMode::Create);
        // A table that cannot be opened leaves the pointer null, and AddFundamentalsRequest then
        // adds nothing; the other requests are still built.
        if (fundData_->isBad()) fundData_.reset();
    }
}

// Defaulted here and not in the header, which only declares the classes its unique_ptrs hold;
// deleting them needs the full types.
RequestBuilder::~RequestBuilder() = default;

int RequestBuilder::FromMasterTable() {
    return Build(nullptr);
}

int RequestBuilder::FromUserList(std::string_view listName) {
    std::unique_ptr<marketdb::UserList> list;
    {
        const platform::QuietLibErrors quiet;
        list = std::make_unique<marketdb::UserList>(listName, platform::OpenMode::Read);
    }
    if (list->isBad()) return Build(nullptr);
    // The list is captured by reference, which holds because Build has finished with the filter
    // when it returns. The node is an argument the lookup needs and is not read here.
    return Build([&list](const SymDesc& record) {
        marketdb::NODEKEEPER node;
        return list->FindSymbol(record.ticker, node);
    });
}

// Polling the progress lets the program's events run, a request to quit among them.
bool RequestBuilder::Stopped() {
    // An empty stop_ counts as no wish to stop, and it is not asked once the progress reports a
    // cancel.
    return progress_.Canceled() || (stop_ && stop_());
}

int RequestBuilder::FromTickers(std::string_view tickers) {
    {
        const platform::QuietLibErrors quiet;
        master_ = std::make_unique<marketdb::MasterList>(platform::OpenMode::Read);
    }
    // Set anew by each build, so that a caller can tell a result of 0 for a failed table from one
    // where nothing was wanted.
    masterFailed_ = master_->isBad();
    if (masterFailed_) return 0;
    const std::vector<std::string> symbols = platform::qortok(tickers);
    int count = 0;
    std::int64_t done = 0;
    for (const std::string& symbol : symbols) {
        progress_.SetPosition(done++, static_cast<std::int64_t>(symbols.size()));
        // A longer ticker is looked up, and logged when missing, by its first kMaxSymbolLength
        // characters.
        const std::string ticker = symbol.substr(0, marketdb::kMaxSymbolLength);
        if (ticker.empty()) continue;
        if (const auto record = master_->FindTicker(ticker)) {
            count += AddTickerRequests(*record, settings_.flags);
        } else {
            platform::LogStringMessage("%s: Ticker symbol not in master list", ticker);
        }
        if (Stopped()) return 0;
    }
    return count;
}

int RequestBuilder::Build(const std::function<bool(const SymDesc&)>& filter) {
    {
        const platform::QuietLibErrors quiet;
        master_ = std::make_unique<marketdb::MasterList>(platform::OpenMode::Read);
    }
    masterFailed_ = master_->isBad();
    if (masterFailed_) return 0;
    // The walk runs over a list of its own, so the lookups AddMarketRequests makes in master_
    // meanwhile do not disturb it.
    const std::vector<SymDesc> records = master_->AllTickers();
    int count = 0;
    std::int64_t done = 0;
    for (const SymDesc& record : records) {
        progress_.SetPosition(done++, static_cast<std::int64_t>(records.size()));
        if (!filter || filter(record)) count += AddTickerRequests(record, settings_.flags);
        if (Stopped()) return 0;
    }
    return count;
}

// The flags come by value because they differ from ticker to ticker: options widen them below, and
// a market asks for its index with kIndices alone. With just kOptionPrices set, a stock that gets
// 3 option requests gets its price request too and returns 4.
int RequestBuilder::AddTickerRequests(const SymDesc& record, UpdateOptionFlags flags) {
    if (!record.active) return 0;
    if (record.type == ClassType::Market) return (flags & option::kMarkets) != 0 ? AddMarketRequests(record) : 0;
    const ClassRequest request = RequestOfClass(record.type);
    // No range means there are no days to ask for. That rules out option and price requests, while
    // option lists and fundamentals do not depend on it and still go out.
    const auto range = ComputeRange(settings_.range, record.lastInterdayDate);
    int count = 0;
    if (record.options && (flags & option::kOptionPrices) != 0 && range) {
        const int options = AddOptionRequests(record, *range);
        // The underlying's prices go into the option data, so they are asked for with its options.
        if (options > 0) flags |= option::kEquities | option::kIndices;
        count += options;
    }
    if (request.optionLists && record.options && (flags & option::kOptionLists) != 0) {
        count += AddOptionListRequests(record);
    }
    if (record.type == ClassType::Stock && (flags & option::kFundamentals) != 0 && AddFundamentalsRequest(record)) {
        ++count;
    }
    if (request.bit != 0 && (flags & request.bit) != 0 && range) {
        RequestRecord price;
        price.kind = request.kind;
        (void)service::FillServiceSymbol(price, SourceOf(record), tables_, translate_);
        // The outcome of filling the symbol needs no test, since Insert turns away a record whose
        // symbol is empty.
        if (Insert(price, range)) ++count;
    }
    return count;
}

// A market's statistics and the index whose prices it shows.
int RequestBuilder::AddMarketRequests(const SymDesc& record) {
    std::unique_ptr<marketdb::Ticker> opened;
    {
        const platform::QuietLibErrors quiet;
        opened = marketdb::GetTicker(record, platform::OpenMode::Read);
    }
    // The cast gives null both for a ticker that was not opened and for one of another class, so
    // one test covers these and a damaged file.
    auto* market = dynamic_cast<marketdb::Market*>(opened.get());
    if (market == nullptr || market->isBad()) {
        platform::LogStringMessage("%s: failed to open file", record.ticker);
        return 0;
    }
    // The last interday day, as for tickers: an intraday snapshot of the breadth is asked for again.
    const auto range = ComputeRange(settings_.range, market->GetDataLastInterdayDate());
    if (!range) return 0;
    int count = 0;
    // The index is asked for even when the update's own flags leave indices out. If it was
    // requested before, Insert refuses the second record and the count does not grow.
    if (const auto index = master_->FindTicker(market->GetName0()))
        count += AddTickerRequests(*index, option::kIndices);
    // We read source 'D' as "the breadth comes from outside", so only such a market asks for it; the others are
    // computed from their stocks after the update.
    if (!market->GetSourceFlag()) return count;
    bool added = false;
    for (int statistic = 0; statistic < kStatisticCount; ++statistic) {
        RequestRecord request;
        request.ticker = record.ticker;
        request.kind = 'Q';
        request.statistic = static_cast<std::int16_t>(statistic);
        // The name joins the market's text and the statistic's: "N" with index 2 gives "NADVI". A
        // table entry replaces it and supplies the number; without one the name itself is sent
        // with the number 1, which leaves values unscaled when the response is multiplied by it.
        const std::string name = market->GetMarket() + std::string(StatisticSymbolName(statistic));
        const auto entry = tables_.Symbol(name);
        request.serviceSymbol = entry ? entry->symbol : name;
        request.number = entry ? entry->number : 1;
        // Insert stands first so that it runs for all eight statistics; with the operands swapped,
        // the first success would short-circuit the rest.
        added = Insert(request, range) || added;
    }
    return count + (added ? 1 : 0);
}

marketdb::OptionSeries* RequestBuilder::Options() {
    // Noted before the attempt, so a store that fails to open is not tried again for every ticker;
    // callers get null and add no option requests.
    if (!optionsOpened_) {
        optionsOpened_ = true;
        const platform::QuietLibErrors quiet;
        options_ = std::make_unique<marketdb::OptionSeries>(marketdb::OptionSeriesMode::Read);
        if (options_->Status() != 0) options_.reset();
    }
    return options_.get();
}

// Only active options that have not expired: the others have no prices to send.
int RequestBuilder::AddOptionRequests(const SymDesc& record, const RequestRange& range) {
    marketdb::OptionSeries* series = Options();
    if (series == nullptr) return 0;
    const marketdb::BusinessDay today = marketdb::ctbday(settings_.range.today.day);
    int count = 0;
    for (const std::string& base : marketdb::GetBasesByUnderlying(record.ticker)) {
        const auto market = marketdb::GetOptionMarket(base);
        for (const marketdb::OptionDesc& desc : series->SeriesOf(base)) {
            // An option that expires today is still asked for, because only an earlier expiry is
            // passed over.
            if (desc.active == 0 || desc.expiry < today) continue;
            RequestRecord request;
            // The record takes the symbol cut to the length limit, while the translation below
            // works on the whole one.
            request.ticker = desc.Symbol().substr(0, marketdb::kMaxSymbolLength);
            request.kind = 'O';
            service::TranslationRequest translation;
            translation.symbol = desc.Symbol();
            translation.market = market ? market->market : std::string();
            translation.kind = 'O';
            // Without a translator there are no option requests at all: nothing else here fills in
            // the service symbol.
            if (!translate_ || !translate_(request, translation)) continue;
            // Set again because translate_ was given the record to write to, and the kind is part
            // of the store key.
            request.kind = 'O';
            if (Insert(request, range)) ++count;
        }
    }
    return count;
}

int RequestBuilder::AddOptionListRequests(const SymDesc& record) {
    int count = 0;
    for (const std::string& base : marketdb::GetBasesByUnderlying(record.ticker)) {
        RequestRecord request;
        request.serviceSymbol = base;
        request.ticker = record.ticker;
        request.kind = 'L';
        request.flags = service::kOptionListFlag;
        // The empty range leaves the dates blank and keeps the list flag set above. The key is
        // made of the base, and the applier looks a list response up by that same base.
        if (Insert(request, std::nullopt)) ++count;
    }
    return count;
}

bool RequestBuilder::AddFundamentalsRequest(const SymDesc& record) {
    if (!fundData_) return false;
    RequestRecord request;
    request.kind = 'F';
    (void)service::FillServiceSymbol(request, SourceOf(record), tables_, translate_);
    request.kind = 'F';
    request.number = 1;
    request.flags = service::kFundamentalsFlag;
    const marketdb::CalendarDay today = settings_.range.today.day;
    const marketdb::Date date = marketdb::j_to_dmy(today);
    // With nothing stored the request starts a year back: on 15 March 2024 it carries 15 March
    // 2023. A stored day replaces that, and source 'H' without a stored day starts today.
    marketdb::CalendarDay from = marketdb::dmy_to_j(date.day, date.month, date.year - 1);
    if (const auto stored = EarliestStoredDay(settings_.fundamentals, *fundData_, record.ticker)) {
        from = marketdb::cfbday(*stored);
    } else if (settings_.fundamentals.source == 'H') {
        from = today;
    }
    request.from = request.to = RecordDateText(from);
    // NoteFlags is not called on this path; it tracks today, history and option lists, and this
    // record carries only the fundamentals flag. False from the store, as for a key already there,
    // keeps the request out of the count.
    return store_.Insert(service::RequestKey(request.serviceSymbol, request.kind), [&] {
        std::vector<std::byte> bytes(RequestRecord::kSize);
        request.Store(bytes);
        return bytes;
    }());
}

bool RequestBuilder::Insert(RequestRecord& record, const std::optional<RequestRange>& range) {
    if (record.serviceSymbol.empty()) return false;
    if (range) {
        // The range's flags replace those in the record and are not merged with them, so a caller
        // that sets flags of its own must pass no range.
        record.flags = range->flags;
        record.from = RecordDateText(range->from);
        record.to = RecordDateText(range->to);
    }
    std::vector<std::byte> bytes(RequestRecord::kSize);
    record.Store(bytes);
    // A second request under one key is no error: the first stays.
    if (!store_.Insert(service::RequestKey(record.serviceSymbol, record.kind), bytes)) return false;
    // Noted only after the store took the record, so the getters do not speak of refused requests.
    NoteFlags(record.flags);
    return true;
}

void RequestBuilder::NoteFlags(std::uint32_t flags) {
    // The three members only go from false to true and so add up over all builds of one object.
    hasToday_ = hasToday_ || (flags & service::kTodayFlag) != 0;
    hasHistory_ = hasHistory_ || (flags & service::kHistoryFlag) != 0;
    hasOptionLists_ = hasOptionLists_ || (flags & service::kOptionListFlag) != 0;
}

}  // namespace tickvane::fetch
