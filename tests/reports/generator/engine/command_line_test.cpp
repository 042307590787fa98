/*
 * Follows a command line from text to run plan: the text is split into tokens, parsed into a form
 * with dates and letters, and planned for its last day. The parsing tests check either a line or
 * an error, and the plan tests feed parsed lines to PlanRun. PlanRun takes the letters separately,
 * because a profile may have filled them in, and gets the rule for a week's end as a function.
 * That lets most plan cases use a plain Friday rule, while the last test uses the holiday
 * calendar.
 */
#include "reports/generator/engine/command_line.h"

#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "platform/profile.h"
#include "reports/db/report_day.h"
#include "reports/db/report_settings.h"
#include "reports/generator/engine/run_plan.h"
#include "support/test_home.h"

namespace tickvane::reports::generator {
namespace {

// The parse result is dereferenced unchecked, so the text must be a valid date.
BusinessDay Day(std::string_view text) {
    return marketdb::ctbday(*marketdb::ParseDate(text));
}

// A helper that returns a value cannot use ASSERT, so a refused text is recorded as a failure and
// the test goes on with a default line. The error message is read only when the expectation fails,
// which is when there is an error.
GeneratorCommandLine Parse(std::string_view text) {
    const auto parsed = ParseCommandLine(SplitCommandLine(text));
    EXPECT_FALSE(parsed.error) << text << ": " << parsed.error->message;
    return parsed.line.value_or(GeneratorCommandLine{});
}

TEST(CommandLine, ChoosesTheFormByTheFirstToken) {
    struct Case {
        std::string_view text;
        RunForm form;
        bool closeViewer;
        bool interactive;
        std::string_view letters;
    };
    // The first token decides: X after a date is a letter, not a rebuild. A date after X keeps the
    // viewer open, while a mere word does not. A second date makes a dated run non-interactive and
    // leaves its letters empty, even with SG behind it.
    const Case cases[] = {
        {"PA", RunForm::PrintAll, false, true, ""},
        {"PA 03/13/98 SG", RunForm::PrintAll, false, true, ""},
        {"PB", RunForm::RebuildAndPrint, true, false, ""},
        {"P", RunForm::RebuildAndPrint, true, false, ""},
        {"X", RunForm::Rebuild, true, false, ""},
        {"X word", RunForm::Rebuild, true, false, ""},
        {"X 03/13/98 SG", RunForm::Rebuild, false, false, ""},
        {"03/13/98 SGs", RunForm::Dated, false, true, "SGs"},
        {"03/13/98 X", RunForm::Dated, false, true, "X"},
        {"03/13/98 03/20/98 SG", RunForm::Dated, false, false, ""},
    };
    for (const auto& c : cases) {
        const auto line = Parse(c.text);
        EXPECT_EQ(line.form, c.form) << c.text;
        EXPECT_EQ(line.closeViewer, c.closeViewer) << c.text;
        EXPECT_EQ(line.interactive, c.interactive) << c.text;
        EXPECT_EQ(line.letters.Text(), c.letters) << c.text;
    }
}

TEST(CommandLine, ReadsStartAndEndDates) {
    const auto rebuild = Parse("X 03/09/98 03/13/98");
    EXPECT_EQ(rebuild.start, Day("03/09/98"));
    EXPECT_EQ(rebuild.end, Day("03/13/98"));

    // A single date serves as both start and end, and the word after it is no error.
    const auto one = Parse("P 03/13/98 word");
    EXPECT_EQ(one.start, Day("03/13/98"));
    EXPECT_EQ(one.end, Day("03/13/98"));

    const auto dated = Parse("03/09/98 03/13/98");
    EXPECT_EQ(dated.start, Day("03/09/98"));
    EXPECT_EQ(dated.end, Day("03/13/98"));
    EXPECT_TRUE(dated.letters.Text().empty());

    // Without a date the end stays unset, so the plan cases below, which dereference it, must each
    // name one.
    EXPECT_FALSE(Parse("X").end);
}

TEST(CommandLine, RefusesWhatIsNoDate) {
    // Form letters are case-sensitive, so x and pa are refused like impossible dates. A bad second
    // date refuses the whole line, even though the first is good.
    for (const std::string_view text : {"x", "pa", "13/45/98 S", "X 02/30/98", "03/13/98 99/99/99", ""}) {
        const auto parsed = ParseCommandLine(SplitCommandLine(text));
        EXPECT_FALSE(parsed.line) << text;
        ASSERT_TRUE(parsed.error) << text;
    }
    EXPECT_NE(ParseCommandLine(SplitCommandLine("X 02/30/98")).error->message.find("02/30/98"), std::string::npos);
}

// Capitals stand for daily runs and small letters for weekly ones, wherever they occur. For the
// profile question the place matters: X in front asks for it, X after S does not.
TEST(ReportLetters, AnyOccurrenceSwitchesARunOn) {
    EXPECT_TRUE(ReportLetters("xxGx").HasDaily());
    EXPECT_FALSE(ReportLetters("sgm").HasDaily());
    EXPECT_TRUE(ReportLetters("sgm").HasWeekly());
    EXPECT_FALSE(ReportLetters("SGLM").HasWeekly());
    EXPECT_TRUE(ReportLetters("").AsksForProfile());
    EXPECT_TRUE(ReportLetters("XS").AsksForProfile());
    EXPECT_FALSE(ReportLetters("SX").AsksForProfile());
}

// 13 March 1998 is a Friday.
bool FridaysEndWeeks(BusinessDay day) {
    return marketdb::bdaywk(day) == marketdb::Weekday::Friday;
}

TEST(RunPlan, DecidesResetsPurgesAndPasses) {
    struct Case {
        std::string_view commandLine;
        std::string_view letters;  // after the profile has filled them in
        bool daily, weekly, resetDaily, resetWeekly, purgePeriods;
        std::string_view purgeLetters;
    };
    // 11 March is a Wednesday and 13 March a Friday. So the rebuild of the 11th with SGML resets
    // the daily side alone, and the range from the 9th to the 13th also runs weekly because its
    // end is a Friday. Dated runs reset nothing and purge by letter instead.
    const Case cases[] = {
        {"X 03/13/98", "SGMLsgm", true, true, true, true, true, ""},
        {"X 03/11/98", "SGML", true, false, true, false, true, ""},
        {"X 03/09/98 03/13/98", "SGMLsgm", true, true, true, true, true, ""},
        {"X 03/11/98", "", false, false, false, false, false, ""},
        // A rebuild with weekly letters alone and no week's end: the pass runs over wrpts.mdb as it is.
        {"X 03/11/98", "sgm", false, true, false, false, false, ""},
        // Weekly letters off a week's end: that pass does not run, so its date row stays.
        {"03/11/98 SGs", "SGs", true, false, false, false, false, "SG"},
        {"03/13/98 SGs", "SGs", true, true, false, false, false, "SGs"},
        // Weekly letters alone run their pass on any day.
        {"03/11/98 sg", "sg", false, true, false, false, false, "sg"},
        {"03/11/98 L", "L", true, false, false, false, false, ""},
    };
    for (const auto& c : cases) {
        const auto line = Parse(c.commandLine);
        const RunPlan plan = PlanRun(line, ReportLetters(c.letters), FridaysEndWeeks);
        EXPECT_EQ(plan.reportDay, *line.end) << c.commandLine;
        EXPECT_EQ(plan.daily, c.daily) << c.commandLine;
        EXPECT_EQ(plan.weekly, c.weekly) << c.commandLine;
        EXPECT_EQ(plan.resetDaily, c.resetDaily) << c.commandLine;
        EXPECT_EQ(plan.resetWeekly, c.resetWeekly) << c.commandLine;
        EXPECT_EQ(plan.purgePeriods, c.purgePeriods) << c.commandLine;
        EXPECT_EQ(plan.purgeLetters, c.purgeLetters) << c.commandLine;
    }
}

TEST(RunPlan, TheEveOfGoodFridayEndsTheWeek) {
    const tickvane::test::TestHome home;
    platform::ReadQorParms();
    // Good Friday 1998 fell on 10 April.
    const auto line = Parse("X 04/09/98");
    // Thursday 9 April takes the Friday's place because the market is closed the day after.
    // Wednesday the 8th must stay an ordinary day.
    const RunPlan plan = PlanRun(line, ReportLetters("SGMLsgm"), [](BusinessDay day) { return db::isEndofWeek(day); });
    EXPECT_TRUE(plan.weekly);
    EXPECT_TRUE(plan.resetWeekly);
    EXPECT_FALSE(PlanRun(Parse("X 04/08/98"), ReportLetters("SGMLsgm"), [](BusinessDay day) {
                     return db::isEndofWeek(day);
                 }).weekly);
}

}  // namespace
}  // namespace tickvane::reports::generator
