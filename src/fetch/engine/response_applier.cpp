/*
 * Reads the responses in store order and merges them into tickers, day files of option prices, the
 * option store and the fundamentals table. Process finds the request a response answers, opens the
 * ticker if the kind needs one, and dispatches by kind. One request and one ticker are held at a
 * time, in request_ and ticker_; moving to another writes the old request back and closes the old
 * ticker, so responses of one symbol are best kept together. The apply methods count on request_
 * being set, and note in it what was answered; those for ticker data count on ticker_ as well.
 */
#include "fetch/engine/response_applier.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "fetch/engine/record_dates.h"
#include "fundamentals/data/fund_tables.h"
#include "marketdb/calendar/holidays.h"
#include "marketdb/composites/comp_distribution.h"
#include "marketdb/options/option_series.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "platform/errors.h"
#include "platform/log.h"

namespace tickvane::fetch {

using marketdb::BusinessDay;
using marketdb::CalendarDay;
using marketdb::ClassType;
using marketdb::tagPriceData;
using service::RequestRecord;
using service::ResponseKind;

namespace {

// Kept as plain bytes because a response's kind is read as one, and an enum class value could not
// label a case of that switch.
constexpr auto kSplit = static_cast<std::uint8_t>(ResponseKind::Split);
constexpr auto kPrice = static_cast<std::uint8_t>(ResponseKind::Price);
constexpr auto kStatistic = static_cast<std::uint8_t>(ResponseKind::Statistic);
constexpr auto kDistribution = static_cast<std::uint8_t>(ResponseKind::Distribution);
constexpr auto kFundamental = static_cast<std::uint8_t>(ResponseKind::Fundamental);
constexpr auto kOptionPrice = static_cast<std::uint8_t>(ResponseKind::OptionPrice);
constexpr auto kOptionListEntry = static_cast<std::uint8_t>(ResponseKind::OptionListEntry);

constexpr double kVarianceAbove = 1.25;
constexpr double kVarianceBelow = 0.75;
constexpr std::int64_t kThousandths = 1000;

// The request kind whose key a response belongs to; every price-like kind shares one.
char RequestKindOf(std::uint8_t kind) {
    switch (kind) {
        case kFundamental:
            return 'F';
        case kOptionPrice:
            return 'O';
        case kOptionListEntry:
            return 'L';
        default:
            return 'S';
    }
}

bool NeedsTicker(std::uint8_t kind) {
    // A test by numeric order: any kind numbered from kSplit to kDistributionToRecompute opens a
    // ticker, which matters when kinds are added or renumbered.
    return kind >= kSplit && kind <= response::kDistributionToRecompute;
}

std::vector<std::byte> RequestBytes(const RequestRecord& request) {
    std::vector<std::byte> bytes(RequestRecord::kSize);
    request.Store(bytes);
    return bytes;
}

// The trading day before, not before the ticker's first date.
BusinessDay PreviousDay(BusinessDay day, BusinessDay first) {
    // With a first date of 100 and 104 a holiday, day 105 gives 103. Day 100 gives 99, which is
    // raised to 100, so the result can be the day itself.
    BusinessDay previous = day - 1;
    while (previous > first && marketdb::isBdayHoliday(previous)) --previous;
    return std::max(previous, first);
}

bool OutOfRange(double value, double prior) {
    // Against a prior value of 100, both 125 and 75 still pass while 126 and 74 are out. Against a
    // prior of 0 every positive value is out.
    return value > kVarianceAbove * prior || value < kVarianceBelow * prior;
}

std::string DayText(BusinessDay day) {
    return RecordDateText(marketdb::cfbday(day));
}

// Letters 'A' to 'L' are the calls of January to December, 'M' to 'X' the puts.
int MonthOfCode(char code) {
    if (code >= 'A' && code <= 'L') return code - 'A' + 1;
    if (code >= 'M' && code <= 'X') return code - 'M' + 1;
    // Stands for a character in neither range, lower-case letters included; ApplyOptionListEntry
    // drops an entry on it.
    return 0;
}

}  // namespace

ResponseApplier::ResponseApplier(service::RecordStore& requests, ResponseStore& responses, ApplySettings settings,
                                 platform::Progress& progress, std::function<bool()> stop)
    : requests_(requests),
      responses_(responses),
      settings_(std::move(settings)),
      progress_(progress),
      stop_(std::move(stop)) {}

ResponseApplier::~ResponseApplier() = default;

std::int64_t ResponseApplier::Apply() {
    // Every ticker closed here writes its master record, so the table stays open for the run.
    const marketdb::MasterWriterHold masterWriter;
    const std::int64_t total = responses_.Count();
    progress_.SetTitle(fmt::format("Processing {} Symbols", total));
    std::int64_t read = 0;
    // Asked before a response is taken, so a stop falls between two responses and the ticker and
    // request in hand are still finished below.
    while (!(stop_ && stop_())) {
        const auto response = responses_.Next();
        if (!response) break;
        progress_.SetPosition(++read, total);
        Process(*response);
    }
    // The last ticker and the last request have no successor to push them out, so they are closed
    // and written back here.
    FinishTicker();
    WriteBackRequest();
    optionFiles_.Close();
    options_.reset();
    fundData_.reset();
    progress_.SetLine1("");
    return read;
}

void ResponseApplier::Process(const service::RecordStore::Record& response) {
    const std::uint8_t kind = ResponseKindOf(response);
    // A list request was stored under the option base, not under a ticker's service symbol, so its
    // response is looked up by the base too.
    const std::string symbol = kind == kOptionListEntry
                                   ? platform::LoadText(response, response::kListBase, response::kListBaseWidth)
                                   : ResponseSymbol(response);
    if (!MoveToRequest(symbol, RequestKindOf(kind))) {
        platform::LogStringMessage("%s: no request made for this ticker", ResponseSymbol(response));
        return;
    }
    if (NeedsTicker(kind)) {
        if (!OpenTickerOf()) return;
        // A market keeps breadth and nothing else; statistics are for markets only.
        const bool market = dynamic_cast<marketdb::Market*>(ticker_.get()) != nullptr;
        // Refuses both mismatches at once: a statistic for a ticker that is no market, and a
        // price, split or distribution for one that is.
        if ((kind == kStatistic) != market) {
            platform::LogStringMessage("%s: unknown response from service", ResponseSymbol(response));
            return;
        }
    } else {
        // Option and fundamental responses work without a ticker, so the open one is closed and
        // does not stay locked while they are stored.
        FinishTicker();
    }
    const auto day = RecordDay(ResponseDate(response));
    // A list entry carries its own expiry and can do without a date. The other kinds use *day
    // below, so a response without a readable date must end here.
    if (!day && kind != kOptionListEntry) return;
    switch (kind) {
        case kSplit:
            ApplySplit(*day, platform::Load<float>(response, response::kSplitRatio));
            break;
        case kPrice:
            ApplyPrice(*day, response);
            break;
        case kStatistic:
            ApplyStatistic(*day, response);
            break;
        case response::kDistributionToRecompute:
            // Only adds a note for FinishTicker, which passes it to the recalculation; the amount
            // itself is then handled as an ordinary distribution.
            distributionsToRecompute_ = true;
            [[fallthrough]];
        case kDistribution:
            ApplyDistribution(*day, platform::Load<float>(response, response::kDistributionAmount));
            break;
        case kFundamental:
            ApplyFundamental(*day, response);
            break;
        case kOptionPrice:
            ApplyOptionPrice(*day, response);
            break;
        case kOptionListEntry:
            ApplyOptionListEntry(response);
            break;
        default:
            platform::LogStringMessage("%s: unknown response from service", ResponseSymbol(response));
            break;
    }
}

bool ResponseApplier::MoveToRequest(const std::string& symbol, char kind) {
    const char keyCharacter = service::RequestKeyCharacter(kind);
    // Key characters are compared and not kinds, because RequestKindOf answers 'S' for a price
    // whose request may be of another price-like kind.
    if (request_ && request_->serviceSymbol == symbol && service::RequestKeyCharacter(request_->kind) == keyCharacter) {
        return true;
    }
    // The old request is saved before the lookup, so its marks are kept even when no request is
    // found; request_ is then empty.
    WriteBackRequest();
    const auto found = requests_.Find(service::RequestKey(symbol, kind));
    if (!found) return false;
    request_ = RequestRecord::Load(*found);
    progress_.SetLine1(fmt::format("Processing {}...", request_->ticker));
    return true;
}

void ResponseApplier::WriteBackRequest() {
    if (!request_) return;
    (void)requests_.Update(service::RequestKey(request_->serviceSymbol, request_->kind), RequestBytes(*request_));
    request_.reset();
}

bool ResponseApplier::OpenTickerOf() {
    const std::string& symbol = request_->ticker;
    if (ticker_ && ticker_->GetSymbol() == symbol) return true;
    FinishTicker();
    {
        const platform::QuietLibErrors quiet;
        ticker_ = marketdb::GetTicker(symbol, platform::OpenMode::ReadWrite);
    }
    if (!ticker_ || ticker_->isBad()) {
        // A bad ticker must not stay in ticker_, or FinishTicker would later work on it.
        ticker_.reset();
        progress_.SetLine1("");
        platform::LogStringMessage("%s: failed to open file", symbol);
        return false;
    }
    ticker_->HoldLockedUntilClose();
    // The merge state belongs to one ticker; starting afresh keeps the count of refused days from
    // running on into the next.
    merge_ = {};
    return true;
}

void ResponseApplier::FinishTicker() {
    if (!ticker_) return;
    // Distributions are applied once, when all of the fund's responses in this run of them are
    // merged, and while the ticker is still open, since CompDistribution works on it.
    if (distributionsRecorded_ && ticker_->GetClass() == ClassType::MutualFund) {
        progress_.SetLine1(fmt::format("processing {} distributions...", ticker_->GetSymbol()));
        marketdb::CompDistribution distribution(&progress_, *ticker_, marketdb::kNoDate, 0.0);
        if (!distribution.isBad() && distribution.DoIt(distributionsToRecompute_)) {
            platform::LogStringMessage("%s: applied distributions", ticker_->GetSymbol());
        }
    }
    // A single refused record gets no line here; the summary starts at two.
    if (merge_.refusedRecords > 1) {
        platform::LogStringMessage("%s: %d of its days were not stored.", ticker_->GetSymbol(), merge_.refusedRecords);
    }
    (void)ticker_->Close();
    ticker_.reset();
    // Both flags are set only while a ticker is open, so clearing them after its close is enough
    // to keep them from the next one.
    distributionsRecorded_ = false;
    distributionsToRecompute_ = false;
}

// A request is answered by its last day; an earlier one moves its start past that day.
void ResponseApplier::MarkDay(CalendarDay day) {
    const auto to = RecordDay(request_->to);
    if (to && day == *to) {
        request_->flags |= service::kAnsweredFlag;
        return;
    }
    // For a request from 03/04 to 03/08, a row of 03/06 moves the start to 03/07.
    request_->from = RecordDateText(day + 1);
    // When the row of the business day before the last one arrives, today is all that remains, so
    // the request no longer counts as history. With an end on Friday 03/08, the row of Thursday
    // 03/07 clears the flag.
    if ((request_->flags & service::kTodayFlag) != 0 && to && marketdb::ctbday(day) == marketdb::ctbday(*to) - 1) {
        request_->flags &= ~service::kHistoryFlag;
    }
}

void ResponseApplier::MarkStatisticDay(CalendarDay day) {
    const auto to = RecordDay(request_->to);
    if (to && day == *to) {
        request_->flags |= service::kAnsweredFlag;
        return;
    }
    // Unlike a price row, a day in the middle of the range leaves the start alone, so the days
    // before it stay in the request; only the row of the first day moves it.
    if (RecordDay(request_->from) == day) MarkDay(day);
}

void ResponseApplier::ApplySplit(CalendarDay day, float ratio) {
    if (ratio == 0) return;
    const marketdb::SplitInfo last = ticker_->GetSplitInfo();
    // A split on or before the day of the last recorded one is passed over, so receiving the same
    // split again does not adjust the prices twice. A negative day number means that none is
    // recorded.
    if (last.day.Number() >= 0 && last.day >= day) return;
    const BusinessDay business = marketdb::ctbday(day);
    const std::string symbol = ticker_->GetSymbol();
    bool apply = (settings_.flags & update_option::kSplits) != 0;
    if (ticker_->GetClass() == ClassType::MutualFund) {
        // A fund's volume field holds its distributions: a split on a day with one is not the fund's own.
        apply = (settings_.flags & update_option::kDistributions) != 0 && business >= ticker_->GetFirstDate() &&
                ticker_->Prices()[business].volume == 0;
    }
    if (!apply) {
        platform::LogStringMessage("%-8s %s: %g:1 split received but not processed", symbol, RecordDateText(day),
                                   ratio);
        return;
    }
    // The split is recorded only once applied, so that a split passed over can still be applied on a reload.
    marketdb::CompSplit split(&progress_, *ticker_, business, ratio);
    // DoIt runs only on a split that was set up without error, and the line is logged only when it
    // succeeds.
    if (!split.isBad() && split.DoIt()) {
        platform::LogStringMessage("%-8s %s: applied a %g:1 split", symbol, RecordDateText(day), ratio);
    }
}

// A fund's price row carries its distribution, in thousandths, where a stock's carries open interest; a fund has one
// price for the day.
void ResponseApplier::TakeFundDistribution(marketdb::DayUpdate& update, BusinessDay business, std::int64_t amount) {
    // A day after the last date has no row yet, so its stored amount counts as 0.
    const std::int64_t stored = business <= ticker_->GetLastDate() ? ticker_->Prices()[business].volume : 0;
    if ((settings_.flags & update_option::kDistributions) != 0 && amount > 0) {
        // The amount goes into the update even when it equals the stored one, but only a changed
        // amount is logged and makes FinishTicker recalculate. An amount of 250 against a stored 0
        // is logged as $0.25.
        update.distribution = amount;
        if (amount != stored) {
            platform::LogStringMessage("%-8s %s: $%.2f dividend distribution", ticker_->GetSymbol(),
                                       RecordDateText(update.date), static_cast<double>(amount) / kThousandths);
            distributionsRecorded_ = true;
        }
    }
    update.open = update.high = update.low = update.close;
}

void ResponseApplier::ApplyPrice(CalendarDay day, platform::ByteView response) {
    // Comes before the checks, so a row that is then dropped, such as one before the ticker's
    // first date, still counts as an answer.
    MarkDay(day);
    const BusinessDay business = marketdb::ctbday(day);
    const BusinessDay first = ticker_->GetFirstDate();
    if (business < first) return;
    const bool fund = ticker_->GetClass() == ClassType::MutualFund;
    // A first date after the last one is how a ticker without rows shows itself.
    const bool emptyFile = first > ticker_->GetLastDate();
    const BusinessDay previousDay = PreviousDay(business, first);
    // True for the first trading day and for the one after it, whose previous day is the first
    // date itself; checking begins with the third.
    const bool firstBar = previousDay <= first;
    const std::int64_t number = request_->number;

    marketdb::DayUpdate update;
    update.date = day;
    update.open = platform::Load<float>(response, response::kOpen);
    update.high = platform::Load<float>(response, response::kHigh);
    update.low = platform::Load<float>(response, response::kLow);
    update.close = platform::Load<float>(response, response::kClose);
    const std::int64_t field47 = platform::Load<std::int32_t>(response, response::kOpenInterest);
    update.previousOpenInterest = platform::Load<std::int32_t>(response, response::kPreviousOpenInterest);
    if (fund) {
        TakeFundDistribution(update, business, field47);
    } else {
        // The service sends volumes divided by the symbol's number; 64 bits hold them until they are stored.
        update.volume = std::int64_t{platform::Load<std::int32_t>(response, response::kVolume)} * number;
        update.openInterest = update.previousOpenInterest != 0 ? field47 * number : field47;
    }

    // The check only writes log lines and does not keep a bar from being stored. It runs before
    // the merge and compares with the row of the previous trading day.
    if ((settings_.flags & update_option::kCheckData) != 0 && !firstBar && !emptyFile) {
        const tagPriceData previous = ticker_->Prices()[previousDay];
        tagPriceData bar;
        // A missing open is replaced by the previous close for the check alone; the update keeps
        // what was received.
        bar.open = fund ? update.close : (update.open > 0 ? update.open : previous.close);
        bar.high = fund ? update.close : update.high;
        bar.low = fund ? update.close : update.low;
        bar.close = update.close;
        // The check takes volume in hundreds, so 50 shares count as none. The floor of 0 keeps a
        // negative volume from turning into a huge unsigned one.
        bar.volume = fund ? 0 : static_cast<std::uint32_t>(std::max<std::int64_t>(0, update.volume / 100));
        CheckBar(business, bar, previous);
    }

    // Taken before the merge, which can move this date, so that it can be put back for an intraday
    // bar.
    const BusinessDay lastInterday = ticker_->GetLastInterdayDate();
    const bool hadDistributions = merge_.distributions;
    const marketdb::MergeResult result = marketdb::MergePriceRecord(*ticker_, update, merge_);
    // Whatever the merge does to this member is undone; the applier follows distributions in
    // distributionsRecorded_ instead.
    merge_.distributions = hadDistributions;
    if (result != marketdb::MergeResult::Stored) return;
    // Today's intraday bar does not complete the day.
    const auto to = RecordDay(request_->to);
    // The old date is restored only for a row at or past the end of an intraday request, so
    // earlier rows still advance it. As ranges start after the last interday day, the next update
    // then asks for today again.
    if ((request_->flags & service::kIntradayFlag) != 0 && to && *to <= day &&
        ticker_->GetLastInterdayDate() != lastInterday) {
        (void)ticker_->SetLastInterdayDate(lastInterday);
    }
    if (ticker_->HasOptions() && (settings_.flags & update_option::kOptionPrices) != 0) {
        // Must follow the merge, because the record is made from the stored row and not from the
        // response.
        WriteUnderlyingRecord(business);
    }
}

void ResponseApplier::CheckBar(BusinessDay day, const tagPriceData& bar, const tagPriceData& previous) {
    const std::string symbol = ticker_->GetSymbol();
    const std::string date = DayText(day);
    // An empty bar gets this one line, as the comparisons below would only repeat the same news.
    if (bar.open == 0 && bar.high == 0 && bar.low == 0 && bar.close == 0 && bar.volume == 0) {
        platform::LogStringMessage("%-8s %s: no data", symbol, date);
        return;
    }
    if (bar.open > bar.high) platform::LogStringMessage("%-8s %s: open is greater than the high", symbol, date);
    if (bar.open < bar.low) platform::LogStringMessage("%-8s %s: open is less than the low", symbol, date);
    // The mask tells which fields the ticker has, so that a missing volume or a high and low it
    // does not carry raise no warning.
    std::uint16_t mask = ticker_->GetFieldMask();
    if (ticker_->GetClass() == ClassType::MutualFund) mask = ticker_->GetEffectiveFieldMask();
    if ((mask & marketdb::field_mask::kVolume) != 0 && bar.volume == 0) {
        platform::LogStringMessage("%-8s %s: no volume", symbol, date);
    }
    // A row marked as a holiday is no measure for the variance, so the comparison ends here.
    if (previous.weekday == marketdb::Weekday::Holiday) return;
    bool out = OutOfRange(bar.close, previous.close);
    if ((mask & marketdb::field_mask::kHighLow) != 0) {
        out = out || OutOfRange(bar.high, previous.high) || OutOfRange(bar.low, previous.low);
    }
    if (out) platform::LogStringMessage("%-8s %s: 25%% variance from prior values", symbol, date);
}

void ResponseApplier::ApplyStatistic(CalendarDay day, platform::ByteView response) {
    MarkStatisticDay(day);
    // The cast to a reference would throw for another class; Process has already made sure that a
    // statistic comes with a market.
    auto& market = dynamic_cast<marketdb::Market&>(*ticker_);
    const int index = platform::Load<std::int16_t>(response, response::kStatisticIndex);
    if (index < 0 || index >= 8) {
        platform::LogStringMessage("Market field for %s not found", ResponseSymbol(response));
        return;
    }
    if (platform::Load<std::int32_t>(response, response::kStatisticType) != response::kIntegerValue) return;
    // Widened to 64 bits before the multiplication, so that the product does not overflow 32 bits.
    const std::int64_t value =
        std::int64_t{platform::Load<std::int32_t>(response, response::kStatisticValue)} * request_->number;
    // Index 0 becomes '1' and index 7 becomes '8', so the series values must stay consecutive
    // characters in the order of the statistics.
    const auto series = static_cast<marketdb::BreadthSeries>('1' + index);
    (void)marketdb::MergeBreadthRecord(market, {.date = day, .series = series, .value = value}, merge_);
}

void ResponseApplier::ApplyDistribution(CalendarDay day, float amount) {
    if ((settings_.flags & update_option::kDistributions) == 0) return;
    if (ticker_->GetClass() != ClassType::MutualFund) return;
    const BusinessDay business = marketdb::ctbday(day);
    // A distribution is written into an existing row, so a day outside the stored dates has
    // nowhere to go.
    if (business < ticker_->GetFirstDate() || business > ticker_->GetLastDate()) return;
    // Rounded: 0.29 dollars is 289.99... thousandths in binary.
    const auto thousandths = static_cast<std::int64_t>(std::llround(static_cast<double>(amount) * kThousandths));
    tagPriceData bar = ticker_->Prices()[business];
    // An amount already stored changes nothing and starts no recalculation. A negative one is
    // refused because the field is unsigned. cmp_equal compares the signed and the unsigned number
    // by value.
    if (thousandths < 0 || std::cmp_equal(bar.volume, thousandths)) return;
    bar.volume = static_cast<std::uint32_t>(thousandths);
    ticker_->Prices()[business] = bar;
    platform::LogStringMessage("%-8s %s: $%.2f dividend distribution", ticker_->GetSymbol(), RecordDateText(day),
                               static_cast<double>(amount));
    distributionsRecorded_ = true;
}

marketdb::OptionSeries* ResponseApplier::Options(bool write) {
    if (!optionsOpened_) {
        // Set before the attempt, so a store that cannot be opened is logged once and not for
        // every option response; later calls just return null.
        optionsOpened_ = true;
        const platform::QuietLibErrors quiet;
        options_ = std::make_unique<marketdb::OptionSeries>(write ? marketdb::OptionSeriesMode::ReadWrite
                                                                  : marketdb::OptionSeriesMode::Read);
        if (options_->Status() != 0) {
            platform::LogStringMessage("The option store could not be opened; option data were not stored.");
            options_.reset();
        }
    }
    return options_.get();
}

void ResponseApplier::ApplyOptionPrice(CalendarDay day, platform::ByteView response) {
    const auto to = RecordDay(request_->to);
    // Only the row of the last day marks the request; earlier rows leave its start where it was.
    if (to && day == *to) request_->flags |= service::kAnsweredFlag;
    const std::string& symbol = request_->ticker;
    // The symbol is the base followed by a month letter and a strike letter: "IBMAJ" splits into
    // "IBM", 'A' and 'J'. Fewer than three characters would leave no base.
    if (symbol.size() < 3) return;
    const std::string base = symbol.substr(0, symbol.size() - 2);
    const char monthCode = symbol[symbol.size() - 2];
    const char strikeCode = symbol.back();
    marketdb::OptionSeries* series = Options(false);
    if (series == nullptr) return;
    const auto desc = series->Find(base, monthCode, strikeCode);
    // The year and the strike come from the option store, so a price for an option it does not
    // know cannot make a full record.
    if (!desc) return;
    const OptionStems stems = StemsOfBase(base);
    OptionPriceRecord record;
    record.stem = stems.record;
    record.name = fmt::format("{} {}{}", base, monthCode, strikeCode);
    record.open = platform::Load<float>(response, response::kOpen);
    record.high = platform::Load<float>(response, response::kHigh);
    record.low = platform::Load<float>(response, response::kLow);
    record.close = platform::Load<float>(response, response::kClose);
    record.volume = static_cast<float>(platform::Load<std::int32_t>(response, response::kVolume));
    record.openInterest = static_cast<float>(platform::Load<std::int32_t>(response, response::kOpenInterest));
    record.date = day;
    record.callPut = monthCode <= 'L' ? 'C' : 'P';
    record.expiryMonth = static_cast<std::int16_t>(MonthOfCode(monthCode));
    record.expiryYear = static_cast<std::int16_t>(marketdb::FullYearOfText(desc->year) % 100);
    record.strikeCode = strikeCode;
    // The record holds the strike modulo 100, so 135 is written as 35.
    record.strike = std::fmod(desc->strike, 100.0F);
    (void)optionFiles_.Write(OptionFilePath(settings_.optionDirectory, stems.files, day, ".od"), record);
}

void ResponseApplier::WriteUnderlyingRecord(BusinessDay day) {
    const tagPriceData bar = ticker_->Prices()[day];
    OptionPriceRecord record;
    // One stem serves for both the record and the file name. The name and the option fields keep
    // their defaults, as the record is the underlying's.
    record.stem = UnderlyingStem(ticker_->GetSymbol());
    record.open = bar.open;
    record.high = bar.high;
    record.low = bar.low;
    record.close = bar.close;
    record.volume = static_cast<float>(bar.volume);
    record.openInterest = static_cast<float>(bar.openInterest);
    record.date = marketdb::cfbday(day);
    (void)WriteUnderlyingFile(OptionFilePath(settings_.optionDirectory, record.stem, record.date, ".ud"), record);
}

void ResponseApplier::ApplyOptionListEntry(platform::ByteView response) {
    // A list is answered by what it brought, whatever its entries are.
    request_->flags |= service::kAnsweredFlag;
    const auto monthCode = static_cast<char>(platform::Load<std::uint8_t>(response, response::kListMonthCode));
    const auto strikeCode = static_cast<char>(platform::Load<std::uint8_t>(response, response::kListStrikeCode));
    // Neither code may be a digit, and the month code must also be one of the letters 'A' to 'X'.
    // The casts are needed because isdigit is undefined for negative values.
    if (std::isdigit(static_cast<unsigned char>(monthCode)) != 0 ||
        std::isdigit(static_cast<unsigned char>(strikeCode)) != 0 || MonthOfCode(monthCode) == 0) {
        return;
    }
    const std::string yearText = platform::LoadText(response, response::kListYear, response::kListYearWidth);
    std::optional<BusinessDay> expiry;
    // The expiry sent by the service comes first. Without a readable one it is worked out as the
    // third Friday of the month and year, code 'C' or 'O' meaning March; with no year text either,
    // the entry is dropped.
    if (const auto date = RecordDay(platform::LoadText(response, response::kListExpiry, response::kListExpiryWidth))) {
        expiry = marketdb::ctbday(*date);
    } else if (!yearText.empty()) {
        expiry = marketdb::Get3rdFridayDate(MonthOfCode(monthCode), marketdb::FullYearOfText(yearText));
    }
    // An option that expires today is not added any more, although the request builder still asks
    // for the price of a known one on that day.
    if (!expiry || marketdb::cfbday(*expiry) <= settings_.today) return;
    marketdb::OptionSeries* series = Options(true);
    if (series == nullptr) return;
    marketdb::OptionDesc desc;
    desc.base = platform::LoadText(response, response::kListBase, response::kListBaseWidth);
    desc.monthCode = monthCode;
    desc.strikeCode = strikeCode;
    // Taken from the expiry and not from the text received, so that the two agree.
    desc.year = fmt::format("{}", marketdb::j_to_dmy(marketdb::cfbday(*expiry)).year % 100);
    desc.expiry = *expiry;
    desc.strike = platform::Load<float>(response, response::kListStrike);
    // The request builder passes over options whose active field is 0, so this makes the new one
    // part of later price requests.
    desc.active = 1;
    (void)series->AddToSeries(desc);
}

fundamentals::FundData* ResponseApplier::Fundamentals() {
    // Tried once for the applier's lifetime, as with the option store; a missing table is created.
    if (!fundDataOpened_) {
        fundDataOpened_ = true;
        const platform::QuietLibErrors quiet;
        const bool exists = fundamentals::FundamentalFilesExist(fundamentals::kFundDataName);
        fundData_ = std::make_unique<fundamentals::FundData>(exists ? platform::OpenMode::ReadWrite
                                                                    : platform::OpenMode::Create);
        if (fundData_->isBad()) {
            platform::LogStringMessage("The fundamentals table could not be opened; fundamentals were not stored.");
            fundData_.reset();
        }
    }
    return fundData_.get();
}

void ResponseApplier::ApplyFundamental(CalendarDay day, platform::ByteView response) {
    // Marked before the checks, so a value that is not stored still counts as an answer.
    request_->flags |= service::kAnsweredFlag;
    const std::int16_t field = platform::Load<std::int16_t>(response, response::kFieldNumber);
    // Without a configured source there is nothing to file the value under, and a negative field
    // number is not taken as a field.
    if (!settings_.fundamentals.HasSource() || field < 0) return;
    fundamentals::FundData* table = Fundamentals();
    if (table == nullptr) return;
    fundamentals::FundDesc desc;
    desc.ticker = request_->ticker;
    desc.source = settings_.fundamentals.StoredSource();
    desc.field = field;
    desc.date = marketdb::ctbday(day);
    desc.value = platform::Load<float>(response, response::kFieldValue);
    if (!table->AddFundamentals(desc)) {
        platform::LogStringMessage("%s: a fundamental value could not be stored", request_->ticker);
    }
}

}  // namespace tickvane::fetch
