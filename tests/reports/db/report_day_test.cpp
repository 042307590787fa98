#include "reports/db/report_day.h"

#include <gtest/gtest.h>

#include "marketdb/tickers/master_list.h"
#include "support/test_home.h"

namespace tickvane::reports::db {
namespace {

marketdb::BusinessDay Day(int day, int month, int year) {
    return marketdb::ctbday(marketdb::dmy_to_j(day, month, year));
}

TEST(ReportDate, TheDefaultFollowsTheCloseWeekendsAndHolidays) {
    test::TestHome home;
    struct Case {
        std::string_view now;
        marketdb::BusinessDay expected;
    };
    const Case cases[] = {
        {"2015-01-03T10:00", Day(2, 1, 2015)},    // Saturday: the Friday before
        {"2015-01-05T17:59", Day(2, 1, 2015)},    // before the close: the business day before
        {"2015-01-05T18:00", Day(5, 1, 2015)},    // from the close on: today
        {"2015-04-03T20:00", Day(2, 4, 2015)},    // Good Friday
        {"2015-01-02T09:00", Day(31, 12, 2014)},  // before the close, and the day before is New Year's Day
    };
    for (const Case& entry : cases) {
        const test::ScopedEnvironment now("TICKVANE_NOW", std::string(entry.now));
        EXPECT_EQ(DefaultReportDate(), entry.expected) << entry.now;
    }
    test::WriteFile(home / "qorcom.ini", "[config]\nMktClose=1600\n");
    const test::ScopedEnvironment now("TICKVANE_NOW", "2015-01-05T17:00");
    EXPECT_EQ(DefaultReportDate(), Day(5, 1, 2015));
    EXPECT_EQ(GetBDayReportDate(Day(31, 12, 2014)), Day(31, 12, 2014)) << "not later than the newest data";
    EXPECT_EQ(GetBDayReportDate(Day(6, 1, 2015)), Day(5, 1, 2015));
    EXPECT_EQ(GetBDayReportDate(std::nullopt), Day(5, 1, 2015));
}

TEST(ReportDate, AWeekEndsWhenNoTradingDayFollowsInIt) {
    test::TestHome home;
    EXPECT_TRUE(isEndofWeek(Day(2, 1, 2015)));
    EXPECT_FALSE(isEndofWeek(Day(1, 4, 2015)));
    EXPECT_TRUE(isEndofWeek(Day(2, 4, 2015))) << "Good Friday follows";
    EXPECT_TRUE(ShouldWeeklyReportPrint("04/02/15"));
    EXPECT_FALSE(ShouldWeeklyReportPrint("03/31/15"));
}

TEST(ReportDate, TheNewestDataOfTheMasterTable) {
    test::TestHome home;
    EXPECT_EQ(NewestDataDate(), std::nullopt);
    {
        marketdb::MasterList master(platform::OpenMode::Create);
        ASSERT_FALSE(master.isBad());
        for (const auto& [symbol, last] : {std::pair{"AAA", Day(29, 12, 2014)}, std::pair{"BBB", Day(30, 12, 2014)},
                                           std::pair{"CCC", marketdb::kNoDate}}) {
            marketdb::SymDesc ticker;
            ticker.ticker = symbol;
            ticker.type = marketdb::ClassType::Stock;
            ticker.lastData = last;
            ASSERT_TRUE(master.AddTicker(ticker));
        }
    }
    EXPECT_EQ(NewestDataDate(), Day(30, 12, 2014));
    const test::ScopedEnvironment now("TICKVANE_NOW", "2015-01-05T19:00");
    EXPECT_EQ(GetBDayReportDate(), Day(30, 12, 2014));
}

}  // namespace
}  // namespace tickvane::reports::db
