/*
 * Checks the clock setting, date formats, the log and the messages between programs. TICKVANE_NOW
 * fixes the time, so that stamped log lines can be compared whole. Lines written to the log are
 * announced to the listeners that follow it, and the tests read those notices with Receive until
 * nothing is left. A HeldLog keeps the lines of its thread back until they are replayed, and
 * messages sent to a program by name are read from its listener in the order sent.
 */
#include "platform/log.h"

#include <cerrno>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/date_format.h"
#include "platform/file.h"
#include "platform/messages.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::platform {
namespace {

using namespace std::chrono;

TEST(Clock, CanBeSetForTestsAndOldData) {
    struct Case {
        std::string_view setting;
        local_seconds now;
    };
    // A setting may leave out the seconds or the whole time; a date alone means midnight.
    const Case cases[] = {
        {"2014-12-31T20:00", local_days(2014y / December / 31) + 20h},
        {"2014-12-31", local_days(2014y / December / 31)},
        {"1998-03-15T09:05:07", local_days(1998y / March / 15) + 9h + 5min + 7s},
    };
    for (const Case& c : cases) {
        // The variable changes with each pass, so Now has to follow it during the life of the
        // process.
        const test::ScopedEnvironment now("TICKVANE_NOW", std::string(c.setting));
        EXPECT_EQ(Now(), c.now) << c.setting;
    }
    const auto real = floor<days>(system_clock::now());
    // A day that does not exist, an hour out of range, a word, and a space in place of the "T":
    // each makes Now fall back to the real time.
    for (const std::string_view bad : {"2014-02-30", "2014-12-31T25:00", "yesterday", "2014-12-31 20:00"}) {
        const test::ScopedEnvironment now("TICKVANE_NOW", std::string(bad));
        // Now gives local time while the reference is in UTC, and midnight may pass between the
        // two calls, so the dates may differ by one day.
        EXPECT_LE(abs((floor<days>(Now()).time_since_epoch() - real.time_since_epoch()).count()), 1) << bad;
    }
}

TEST(DateFormats, FieldsInTheUsersOrder) {
    // Day, month and year differ in their two digits, so a swapped field cannot go unnoticed.
    const year_month_day date = 2003y / February / 1;
    EXPECT_EQ(DateFormat().Format(date), "02/01/03");
    EXPECT_EQ((DateFormat{.order = "DMY", .separator = '.'}.Format(date)), "01.02.03");
    EXPECT_EQ((DateFormat{.order = "YMD", .separator = '-'}.Format(date)), "03-02-01");
    EXPECT_EQ(FormatTime(9h + 5min + 7s), "09:05:07");
}

TEST(Log, EachLineIsOneAppendWithDateAndTime) {
    const test::TestHome home;
    const test::ScopedEnvironment now("TICKVANE_NOW", "2014-12-31T20:00");
    // Both listeners exist before the first line is logged. Only this one asks for log changes;
    // the other relies on the default and must receive nothing.
    MessageListener viewer("message_viewer", LogChanges::Follow);
    MessageListener chart("plotwise");

    EXPECT_TRUE(QOR_Log("bare text"));
    // The line break within the text becomes a space, which keeps one message on one line. QOR_Log
    // above writes its text without a stamp.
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

// Empties the listener while counting, so a second call would count only what came after the
// first.
int CountLogNotices(MessageListener& listener) {
    int notices = 0;
    while (const auto delivery = listener.Receive()) {
        const auto* message = std::get_if<QORMessage>(&*delivery);
        notices += message != nullptr && message->kind == QORMSG_LOGCHANGED ? 1 : 0;
    }
    return notices;
}

// The followers of the log are found without listing the run directory for each line; one that starts or stops
// between two lines, long after the last change or at once after it, still counts from the next line on.
TEST(Log, EachLineReachesTheFollowersOfThatMoment) {
    const test::TestHome home;
    std::this_thread::sleep_for(milliseconds(150));
    EXPECT_TRUE(QOR_Log("nobody follows"));
    EXPECT_TRUE(QOR_Log("still nobody"));
    auto first = std::make_unique<MessageListener>("message_viewer", LogChanges::Follow);
    EXPECT_TRUE(QOR_Log("one follower"));
    MessageListener second("message_viewer", LogChanges::Follow);
    EXPECT_TRUE(QOR_Log("two followers"));
    // The first listener was there for "one follower" and "two followers", not for the two lines
    // before it.
    EXPECT_EQ(CountLogNotices(*first), 2);
    first.reset();
    std::this_thread::sleep_for(milliseconds(150));
    EXPECT_TRUE(QOR_Log("one follower again"));
    EXPECT_TRUE(QOR_Log("and again"));
    MessageListener third("message_viewer", LogChanges::Follow);
    EXPECT_TRUE(QOR_Log("two again"));
    // The second listener got "two followers", "one follower again", "and again" and "two again";
    // the third, started last, got only the final line.
    EXPECT_EQ(CountLogNotices(second), 4);
    EXPECT_EQ(CountLogNotices(third), 1);
}

TEST(Log, AFormatThatDoesNotFitItsArgumentsIsLoggedAsItStands) {
    const test::TestHome home;
    const test::ScopedEnvironment now("TICKVANE_NOW", "2014-12-31T20:00");
    // "%d" has no argument left, so the format itself is logged, still stamped and without the
    // part that would have fitted.
    LogMessage(Show::No, "%s has %d bars", "IBM");
    LogStringMessage("%y", 1);
    EXPECT_EQ(home.Log(), "12/31/14 20:00:00 %s has %d bars\n12/31/14 20:00:00 %y\n");
}

// Lines logged on two workers at once reach the log only when replayed, in the order of the work, not of the threads.
TEST(Log, HeldLinesAreLoggedInTheOrderTheyAreReplayed) {
    const test::TestHome home;
    const test::ScopedEnvironment now("TICKVANE_NOW", "2014-12-31T20:00");
    std::vector<std::pair<Show, std::string>> first;
    std::vector<std::pair<Show, std::string>> second;
    const auto work = [](std::vector<std::pair<Show, std::string>>& lines, std::string_view name) {
        // Holding works per thread: both workers hold at the same time and each takes only its own
        // lines.
        HeldLog held;
        LogMessage(Show::No, "%s one", std::string(name));
        {
            // A nested HeldLog catches the lines of its block, so they do not reach the outer one.
            // They are taken here and never replayed, and therefore appear nowhere in the log.
            HeldLog inner;
            LogMessage(Show::No, "%s inner", std::string(name));
            EXPECT_EQ(inner.Take().size(), 1U);
        }
        LogMessage(Show::No, "%s two", std::string(name));
        lines = held.Take();
    };
    // A thread copies its arguments, so std::ref is needed for the results to land in these
    // vectors. Each worker fills its own, and they are read only after both joins.
    std::thread a(work, std::ref(first), "A");
    std::thread b(work, std::ref(second), "B");
    a.join();
    b.join();
    EXPECT_EQ(home.Log(), "");
    // B is replayed before A although A was started first, which shows that the order of replay
    // alone decides.
    HeldLog::Replay(std::move(second));
    HeldLog::Replay(std::move(first));
    LogMessage(Show::No, "after");
    EXPECT_EQ(home.Log(),
              "12/31/14 20:00:00 B one\n12/31/14 20:00:00 B two\n12/31/14 20:00:00 A one\n12/31/14 20:00:00 A two\n"
              "12/31/14 20:00:00 after\n");
}

TEST(Log, ALineThatCannotBeAppendedStillReachesStandardError) {
    const test::TestHome home;
    const Path errors = home.Outside() / "errors.txt";
    // A child process, because redirecting standard error and setting the fault hook change the
    // whole process.
    test::ChildProcess run([&] {
        const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        // Only writes to the log fail, as on a full disk.
        SetFileFaultHook([](FileOperation operation, const Path& path) {
            return operation == FileOperation::Write && path == GetLogPath() ? ENOSPC : 0;
        });
        // The exit status is 0 when QOR_Log reports failure, so the Wait below checks that as
        // well.
        return QOR_Log("Cannot read IBM.dta") ? 1 : 0;
    });
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(home.Log(), "");
    EXPECT_TRUE(test::ReadFile(errors).starts_with("Cannot read IBM.dta (cannot append to ")) << test::ReadFile(errors);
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
    // The length is given because the record holds a zero byte, at which a plain C string would
    // end after one character.
    const std::string record("\x01\x00\x02 bytes", 9);
    ASSERT_TRUE(SendToProgram("plotwise", CopyData{.bytes = record}));
    ASSERT_TRUE(SendToProgram("plotwise", CloseRequest{}));
    // No listener has this name, so the request cannot be delivered and the sender learns of it.
    EXPECT_FALSE(SendToProgram("gazette", ActivateRequest{}));
    // A posted message goes to both listeners, unlike the two requests above. The chart therefore
    // receives it third, after the copy and the close request.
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

TEST(Messages, ATextTooLongForOneMessageIsRefusedAndLogged) {
    const test::TestHome home;
    MessageListener chart("plotwise");
    // A text of exactly the limit must still arrive; one byte more is refused below.
    const std::string longest(kLargestMessage, 'X');
    PostQORMessage(QORMSG_SHOWTICKER, longest);
    // The result of a post is not looked at, so its refusal shows only in the log and in the empty
    // listener.
    PostQORMessage(QORMSG_SHOWTICKER, std::string(100'000, 'Y'));
    EXPECT_FALSE(SendToProgram("plotwise", CopyData{.bytes = std::string(kLargestMessage + 1, 'Z')}));

    const auto received = chart.Receive();
    ASSERT_TRUE(received && std::holds_alternative<QORMessage>(*received));
    EXPECT_EQ(std::get<QORMessage>(*received).text, longest);
    EXPECT_EQ(chart.Receive(), std::nullopt);
    const std::string log = home.Log();
    EXPECT_NE(log.find("A message of 100000 bytes was not sent"), std::string::npos) << log;
    EXPECT_NE(log.find(fmt::format("A message of {} bytes was not sent", kLargestMessage + 1)), std::string::npos)
        << log;
}

}  // namespace
}  // namespace tickvane::platform
