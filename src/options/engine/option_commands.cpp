/*
 * Carries out the option commands on the option store, the bases and the master table, and reports
 * failures as text in the result. Commands that change option series share one path: silence the
 * library's own error boxes, take the store lock, open the series, test its status, then write.
 * The lock is declared before the series, so the series is closed before the lock is released.
 * Loading takes no lock and answers a failed opening with an empty list. EditOf and EditOption
 * translate between the stored code letters with short years and the plain months, kinds and full
 * years of the dialog.
 */
#include "options/engine/option_commands.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "marketdb/options/option_bases.h"
#include "marketdb/options/option_codes.h"
#include "marketdb/options/option_series.h"
#include "marketdb/options/option_store_lock.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "options/engine/option_texts.h"
#include "platform/errors.h"
#include "platform/programs.h"
#include "platform/text.h"
#include "platform/token_list.h"

namespace tickvane::options {
namespace {

using marketdb::OptionSeries;
using marketdb::OptionSeriesMode;

// The longest token is a base of 3, two codes and two year digits, 7 in all. With a minimum of 4,
// a base of one character needs at least one year digit.
constexpr std::size_t kShortestDeleteToken = 4;
constexpr std::size_t kLongestDeleteToken = 7;
constexpr std::size_t kMostYearDigits = 2;
constexpr std::size_t kLongestEditSymbol = 5;
constexpr int kCentury = 100;

constexpr std::string_view kYearRange = "Please enter an integer between %d and %d.";
constexpr std::string_view kStrikeRange = "Please enter a number between %g and %g.";

// Gives one or two digits without a leading zero: 2012 becomes "12" and 2005 becomes "5".
std::string YearText(int year) {
    return fmt::format("{}", year % kCentury);
}

// Says which of the two refusals a refused write was.
std::string StoreFailure(bool locked) {
    // False means that the lock itself was not obtained; true means that it was held and the
    // opening or writing failed.
    return std::string(locked ? kOpenOptionsFailed : marketdb::kOptionStoreBusy);
}

}  // namespace

// The month code holds both the month and the kind, so two fields of the dialog come from that one
// letter.
OptionEdit EditOf(const OptionDesc& option) {
    return {.symbol = option.Symbol(),
            .month = marketdb::MonthFromCode(option.monthCode),
            .year = marketdb::FullYearOfText(option.year),
            .call = !marketdb::IsPutCode(option.monthCode),
            .strike = option.strike,
            .active = option.active != 0};
}

std::string RebuiltSymbol(std::string_view base, std::string_view symbol, int month, bool call, double strike) {
    char strikeCode = marketdb::StrikeCode(strike);
    // The strike's own code goes first; the letter already in the symbol is the fallback.
    if (strikeCode == 0) strikeCode = marketdb::StrikeCodeOfSymbol(symbol, base);
    std::string rebuilt(base);
    rebuilt += marketdb::MonthCode(month, call);
    // With neither code the result is one character short, and CheckOptionEdit then refuses it by
    // its length.
    if (strikeCode != 0) rebuilt += strikeCode;
    return rebuilt;
}

// Checks year, strike and symbol in this order and reports only the first failure, so the user is
// led to one field at a time.
std::optional<Refusal> CheckOptionEdit(std::string_view base, const OptionEdit& edit) {
    if (edit.year < kFirstOptionYear || edit.year > kLastOptionYear)
        return Refusal{fmt::sprintf(kYearRange, kFirstOptionYear, kLastOptionYear), Field::Year};
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too. Both limits are themselves allowed.
    if (!(edit.strike >= kLowestStrike && edit.strike <= kHighestStrike))
        return Refusal{fmt::sprintf(kStrikeRange, kLowestStrike, kHighestStrike), Field::Strike};
    const std::string_view symbol = edit.symbol;
    // The symbol must be the base and exactly two more characters: a base of 3 needs 5, and a
    // longer base can never pass. A strike code of zero or a blank counts as none.
    if (!symbol.starts_with(base) || symbol.size() != base.size() + 2 || symbol.size() > kLongestEditSymbol ||
        marketdb::StrikeCodeOfSymbol(symbol, base) <= ' ')
        return Refusal{std::string(kInvalidOptionSymbol), Field::Symbol};
    return std::nullopt;
}

EditResult EditOption(const OptionDesc& option, const OptionEdit& edit) {
    // A store or table that cannot be opened is reported in the command's own words.
    const platform::QuietLibErrors quiet;
    // Checked before the lock is taken, so a wrong entry never holds up or touches the store.
    if (auto refusal = CheckOptionEdit(option.base, edit)) return {.stored = std::nullopt, .refusal = refusal};

    OptionDesc edited;
    edited.base = option.base;
    edited.active = edit.active ? 1 : 0;
    edited.strikeCode = marketdb::StrikeCodeOfSymbol(edit.symbol, option.base);
    // Comes from the month and kind chosen in the dialog, not from the letter inside the symbol
    // text.
    edited.monthCode = marketdb::MonthCode(edit.month, edit.call);
    edited.year = YearText(edit.year);
    // Changed as the dialog shows strikes: 37.375 shows as 37.38 and stays 37.375 while that text stays.
    const bool strikeChanged = StrikeEditText(edit.strike) != StrikeEditText(option.strike);
    // Taking the stored value for an unchanged text keeps the rounding of the display from being
    // written back when only another field was edited.
    edited.strike = strikeChanged ? static_cast<float>(marketdb::NormaliseStrike(edit.strike)) : option.strike;
    // Converted by the same function that filled the dialog, so both sides compare as full years
    // and plain months.
    const OptionEdit before = EditOf(option);
    const bool expiryChanged = edit.month != before.month || edit.year != before.year;
    // The third Friday is worked out only for a new month or year, from a two-digit year: 2012
    // goes in as 12. Otherwise the stored date is kept, even if it is another day.
    edited.expiry = expiryChanged ? marketdb::Get3rdFridayDate(edit.month, edit.year % kCentury) : option.expiry;

    const marketdb::OptionStoreLock lock;
    if (!lock) return {.stored = std::nullopt, .refusal = Refusal{StoreFailure(false), Field::None}};
    OptionSeries series(OptionSeriesMode::ReadWrite);
    if (series.Status() != 0) return {.stored = std::nullopt, .refusal = Refusal{StoreFailure(true), Field::None}};
    switch (series.ReplaceInSeries(option, edited)) {
        case OptionSeries::Replaced::Done:
            return {.stored = edited, .refusal = std::nullopt};
        case OptionSeries::Replaced::Exists:
            // Names the symbol field, so the dialog stays open for another symbol. The failures
            // below name no field, which closes it.
            return {.stored = std::nullopt, .refusal = Refusal{std::string(kInvalidOptionSymbol), Field::Symbol}};
        case OptionSeries::Replaced::Missing:
        case OptionSeries::Replaced::Failed:
            break;
    }
    return {.stored = std::nullopt, .refusal = Refusal{StoreFailure(true), Field::None}};
}

// "xyzcr05" becomes XYZCR05: the year is "05", the symbol XYZCR, the strike code R, the month code
// C and the base XYZ, which must then pass IsValidOptionBase.
std::optional<OptionDesc> ParseDeleteToken(std::string_view typed) {
    if (typed.size() < kShortestDeleteToken || typed.size() > kLongestDeleteToken) return std::nullopt;
    // The list can be edited by hand; the codes are capital letters.
    const std::string upper = platform::ToUpper(typed);
    const std::string_view token = upper;
    // Counts digits from the end, two at most; a third one stays part of the symbol. The length
    // check above ensures that the index cannot run below the start.
    std::size_t yearDigits = 0;
    while (yearDigits < kMostYearDigits && platform::IsDigit(token[token.size() - 1 - yearDigits])) ++yearDigits;
    const std::string_view year = token.substr(token.size() - yearDigits);
    const std::string_view symbol = token.substr(0, token.size() - yearDigits);
    // A token such as "XY05" is long enough as a whole but leaves only "XY", too little for a base
    // and two codes.
    if (symbol.size() < 3) return std::nullopt;
    const std::string_view base = symbol.substr(0, symbol.size() - 2);
    if (!marketdb::IsValidOptionBase(base)) return std::nullopt;
    // Base and year are copied into strings, since the views point into a local text. Expiry and
    // strike are blank, because a token does not contain them.
    return OptionDesc{.base = std::string(base),
                      .monthCode = symbol[symbol.size() - 2],
                      .strikeCode = symbol.back(),
                      .year = std::string(year),
                      .expiry = {},
                      .strike = 0,
                      .active = 1};
}

DeleteResult DeleteOptionSymbols(std::string_view text) {
    // A store or table that cannot be opened is reported in the command's own words.
    const platform::QuietLibErrors quiet;
    const marketdb::OptionStoreLock lock;
    if (!lock) return {.deleted = 0, .failure = StoreFailure(false)};
    OptionSeries series(OptionSeriesMode::ReadWrite);
    if (series.Status() != 0) return {.deleted = 0, .failure = StoreFailure(true)};
    DeleteResult result;
    for (const std::string& token : platform::qortok(text)) {
        const auto option = ParseDeleteToken(token);
        // Tokens that do not parse or cannot be deleted are not reported, so the count may be
        // lower than the number of tokens.
        if (option && series.DelFromSeries(*option)) ++result.deleted;
    }
    return result;
}

DeleteResult DeleteTickerOptions(std::string_view tickers) {
    // A store or table that cannot be opened is reported in the command's own words.
    const platform::QuietLibErrors quiet;
    const std::vector<std::string> symbols = platform::qortok(tickers);
    DeleteResult result;
    {
        // The inner block ends the series and the lock before the master table is opened, so the
        // store is not held during the second half.
        const marketdb::OptionStoreLock lock;
        if (!lock) return {.deleted = 0, .failure = StoreFailure(false)};
        OptionSeries series(OptionSeriesMode::ReadWrite);
        if (series.Status() != 0) return {.deleted = 0, .failure = StoreFailure(true)};
        for (const std::string& ticker : symbols)
            for (const std::string& base : marketdb::GetBasesByUnderlying(ticker))
                result.deleted += series.DelAllSeries(base);
    }

    marketdb::MasterList master(marketdb::OpenMode::Read);
    if (master.isBad()) {
        // The series are already deleted at this point, so the result carries both their count and
        // the failure.
        result.failure = std::string(kOpenMasterFailed);
        return result;
    }
    for (const std::string& ticker : symbols) {
        const auto record = master.FindTicker(ticker);
        if (!record) continue;
        const auto opened = marketdb::GetTicker(*record, marketdb::OpenMode::ReadWrite);
        // A ticker that opened only for reading cannot take the change and is skipped, as are
        // those that cannot have options. The loop goes on with the next one.
        if (!opened || opened->GetMode() == marketdb::OpenMode::Read || !opened->CanHaveOptions()) continue;
        opened->SetOptions(false);
        opened->SetChanged();
    }
    return result;
}

// Opening can write: a ticker without bases has its default stored here and not on OK, so it
// remains after a cancel. The result holds either bases or a message.
UnderlyingBases OpenUnderlyingBases(std::string_view ticker) {
    UnderlyingBases result{.bases = marketdb::GetBasesByUnderlying(ticker), .message = {}};
    if (!result.bases.empty()) return result;
    const std::string base = marketdb::DefaultOptionBase(ticker);
    const auto status = marketdb::SetBaseByUnderlying(ticker, base, kDefaultOptionMarket, 0);
    if (status == marketdb::BaseStatus::Stored)
        result.bases.push_back(base);
    else
        result.message = marketdb::BaseStatusMessage(status, ticker, base);
    return result;
}

std::optional<Refusal> StoreUnderlyingBase(std::string_view ticker, std::string_view base, std::string_view market,
                                           int number) {
    // Tested first, so that a blank market gets its own words and no write is attempted.
    if (platform::Trim(market).empty()) return Refusal{std::string(kEnterMarketCode), Field::Market};
    const auto status = marketdb::SetBaseByUnderlying(ticker, base, platform::Trim(market), number);
    switch (status) {
        case marketdb::BaseStatus::Stored:
            return std::nullopt;
        case marketdb::BaseStatus::InvalidMarket:
            return Refusal{marketdb::BaseStatusMessage(status, ticker, base), Field::Market};
        // No default label, so a compiler can warn when a new status is not handled. These three
        // point to the base field.
        case marketdb::BaseStatus::InvalidBase:
        case marketdb::BaseStatus::TickerTooLong:
        case marketdb::BaseStatus::NotWritten:
            break;
    }
    return Refusal{marketdb::BaseStatusMessage(status, ticker, base), Field::Base};
}

RolloverResult Rollover(marketdb::BusinessDay today, platform::Progress& progress) {
    // A store or table that cannot be opened is reported in the command's own words.
    const platform::QuietLibErrors quiet;
    const marketdb::OptionStoreLock lock;
    if (!lock) return {.deleted = 0, .cancelled = false, .failure = StoreFailure(false)};
    OptionSeries series(OptionSeriesMode::ReadWrite);
    if (series.Status() != 0) return {.deleted = 0, .cancelled = false, .failure = StoreFailure(true)};

    // Read whole before the first delete, so that deleting does not move a walk along.
    const std::vector<OptionDesc> options = series.All();
    RolloverResult result;
    const auto total = static_cast<std::int64_t>(options.size());
    // Shows the start of the work before the first option; without options there would be no
    // meaningful total.
    if (total > 0) progress.SetPosition(0, total);
    for (std::int64_t done = 0; done < total; ++done) {
        const OptionDesc& option = options[static_cast<std::size_t>(done)];
        // Only a deletion that succeeded is counted; one that fails does not stop the run.
        if (option.expiry < today && series.DelFromSeries(option)) ++result.deleted;
        progress.SetPosition(done + 1, total);
        // Asked after each option: a cancel seen after the third of ten leaves the position at 3
        // and the other seven untouched, while earlier deletions stand and are counted.
        if (progress.Canceled()) {
            result.cancelled = true;
            break;
        }
    }
    return result;
}

std::vector<marketdb::SymDesc> LoadOptionTickers() {
    // A store or table that cannot be opened leaves the pane empty, without a box.
    const platform::QuietLibErrors quiet;
    std::vector<marketdb::SymDesc> tickers;
    marketdb::MasterList master(marketdb::OpenMode::Read);
    if (master.isBad()) return tickers;
    // Records without a ticker name are dropped along with inactive ones and those without the
    // options mark; the rest keep the table's order.
    for (marketdb::SymDesc& record : master.AllTickers())
        if (!record.ticker.empty() && record.active && record.options) tickers.push_back(std::move(record));
    return tickers;
}

std::vector<OptionDesc> LoadOptionsOf(std::string_view ticker) {
    // A store or table that cannot be opened leaves the pane empty, without a box.
    const platform::QuietLibErrors quiet;
    std::vector<OptionDesc> options;
    // Opened for reading only. A failed opening and a ticker without bases both give an empty
    // list, so the caller cannot tell them apart.
    OptionSeries series(OptionSeriesMode::Read);
    if (series.Status() != 0) return options;
    for (const std::string& base : marketdb::GetBasesByUnderlying(ticker))
        for (OptionDesc& option : series.SeriesOf(base))
            if (!option.base.empty()) options.push_back(std::move(option));
    return options;
}

bool StartOptionDownload() {
    constexpr std::string_view kFetchline = "fetchline";
    // An application object that is no longer valid counts as not running, and the program is
    // started. A running one is only activated and is not passed the argument. The result tells
    // whether the activation or the start succeeded.
    if (const auto running = platform::GetAppObject(kFetchline); running && running->IsValid())
        return platform::ActivateApplication(kFetchline);
    return platform::ExecApplication(kFetchline, {"/o"});
}

}  // namespace tickvane::options
