/*
 * Simulates a test's trades bar by bar and streams the positions into a result file, or reads such
 * a file back record by record. In a run, Open writes a placeholder header, RunTicker walks one
 * ticker and hands its positions to AddPosition, and Close puts the finished header over the
 * placeholder before committing. AddPosition buffers the encoded records in pending_ and adds
 * their figures to header_, so the header is complete only at Close. Abandon is the common way
 * back to Mode::Closed, on success as well as on failure.
 */
#include "rules/model/backtest_engine.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/bytes.h"
#include "platform/log.h"

namespace tickvane::rules {

using marketdb::BusinessDay;
using marketdb::kNoDate;

namespace {

// A bar with no close above 0 stands for a day without trading: an empty week or a holiday.
bool IsTradingBar(const indicators::BarSeries& bars, std::size_t bar) {
    return bars.Close()[bar] > 0;
}

// Both days become calendar day numbers first, so weekends count: from a Friday to the next Monday
// is 3 days, not 1.
int CalendarDaysBetween(BusinessDay from, BusinessDay to) {
    return marketdb::cfbday(to).Number() - marketdb::cfbday(from).Number();
}

// Percentages as the thresholds compare them.
float Fraction(std::int32_t percent) {
    return static_cast<float>(percent) / 100.0F;
}

// The first bar on or after `from`, and the last on or before `to`, that pass `usable`; nothing when none lies
// between them.
template <typename Usable>
std::optional<std::pair<std::size_t, std::size_t>> BarsWithin(const indicators::BarSeries& bars, BusinessDay from,
                                                              BusinessDay to, Usable usable) {
    const auto days = bars.Days();
    // Both searches need the days in ascending order. `end` is one past the last bar on or before
    // `to`; the loops then drop unusable bars from either side.
    std::size_t first = static_cast<std::size_t>(std::ranges::lower_bound(days, from) - days.begin());
    std::size_t end = static_cast<std::size_t>(std::ranges::upper_bound(days, to) - days.begin());
    while (first < end && !usable(first)) ++first;
    while (end > first && !usable(end - 1)) --end;
    // When `from` is later than `to`, `first` can already lie past `end`, so this must not test
    // for equality alone.
    if (first >= end) return std::nullopt;
    return std::pair{first, end - 1};
}

// The bars a ticker is tested on, [first, end): the test's range within the ticker's data. Weekly data counts each
// day as its week's Friday.
std::pair<std::size_t, std::size_t> TestBars(const BackTestDefinition& definition, const indicators::BarSeries& bars,
                                             bool weekly) {
    const auto toWeek = [weekly](BusinessDay day) { return weekly ? marketdb::FridayOfWeek(day) : day; };
    const auto days = bars.Days();
    // front() and back() need at least one bar, which RunTicker checks before it calls this.
    BusinessDay from = definition.fromDate == kNoDate ? days.front() : toWeek(definition.fromDate);
    BusinessDay to = definition.toDate == kNoDate ? days.back() : toWeek(definition.toDate);
    from = std::max(from, toWeek(days.front()));
    to = std::min(to, toWeek(days.back()));
    // A range wholly before or after the data gives first == end, and the caller's loop then does
    // nothing.
    return {static_cast<std::size_t>(std::ranges::lower_bound(days, from) - days.begin()),
            static_cast<std::size_t>(std::ranges::upper_bound(days, to) - days.begin())};
}

struct Trade {
    std::size_t bar = 0;
    float price = 0;
};

// A trade made after the signal on `bar`: at the open of the next trading bar, which may lie past the range but not
// past the data; at this bar's close when there is none or its open is not above 0.
Trade TradeAfter(const indicators::BarSeries& bars, std::size_t bar) {
    // With a signal on bar 10, no trading on bar 11 and an open of 50 on bar 12, the trade is {12,
    // 50}.
    for (std::size_t next = bar + 1; next < bars.Size(); ++next) {
        if (!IsTradingBar(bars, next)) continue;
        if (bars.Open()[next] > 0) return {next, bars.Open()[next]};
        // Only the first trading bar is considered. Without a usable open there, the trade falls
        // back to the signal's close instead of moving to a later day.
        break;
    }
    return {bar, bars.Close()[bar]};
}

// Whether the position held is closed after `bar`, its `periods`-th period; its best and worst prices take in the
// bar's close first. The stops are tested in a fixed order and the first that holds wins.
bool ExitsOn(const BackTestDefinition& definition, RuleEngine& rules, TestPosition& held, int periods,
             const indicators::BarSeries& bars, std::size_t bar) {
    const bool isLong = held.isLong;
    const float c = bars.Close()[bar];
    const float e = held.entryPrice;
    // The best price never gets worse while the position is held, so a profit level once reached
    // stays reached for the stops below.
    held.bestPrice = isLong ? std::max(held.bestPrice, c) : std::min(held.bestPrice, c);
    held.worstPrice = isLong ? std::min(held.worstPrice, c) : std::max(held.worstPrice, c);
    const float b = held.bestPrice;
    // A fixed holding time switches off the other exits. Periods rise by one from 1, so the
    // equality cannot be jumped over, but a value below 1 is never met.
    if (definition.Has(test_flags::kEvaluate)) return periods == definition.evalPeriods;
    if (definition.Has(test_flags::kTrailingStop)) {
        const float trailing = Fraction(definition.trailingStopPct);
        // At 80 percent and a best price of 50, a long position exits at 40 or lower and a short
        // one at 60 or higher, since 2 - 0.8 = 1.2.
        if (isLong ? c <= trailing * b : c >= (2.0F - trailing) * b) return true;
    }
    if (definition.Has(test_flags::kProtectProfit)) {
        const float keep = Fraction(definition.profitPct);
        const float above = Fraction(definition.profitAbovePct);
        // Two conditions: the best price has gained enough, and the close has given back too much
        // of that gain. Long from 100 with 5 and 80 percent, a best of 110 passes the 105 mark,
        // and the exit comes at 100 + 0.8 * 10 = 108 or lower.
        if (isLong ? b >= (1.0F + above) * e && c <= e + keep * (b - e)
                   : b <= (1.0F - above) * e && c >= e - keep * (e - b)) {
            return true;
        }
    }
    if (definition.Has(test_flags::kProtectCapital)) {
        const float capital = Fraction(definition.capitalPct);
        // Measured from the entry, not the best price: entered at 100 with 80 percent, a long
        // position exits at 80 or lower, a short one at 120 or higher.
        if (isLong ? c <= capital * e : c >= (2.0F - capital) * e) return true;
    }
    // The comparison is strict, so with exitAfterPeriods at 1 the rule first runs on the second
    // period.
    if (definition.Has(test_flags::kExitOnRule) && periods > definition.exitAfterPeriods) {
        BusinessDay day = bars.Days()[bar];
        if (rules.RVMRunRule(definition.exitRule, day)) return true;
    }
    return false;
}

}  // namespace

BackTestEngine::BackTestEngine(TickerSource& indexSource) : indexSource_(indexSource) {}

BackTestEngine::~BackTestEngine() {
    Abandon();
}

// header_ and definition_ are left as they were, so the figures of a finished run can still be
// read through Header() after Close.
void BackTestEngine::Abandon() {
    output_.reset();
    pending_.clear();
    writeFailed_ = false;
    if (input_) (void)platform::QOR_Close(input_);
    input_ = {};
    index_.reset();
    mode_ = Mode::Closed;
}

BackTestEngine::OpenResult BackTestEngine::Open(const BackTestDefinition& definition, Mode mode) {
    // An equal definition in the same mode leaves everything in place: a run keeps the positions
    // added so far, and a reader keeps its offset until Rewind is called.
    if (mode != Mode::Closed && mode == mode_ && definition == definition_) return OpenResult::Opened;
    Abandon();
    definition_ = definition;
    const platform::Path path = ResultFilePath(definition.testName, definition.documentPath);
    if (path.empty()) {
        platform::LogMessage(platform::Show::Yes, "\"%s\" cannot name a test", definition.testName);
        return OpenResult::Failed;
    }
    if (mode == Mode::Create) {
        header_ = TestHeader{};
        header_.testName = definition.testName.substr(0, kLongestTestName);
        // Cut to the 8 characters that fit the header's field; the index is then opened under this
        // shortened name.
        header_.index = definition.index.substr(0, 8);
        header_.firstDay = definition.fromDate;
        header_.lastDay = definition.toDate;
        // index_ stays null for a test without an index, and both index figures are then 0.
        if (!header_.index.empty()) index_ = indexSource_.Open(header_.index, false);
        output_ = std::make_unique<platform::ReplacementFile>(path);
        // Holds the first kTestHeaderBytes of the file, so that records can be appended behind it
        // before the figures are known.
        const TestHeaderBytes placeholder = EncodeHeader(header_);
        output_->Append(platform::AsText(placeholder));
        if (!*output_) {
            Abandon();
            return OpenResult::Failed;
        }
        mode_ = Mode::Create;
        return OpenResult::Opened;
    }
    if (mode != Mode::Read) return OpenResult::Failed;
    std::error_code error;
    // Only a certain absence is Missing. If the check itself fails, the code goes on and lets
    // opening the file decide.
    if (!std::filesystem::exists(path, error) && !error) return OpenResult::Missing;
    input_ = platform::QOR_Open(path, platform::OpenMode::Read);
    if (!input_) return OpenResult::Failed;
    TestHeaderBytes bytes{};
    const auto read = platform::QOR_Read(input_, 0, bytes);
    if (!read) {
        Abandon();
        return OpenResult::Failed;
    }
    header_ = DecodeHeader(bytes);
    // A file shorter than a header is decoded from a partly zero buffer, so nothing in header_
    // counts until both the size and the version have passed.
    if (*read != bytes.size() || header_.version != kResultFileVersion) {
        platform::LogText(platform::Show::Yes, "Incompatible Test file, Regenerate Test");
        Abandon();
        return OpenResult::Failed;
    }
    readOffset_ = kTestHeaderBytes;
    mode_ = Mode::Read;
    return OpenResult::Opened;
}

// A failure sticks: writeFailed_ stays set until Abandon, so later calls return false even with an
// empty buffer, and Close does not commit.
bool BackTestEngine::Flush() {
    if (!pending_.empty() && output_) {
        output_->Append(pending_);
        pending_.clear();
        if (!*output_) writeFailed_ = true;
    }
    return !writeFailed_;
}

bool BackTestEngine::Close() {
    if (mode_ != Mode::Create) {
        Abandon();
        return true;
    }
    // Needs index_ and the header's range, so it has to come before Abandon releases the index.
    header_.indexAnnualReturn = IndexAnnualReturn();
    const TestHeaderBytes bytes = EncodeHeader(header_);
    // The order matters: remaining records first, then the final header at offset 0, then the
    // commit. The first step that fails stops the chain, so an incomplete file never replaces the
    // old one.
    const bool written = Flush() && platform::QOR_Write(output_->GetFile(), 0, bytes) && output_->Commit();
    Abandon();
    return written;
}

bool BackTestEngine::AddPosition(const TestPosition& position) {
    if (mode_ != Mode::Create || writeFailed_) return false;
    // Records are gathered into blocks of at least 64 KiB. At 39 bytes each, the 1681st record
    // brings the buffer to 65559 bytes and triggers the write.
    const TestPositionBytes bytes = EncodePosition(position);
    pending_.append(platform::AsText(bytes));
    // Counted only once it is on its way to the file.
    if (pending_.size() >= 64 * 1024 && !Flush()) return false;
    AddToFigures(header_, position);
    return true;
}

void BackTestEngine::Rewind() {
    readOffset_ = kTestHeaderBytes;
}

std::optional<TestPosition> BackTestEngine::ReadPosition() {
    if (mode_ != Mode::Read) return std::nullopt;
    TestPositionBytes bytes{};
    const auto read = platform::QOR_Read(input_, readOffset_, bytes);
    // The end of the file, a partial last record and a read error all end the reading alike; the
    // offset does not move, so it stays on the same record.
    if (!read || *read != bytes.size()) return std::nullopt;
    readOffset_ += kTestPositionBytes;
    return DecodePosition(bytes);
}

float BackTestEngine::IndexChange(BusinessDay entry, BusinessDay exit, bool isLong) const {
    if (!index_) return 0;
    const indicators::BarSeries& bars = index_->Bars();
    // Compares opens, and requires them to be above 0 because the earlier one is the divisor.
    // Opens of 4000 and 4100 give 0.025 for a long position and -0.025 for a short one; a single
    // usable bar gives 0.
    const auto within = BarsWithin(bars, entry, exit, [&](std::size_t bar) { return bars.Open()[bar] > 0; });
    if (!within) return 0;
    const float earlier = bars.Open()[within->first];
    const float later = bars.Open()[within->second];
    return (isLong ? later - earlier : earlier - later) / earlier;
}

float BackTestEngine::IndexAnnualReturn() const {
    if (!index_) return 0;
    const indicators::BarSeries& bars = index_->Bars();
    // A range without a start or end is widened to the limits of a 16-bit day number, so the
    // index's own data bounds it.
    const BusinessDay from = header_.firstDay == kNoDate ? BusinessDay(INT16_MIN + 1) : header_.firstDay;
    const BusinessDay to = header_.lastDay == kNoDate ? BusinessDay(INT16_MAX) : header_.lastDay;
    const auto within = BarsWithin(bars, from, to, [&](std::size_t bar) { return IsTradingBar(bars, bar); });
    if (!within) return 0;
    const float start = bars.Close()[within->first];
    const float end = bars.Close()[within->second];
    // Counting both end days keeps the divisor at 1 or more, even when the range holds one bar.
    const int days = CalendarDaysBetween(bars.Days()[within->first], bars.Days()[within->second]) + 1;
    // 36500 is 365 days times 100 percent. A rise from 100 to 110 over 730 days gives 10 * 36500 /
    // (730 * 100) = 5 percent a year, without compounding.
    return (end - start) * 36500.0F / (static_cast<float>(days) * start);
}

bool BackTestEngine::RunTicker(RuleEngine& rules) {
    if (mode_ != Mode::Create || writeFailed_) return false;
    TickerData* const ticker = rules.RVMGetActiveTicker();
    if (ticker == nullptr) {
        platform::LogText(platform::Show::No, "No Ticker to test");
        return true;
    }
    const indicators::BarSeries& bars = ticker->Bars();
    if (bars.Empty()) return true;
    const auto [first, end] = TestBars(definition_, bars, ticker->IsWeekly());
    const auto days = bars.Days();
    const bool isLong = definition_.Has(test_flags::kLong);
    std::optional<TestPosition> position;
    std::size_t entryBar = 0;
    int periods = 0;
    std::size_t lastTrading = end;  // none yet
    for (std::size_t bar = first; bar < end; ++bar) {
        // Days without trading run no rule and do not count as periods.
        if (!IsTradingBar(bars, bar)) continue;
        lastTrading = bar;
        if (!position) {
            BusinessDay day = days[bar];
            if (!rules.RVMRunRule(definition_.entryRule, day)) continue;
            const Trade entry = TradeAfter(bars, bar);
            position = TestPosition{.status = kOpenPosition,
                                    .isLong = isLong,
                                    .symbol = ticker->Symbol(),
                                    .entryDay = days[entry.bar],
                                    .entryPrice = entry.price,
                                    .exitDay = days[entry.bar],
                                    .exitPrice = entry.price,
                                    .worstPrice = entry.price,
                                    .bestPrice = entry.price};
            // The loop is set back to one before the entry bar, so that its increment lands on
            // that bar. If the entry falls back to bar 0, the unsigned index wraps around and the
            // increment brings it to 0 again. An entry past the range ends the loop with 0
            // periods.
            entryBar = entry.bar;
            periods = 0;
            // The entry bar is the position's first period.
            bar = entry.bar - 1;
            continue;
        }
        // Where every bar trades, a signal on bar 5 enters at the open of bar 6, which is period
        // 1. With evalPeriods at 21 the exit signal comes on bar 26 and the trade at the open of
        // bar 27.
        ++periods;
        if (!ExitsOn(definition_, rules, *position, periods, bars, bar)) continue;
        const Trade exit = TradeAfter(bars, bar);
        position->status = kClosedPosition;
        position->exitDay = days[exit.bar];
        position->exitPrice = exit.price;
        position->daysHeld = CalendarDaysBetween(position->entryDay, position->exitDay);
        position->indexChange = IndexChange(position->entryDay, position->exitDay, isLong);
        if (!AddPosition(*position)) return false;
        // The walk goes on with the bar after the exit signal, so the day of the exit trade can
        // already give the next entry signal.
        position.reset();
    }
    if (!position) return true;
    // Counted whether or not the position is reported below.
    ++header_.openAtEnd;
    // openMinDays is compared with trading periods. At 1 it leaves out a position whose entry lies
    // past the range, which has 0.
    if (!definition_.Has(test_flags::kIncludeOpen) || periods < definition_.openMinDays) return true;
    // Valued at the last trading day of the range, or at the entry when that came after it.
    const std::size_t valued = lastTrading < end ? std::max(lastTrading, entryBar) : entryBar;
    position->exitPrice = bars.Close()[valued];
    position->daysHeld = CalendarDaysBetween(position->entryDay, days[valued]);
    position->indexChange = IndexChange(position->entryDay, days[valued], isLong);
    // The status stays kOpenPosition and the price is only a valuation, yet AddPosition counts it
    // among the winners, losers or neutrals.
    position->exitDay = kNoDate;
    return AddPosition(*position);
}

bool TestExists(std::string_view testName, const platform::Path& documentPath) {
    const platform::Path path = ResultFilePath(testName, documentPath);
    if (path.empty()) return false;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // When the status cannot be read, its type is something other than not_found, so the answer is
    // true.
    return status.type() != std::filesystem::file_type::not_found;
}

void DeleteResultFile(const BackTestDefinition& definition) {
    const platform::Path path = ResultFilePath(definition.testName, definition.documentPath);
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace tickvane::rules
