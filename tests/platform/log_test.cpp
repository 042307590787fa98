#include "platform/log.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/date_format.h"
#include "platform/messages.h"
#include "support/test_home.h"

namespace tickvane::platform {
namespace {

using namespace std::chrono;

TEST(Clock, CanBeSetForTestsAndOldData) {
    struct Case {
        std::string_view setting;
        local_seconds now;
    };
    const Case cases[] = {
        {"2014-12-31T20:00", local_days(2014y / December / 31) + 20h},
        {"2014-12-31", local_days(2014y / December / 31)},
        {"1998-03-15T09:05:07", local_days(1998y / March / 15) + 9h + 5min + 7s},
    };
    for (const Case& c : cases) {
        const test::ScopedEnvironment now("TICKVANE_NOW", std::string(c.setting));
        EXPECT_EQ(Now(), c.now) << c.setting;
    }
    const auto real = floor<days>(system_clock::now());
    for (const std::string_view bad : {"2014-02-30", "2014-12-31T25:00", "yesterday", "2014-12-31 20:00"}) {
        const test::ScopedEnvironment now("TICKVANE_NOW", std::string(bad));
        EXPECT_LE(abs((floor<days>(Now()).time_since_epoch() - real.time_since_epoch()).count()), 1) << bad;
    }
}

TEST(DateFormats, FieldsInTheUsersOrder) {
    const year_month_day date = 2003y / February / 1;
    EXPECT_EQ(DateFormat().Format(date), "02/01/03");
    EXPECT_EQ((DateFormat{.order = "DMY", .separator = '.'}.Format(date)), "01.02.03");
    EXPECT_EQ((DateFormat{.order = "YMD", .separator = '-'}.Format(date)), "03-02-01");
    EXPECT_EQ(FormatTime(9h + 5min + 7s), "09:05:07");
}

TEST(Log, EachLineIsOneAppendWithDateAndTime) {
    const test::TestHome home;
    const test::ScopedEnvironment now("TICKVANE_NOW", "2014-12-31T20:00");
    MessageListener viewer("message_viewer", LogChanges::Follow);
    MessageListener chart("plotwise");

    EXPECT_TRUE(QOR_Log("bare text"));
    LogMessage(Show::No, "%s has %d bars\nand more", "IBM", 12);
    EXPECT_EQ(home.Log(), "bare text\n12/31/14 20:00:00 IBM has 12 bars and more\n");

    int announced = 0;
    while (const auto delivery = viewer.Receive()) {
        EXPECT_EQ(std::get<QORMessage>(*delivery).kind, QORMSG_LOGCHANGED);
        ++announced;
    }
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(chart.Receive(), std::nullopt);
}

}  // namespace
}  // namespace tickvane::platform

namespace tickvane::platform {
namespace {

TEST(Messages, RequestsReachOnlyTheProgramNamed) {
    const test::TestHome home;
    MessageListener chart("plotwise");
    MessageListener viewer("lectern");
    ASSERT_TRUE(chart);
    const std::string record("\x01\x00\x02 bytes", 9);
    ASSERT_TRUE(SendToProgram("plotwise", CopyData{.bytes = record}));
    ASSERT_TRUE(SendToProgram("plotwise", CloseRequest{}));
    EXPECT_FALSE(SendToProgram("gazette", ActivateRequest{}));
    PostQORMessage(QORMSG_LISTCHANGED, "Tech");

    auto copy = chart.Receive();
    ASSERT_TRUE(copy && std::holds_alternative<CopyData>(*copy));
    EXPECT_EQ(std::get<CopyData>(*copy).bytes, record);
    const auto close = chart.Receive();
    EXPECT_TRUE(close && std::holds_alternative<CloseRequest>(*close));
    const auto inOrder = chart.Receive();
    EXPECT_TRUE(inOrder && std::holds_alternative<QORMessage>(*inOrder));
    const auto posted = viewer.Receive();
    ASSERT_TRUE(posted && std::holds_alternative<QORMessage>(*posted));
    EXPECT_EQ(std::get<QORMessage>(*posted).text, "Tech");
    EXPECT_TRUE(IsMessageMine(std::get<QORMessage>(*posted)));
    EXPECT_EQ(viewer.Receive(), std::nullopt);
}

}  // namespace
}  // namespace tickvane::platform
