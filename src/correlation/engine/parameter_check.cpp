/*
 * Turns the choices of the Parameters dialog into a refusal or a run setup, and a setup back into
 * choices. CheckParameters tests the dates, the market index, Source A, Source B and the parents
 * in that order and stops at the first refusal, so the user gets one message at a time; a check
 * that passes returns nothing. SetupFromChoice tests nothing itself and expects a choice that has
 * passed. No state is kept between calls, and a ticker opened for a check is released when its
 * unique_ptr goes out of scope.
 */
#include "correlation/engine/parameter_check.h"

#include <fmt/printf.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/holidays.h"
#include "marketdb/lists/list_name.h"
#include "marketdb/tasks/months_back.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/errors.h"
#include "platform/token_list.h"

namespace tickvane::correlation {
namespace {

using marketdb::TaskKind;
namespace bits = marketdb::type_bits;

// Help contexts that a refusal carries: 170 unless the caller of Refuse names another, 176 for a
// range that is too long or too short, 177 for a parent that is no group or sector.
constexpr int kErrorHelp = 170;
constexpr int kRangeHelp = 176;
constexpr int kGroupHelp = 177;
// The longest ranges, in months. The messages in CheckDates spell them out as 10 years and 2
// years, so a change here needs new text there.
constexpr int kWeeklyMonths = 120;
constexpr int kDailyMonths = 24;
constexpr std::size_t kSymbolWidth = 8;
constexpr std::size_t kLongestTickerText = 899;
// The types an all-pairs source may choose from. The group bits are part of it, so a source made
// of groups alone is accepted there.
constexpr std::uint32_t kAllTypes = bits::kStocks | bits::kIndexes | bits::kMarkets | bits::kMutualFunds |
                                    bits::kFutures | bits::kWarrants | kGroupTypes;
constexpr std::string_view kWeeklyAdvice = "  QOR recommends a period of 1 year for Weekly Data.";
constexpr std::string_view kDailyAdvice = "  QOR recommends a period of 2 months for Daily Data.";

Refusal Refuse(std::string message, ParameterField focus, int help = kErrorHelp) {
    return Refusal{std::move(message), focus, help};
}

// The calendar reports a holiday as a weekday value of its own, so the test is a comparison with
// that value and needs no separate holiday table here.
bool IsHoliday(BusinessDay day) {
    return marketdb::daywk(marketdb::cfbday(day)) == marketdb::Weekday::Holiday;
}

// A malformed symbol gives null without reaching GetTicker. Most callers use the result as a yes
// or no; CheckParents also reads the class. The quiet object is a named local because it has to
// live through the GetTicker call.
std::unique_ptr<marketdb::Ticker> OpenSymbol(const std::string& symbol) {
    if (!marketdb::IsValidSymbol(symbol)) return nullptr;
    const platform::QuietLibErrors quiet;
    return marketdb::GetTicker(symbol, platform::OpenMode::Read);
}

std::optional<Refusal> CheckDates(const ParameterChoice& choice) {
    const BusinessDay first = choice.firstDate;
    const BusinessDay last = choice.lastDate;
    // Tested before anything else, because the comparisons and date arithmetic below need two real
    // dates.
    if (first == marketdb::kNoDate || last == marketdb::kNoDate) {
        return Refuse("Error - Enter both the first and the last date!", ParameterField::FirstDate);
    }
    if (last < first) return Refuse("Error - First date is after last date!", ParameterField::FirstDate);
    if (choice.weekly) {
        // The comparison is strict, so a first date exactly 120 months back still passes.
        if (first < marketdb::DateNMonthsBack(last, kWeeklyMonths)) {
            return Refuse(std::string("Error - For Weekly data the maximum time period for correlating is 10 years!") +
                              std::string(kWeeklyAdvice),
                          ParameterField::FirstDate, kRangeHelp);
        }
        // Steps are business days: with a last date on Friday, last - 4 is the Monday of that
        // week, so Monday passes and Tuesday is refused. Equal dates get past the order test above
        // and are refused here.
        if (first > last - 4) {
            return Refuse(fmt::sprintf("Error - The first date must be at least %s to do a Weekly correlation!",
                                       marketdb::bdate2str(last - 4)) +
                              std::string(kWeeklyAdvice),
                          ParameterField::FirstDate, kRangeHelp);
        }
        return std::nullopt;
    }
    if (first < marketdb::DateNMonthsBack(last, kDailyMonths)) {
        return Refuse(std::string("Error - For Daily data the maximum time period for correlating is 2 years!") +
                          std::string(kDailyAdvice),
                      ParameterField::FirstDate, kRangeHelp);
    }
    // The latest first date is the business day before the last date, moved back over holidays.
    // With a last date on Tuesday and a holiday on Monday it becomes the Friday before. Equal
    // dates are refused by the test that follows.
    BusinessDay latest = last - 1;
    while (IsHoliday(latest)) --latest;
    if (first > latest) {
        return Refuse(fmt::sprintf("Error - The first date must be at least %s to do a Daily correlation!",
                                   marketdb::bdate2str(latest)) +
                          std::string(kDailyAdvice),
                      ParameterField::FirstDate, kRangeHelp);
    }
    return std::nullopt;
}

// Both sources use this, and `focus` tells which list control gets the focus. ListExists is asked
// only about a name that CheckListName finds usable, since the || stops at its first true operand;
// both failures give the same message.
std::optional<Refusal> CheckList(const std::string& list, ParameterField focus) {
    if (list.empty()) return Refuse("Error - You must choose a list!", focus);
    if (marketdb::CheckListName(list) != marketdb::ListNameCheck::Usable || !marketdb::ListExists(list)) {
        return Refuse(fmt::sprintf("Error - %s - List Not Found", list), focus);
    }
    return std::nullopt;
}

// The existence checks and CheckParents all split the typed text here, so they see the same
// symbols.
std::vector<std::string> TypedSymbols(const std::string& tickers) {
    return marketdb::SplitTokens(platform::qortokcheck(tickers, kSymbolWidth), kSymbolWidth);
}

std::optional<Refusal> CheckSourceA(const ParameterChoice& choice) {
    const SourceChoice& a = choice.sourceA;
    if (a.kind != TaskKind::Tickers) {
        // One matching bit is enough. With only kStocks set, an all-pairs run passes, while a
        // component run is refused, because its Source A supplies the parents and these have to be
        // groups or sectors.
        const std::uint32_t wanted = choice.components ? kGroupTypes : kAllTypes;
        if ((a.typeMask & wanted) == 0) {
            return Refuse("Error - You must choose a symbol type!",
                          choice.components ? ParameterField::SourceAGroupTypes : ParameterField::SourceATypes);
        }
        if (a.kind == TaskKind::Lists) return CheckList(a.list, ParameterField::SourceAList);
        return std::nullopt;
    }
    const std::vector<std::string> symbols = TypedSymbols(a.tickers);
    if (symbols.empty()) return Refuse("Error - No Valid Symbols Selected!", ParameterField::SourceATickers);
    // A single symbol that does not open refuses the whole source, even when the others are found;
    // the first such symbol is the one named.
    for (const std::string& symbol : symbols) {
        if (!OpenSymbol(symbol))
            return Refuse(fmt::sprintf("Error - %s Not Found!", symbol), ParameterField::SourceATickers);
    }
    return std::nullopt;
}

std::optional<Refusal> CheckSourceB(const ParameterChoice& choice) {
    const SourceChoice& b = choice.sourceB;
    if (b.kind != TaskKind::Tickers) {
        // A component run takes its Source B from the components of Source A, so an empty type
        // mask is no reason to refuse it.
        if (!choice.components && (b.typeMask & kAllTypes) == 0) {
            return Refuse("Error - You must choose a symbol type!", ParameterField::SourceBTypes);
        }
        if (b.kind == TaskKind::Lists) return CheckList(b.list, ParameterField::SourceBList);
        return std::nullopt;
    }
    const std::vector<std::string> symbols = TypedSymbols(b.tickers);
    if (symbols.empty()) return Refuse("Error - No Valid Symbols Selected!", ParameterField::SourceBTickers);
    for (const std::string& symbol : symbols) {
        if (!OpenSymbol(symbol)) return Refuse("Error - No Valid Symbols Selected!", ParameterField::SourceBTickers);
    }
    return std::nullopt;
}

// A component run takes Source A as the parents, so typed parents must be composites.
std::optional<Refusal> CheckParents(const ParameterChoice& choice) {
    // For a master or list source the type mask already asks for group types, so only typed
    // symbols have their class looked at.
    if (!choice.components || choice.sourceA.kind != TaskKind::Tickers) return std::nullopt;
    for (const std::string& symbol : TypedSymbols(choice.sourceA.tickers)) {
        const auto ticker = OpenSymbol(symbol);
        // A null ticker is passed over: CheckParameters calls CheckSourceA earlier, and that
        // refuses symbols that do not open.
        if (ticker && !marketdb::IsGroupClass(ticker->GetClass())) {
            return Refuse(
                fmt::sprintf("Error - %s is not a Group or Sector.  You must enter a Group or Sector", symbol) +
                    " if you are going to limit comparison to parent symbol. Press F1 for help.",
                ParameterField::SourceATickers, kGroupHelp);
        }
    }
    return std::nullopt;
}

// Starts from an initialized structure and fills just the fields that the kind uses, so a list
// name or ticker text left in the dialog from another kind does not reach the setup.
marketdb::TicTaskStruct SourceOf(const SourceChoice& choice) {
    marketdb::TicTaskStruct source;
    marketdb::InitialzeTaskStructure(source);
    source.kind = choice.kind;
    if (choice.kind == TaskKind::Lists) source.listNames = choice.list.substr(0, marketdb::kTaskListNameLength);
    if (choice.kind == TaskKind::Tickers) source.tickers = choice.tickers.substr(0, kLongestTickerText);
    if (choice.kind != TaskKind::Tickers) source.typeMask = choice.typeMask;
    return source;
}

// Typed tickers have no type choice, so the mask shows as 0 whatever the structure holds.
SourceChoice ChoiceOf(const marketdb::TicTaskStruct& source) {
    return SourceChoice{.kind = source.kind,
                        .list = source.listNames,
                        .tickers = source.tickers,
                        .typeMask = source.kind == TaskKind::Tickers ? 0U : source.typeMask};
}

}  // namespace

std::optional<Refusal> CheckParameters(const ParameterChoice& choice) {
    if (auto refusal = CheckDates(choice)) return refusal;
    if (choice.removeIndex) {
        // Cut to 8 characters exactly as SetupFromChoice cuts it, so the symbol tested is the one
        // the run will use.
        const std::string index = choice.index.substr(0, kSymbolWidth);
        if (index.empty()) return Refuse("Error - No Market Index entered!", ParameterField::Index);
        if (!OpenSymbol(index))
            return Refuse(fmt::sprintf("Error - Market Index %s Not Found!", index), ParameterField::Index);
    }
    if (auto refusal = CheckSourceA(choice)) return refusal;
    if (auto refusal = CheckSourceB(choice)) return refusal;
    return CheckParents(choice);
}

RunSetup SetupFromChoice(const ParameterChoice& choice, const CorrelationParams& earlier) {
    RunSetup setup;
    setup.sourceA = SourceOf(choice.sourceA);
    setup.sourceB = SourceOf(choice.sourceB);
    CorrelationParams& params = setup.params;
    // Copies the earlier parameters first, so what is not assigned below carries over. The index
    // ticker pointer must not: it belongs to a single run, and a copy would outlast the ticker it
    // points to.
    params = earlier;
    params.indexTicker = nullptr;
    params.weekly = choice.weekly;
    params.firstDate = choice.firstDate;
    params.lastDate = choice.lastDate;
    params.matchTaskType = choice.components ? kComponents : kAllPairs;
    params.removeIndex = choice.removeIndex;
    if (choice.removeIndex) params.rsIndex = choice.index.substr(0, kSymbolWidth);
    return setup;
}

// The index is filled in even when it is not removed, so the dialog can still offer the earlier
// symbol. A nonzero task type shows as a component run.
ParameterChoice ChoiceFromSetup(const RunSetup& setup) {
    const CorrelationParams& params = setup.params;
    return ParameterChoice{.sourceA = ChoiceOf(setup.sourceA),
                           .sourceB = ChoiceOf(setup.sourceB),
                           .components = params.matchTaskType != kAllPairs,
                           .weekly = params.weekly,
                           .firstDate = params.firstDate,
                           .lastDate = params.lastDate,
                           .removeIndex = params.removeIndex,
                           .index = params.rsIndex};
}

}  // namespace tickvane::correlation
