/*
 * Checks how an update settles what to ask for and when to run. A table of clock readings and last
 * stored days goes through ComputeToday and then ComputeRange, and the resulting range is compared
 * as one line of text. The option tests parse ini text held in memory, start switches, typed
 * tickers and reload days. The timed start tests pass in the current time, so their results do not
 * depend on when they run.
 */
#include "fetch/engine/request_day.h"

#include <gtest/gtest.h>

#include "fetch/engine/record_dates.h"
#include "fetch/engine/timed_start.h"
#include "fetch/engine/update_options.h"
#include "service/records.h"

namespace tickvane::fetch {
namespace {

using marketdb::CalendarDay;
using marketdb::dmy_to_j;
using marketdb::hms_to_t;

// The session the table's hours are chosen around: 7 lies before the open, 10 inside it and 20
// after the close.
constexpr MarketHours kHours{.open = hms_to_t(8, 0, 0), .close = hms_to_t(16, 0, 0)};

// With the 6th a Saturday, Jan(5) is a Friday, Jan(8) the Monday after it and Jan(12) the next
// Friday.
CalendarDay Jan(int day) {
    return dmy_to_j(day, 1, 2024);
}  // the 6th is a Saturday

// One row of the range table. The day and hour give the clock, and lastDay is the last day already
// stored. Empty reload days mean an ordinary update that carries on from lastDay.
struct RangeCase {
    std::string what;
    CalendarDay today;
    int hour = 20;
    CalendarDay lastDay;
    bool intraday = false;
    std::optional<CalendarDay> reloadFrom, reloadTo;
    std::string expected;  // "from to flags", or "none"
};

// Joins both ends and the flags in one string, so a single comparison covers all three and a
// failure prints the whole range. The flags come out in decimal, which is why the expected texts
// build theirs with std::to_string.
std::string Describe(const std::optional<RequestRange>& range) {
    if (!range) return "none";
    return RecordDateText(range->from) + " " + RecordDateText(range->to) + " " + std::to_string(range->flags);
}

TEST(RequestDay, RangesFollowTheMarketHoursTheWeekAndTheHolidays) {
    constexpr auto kToday = service::kTodayFlag;
    constexpr auto kHistory = service::kHistoryFlag;
    const CalendarDay july4 = dmy_to_j(4, 7, 2024);  // a Thursday, the exchange shut
    // An ordinary range starts on the business day after lastDay: stored to the 9th and asked on
    // the 12th after the close, it runs from the 10th to the 12th. July 4 still has a business day
    // number, so one step back from it is the 3rd and two steps are the 2nd. Stored to the 3rd,
    // just the holiday would be left, and the answer is none; stored to the 2nd, the range shrinks
    // to the 3rd and loses its today flag.
    const std::vector<RangeCase> cases = {
        {"Monday after the open, intraday not allowed: Friday is done", Jan(8), 10, Jan(5), false, {}, {}, "none"},
        {"Monday before the open: the request day is Friday", Jan(8), 7, Jan(5), false, {}, {}, "none"},
        {"Tuesday before the open: Monday alone", Jan(9), 7, Jan(5), false, {}, {}, "01/08/24 01/08/24 2"},
        {"three days behind after the close",
         Jan(12),
         20,
         Jan(9),
         false,
         {},
         {},
         "01/10/24 01/12/24 " + std::to_string(kToday | kHistory)},
        {"intraday allowed during the session",
         Jan(12),
         10,
         Jan(11),
         true,
         {},
         {},
         "01/12/24 01/12/24 " + std::to_string(service::kIntradayFlag | kToday)},
        {"a Saturday asks for Friday", dmy_to_j(13, 1, 2024), 10, Jan(11), false, {}, {}, "01/12/24 01/12/24 2"},
        {"a reload is cut at the request day", Jan(12), 20, Jan(12), false, Jan(2), Jan(31),
         "01/02/24 01/12/24 " + std::to_string(kToday | kHistory)},
        {"a holiday holds no trading day",
         july4,
         20,
         marketdb::cfbday(marketdb::ctbday(july4) - 1),
         false,
         {},
         {},
         "none"},
        {"a range ends at its last trading day",
         july4,
         20,
         marketdb::cfbday(marketdb::ctbday(july4) - 2),
         false,
         {},
         {},
         "07/03/24 07/03/24 " + std::to_string(kHistory)},
        {"nothing new", Jan(12), 20, Jan(12), false, {}, {}, "none"},
    };
    for (const RangeCase& c : cases) {
        RangeRule rule;
        rule.hours = kHours;
        // The session goes in here as well as in rule.hours. Both have to be the same hours, or
        // the clock and the rule would disagree about whether the market is open.
        rule.today = ComputeToday(c.today, hms_to_t(c.hour, 0, 0), kHours);
        rule.intradayAllowed = c.intraday;
        rule.reloadFrom = c.reloadFrom;
        rule.reloadTo = c.reloadTo;
        // The last day is converted because ComputeRange takes a business day. The row's text is
        // printed on failure, since the rows share this one line.
        EXPECT_EQ(Describe(ComputeRange(rule, marketdb::ctbday(c.lastDay))), c.expected) << c.what;
    }
}

TEST(UpdateOptions, StoredFlagsAndSwitches) {
    // Takes ini text straight to the resulting flags, with no file involved. Left out, the
    // switches are those of a plain start.
    const auto flagsOf = [](std::string_view ini, const StartSwitches& switches = {}) {
        return LoadUpdateOptions(platform::IniText(ini), switches).flags;
    };
    EXPECT_EQ(flagsOf(""), update_option::kEverything & ~update_option::kFundamentals);
    // A stored zero counts as no entry and gives the default set, not an update that does nothing.
    EXPECT_EQ(flagsOf("[config]\nupdate=0\n"), update_option::kEverything & ~update_option::kFundamentals);
    // Any other stored number replaces the default set and is not added to it.
    EXPECT_EQ(flagsOf("[config]\nupdate=64\n"), 64U);
    // The stored fundamentals bit takes effect only with "/f", and the download-only bit never.
    EXPECT_EQ(flagsOf("[config]\nupdate=81920\n"), 0U);
    // The switch turns the bit on by itself; the stored 64 does not contain it.
    EXPECT_EQ(flagsOf("[config]\nupdate=64\n", {.fundamentals = true}), 64U | update_option::kFundamentals);
    // The way back to the ini entry: the option lists bit is dropped before the number is written,
    // leaving 64.
    EXPECT_EQ(StoredUpdateFlags(update_option::kOptionLists | 64), "64");

    const StartSwitches both = ParseSwitches({"x/cy", "/t"});  // "/c" inside a word counts
    EXPECT_TRUE(both.autoStart);
    EXPECT_FALSE(both.timed);  // with "/c" the run is immediate
    EXPECT_FALSE(both.activeOptions);
    const StartSwitches timed = ParseSwitches({"/t"});
    EXPECT_TRUE(timed.autoStart && timed.timed);
    EXPECT_FALSE(LoadUpdateOptions(platform::IniText(), timed).immediate);
    EXPECT_TRUE(ParseSwitches({"/o"}).autoStart);
    // The letters are matched in lower case, so capitals start nothing.
    EXPECT_FALSE(ParseSwitches({"/C", "/O"}).autoStart);

    // The entry packs hours and minutes in one number: 930 is 9 and 30. Just the open is given, so
    // the other values checked here are the defaults.
    const RunSettings run = ReadRunSettings(platform::IniText("[config]\nmktopen=930\n"));
    EXPECT_EQ(run.marketOpen, hms_to_t(9, 30, 0));
    EXPECT_EQ(run.marketClose, hms_to_t(16, 0, 0));
    EXPECT_FALSE(run.intradayAllowed);
    EXPECT_EQ(run.retries, 1);
}

TEST(UpdateOptions, TypedTickersAreTrimmedAndCutToATickersLength) {
    // Blanks around a ticker go, and nine letters are cut to eight. The empty place between the
    // two semicolons stays, so the tickers after it keep their position.
    EXPECT_EQ(CheckTypedTickers(" IBM ; NINECHARS;; DELL"), "IBM;NINECHAR;;DELL");
    EXPECT_EQ(CheckTypedTickers(""), "");
}

TEST(UpdateOptions, AReloadNeedsBothDaysInOrder) {
    // Two missing days are accepted, and so is a range of a single day. With one day missing, that
    // field is the one refused; with the days reversed it is the first.
    const marketdb::BusinessDay monday = marketdb::ctbday(marketdb::dmy_to_j(8, 1, 2024));
    struct Case {
        marketdb::BusinessDay from, to;
        RangeField refused;
    };
    for (const Case& c : {Case{marketdb::kNoDate, marketdb::kNoDate, RangeField::None},  // from the last update
                          Case{monday, monday, RangeField::None}, Case{monday, monday + 1, RangeField::None},
                          Case{monday + 1, monday, RangeField::From}, Case{marketdb::kNoDate, monday, RangeField::From},
                          Case{monday, marketdb::kNoDate, RangeField::To}}) {
        OptionBlock block;
        block.from = c.from;
        block.to = c.to;
        const RangeCheck check = CheckReloadRange(block);
        EXPECT_EQ(check.refused, c.refused) << c.from.Number() << " " << c.to.Number();
        // A refusal carries a message and an accepted range carries none.
        EXPECT_EQ(check.message.empty(), c.refused == RangeField::None);
    }
}

TEST(TimedStart, WaitsForTheNextTimeOfDayOnceADay) {
    using std::chrono::hours;
    using std::chrono::minutes;
    using std::chrono::seconds;
    const std::chrono::local_seconds midnight{std::chrono::local_days{std::chrono::year{2024} / 1 / 12}};
    const marketdb::TimeOfDay lastSecond = hms_to_t(23, 59, 55);
    // Opened two seconds into the day, the wait lasts to five seconds before its end.
    EXPECT_EQ(TimeLeft(midnight + seconds(2), NextTimedStart(midnight + seconds(2), lastSecond, std::nullopt)),
              hours(23) + minutes(59) + seconds(53));
    const marketdb::TimeOfDay six = hms_to_t(18, 0, 0);
    // No earlier start is known here, so the time of day alone decides, and 18:00 is still ahead
    // at 9:00.
    const auto start = NextTimedStart(midnight + hours(9), six, std::nullopt);
    EXPECT_EQ(start, midnight + hours(18));
    // A tick that comes late still finds the time passed.
    EXPECT_EQ(TimeLeft(midnight + hours(18) + seconds(40), start), seconds(0));
    // Opened again five seconds after that start, it waits for tomorrow.
    EXPECT_EQ(NextTimedStart(midnight + hours(18) + seconds(5), six, start), midnight + hours(42));
    // At exactly 18:00 with that start already made, the next one is 42 hours after midnight: a
    // full day plus 18.
    EXPECT_EQ(NextTimedStart(midnight + hours(18), six, midnight + hours(18)), midnight + hours(42));
    // Opened after the time, tomorrow's; up to ten seconds after it, and with no start since, today's at once.
    EXPECT_EQ(NextTimedStart(midnight + hours(20), six, std::nullopt), midnight + hours(42));
    // One second past the ten that are allowed, so today's start is given up.
    EXPECT_EQ(NextTimedStart(midnight + hours(18) + seconds(11), six, std::nullopt), midnight + hours(42));
    // Six hours before midnight is 18:00 the day before. That start belongs to yesterday and does
    // not use up today's.
    const auto late = NextTimedStart(midnight + hours(18) + seconds(10), six, midnight - hours(6));
    EXPECT_EQ(late, midnight + hours(18));
    EXPECT_EQ(TimeLeft(midnight + hours(18) + seconds(10), late), seconds(0));
}

}  // namespace
}  // namespace tickvane::fetch
