/*
 * Drives the message viewer window over a log that each test writes first, and compares the shown
 * text with the log's lines. A MessageReceiver listening as evlog32 carries log changes to the
 * window, so text that follows a write is awaited while the event loop runs. Text that follows a
 * filter change is compared at once, because SetFilter must have its effect before it returns.
 */
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "companions/message_viewer/message_viewer_window.h"
#include "platform/log.h"
#include "shared/shell/message_receiver.h"
#include "support/test_home.h"

namespace tickvane::companions {
namespace {

TEST(MessageViewerWindow, FollowsTheLogAsProgramsWriteToIt) {
    const test::TestHome home;
    test::WriteFile(platform::GetLogPath(), "12/31/14 20:00:00 first\n");
    shared::MessageReceiver messages;
    ASSERT_TRUE(messages.Listen("evlog32", platform::LogChanges::Follow));
    const MessageViewerWindow window(messages);
    EXPECT_EQ(window.ShownText(), QStringLiteral("12/31/14 20:00:00 first\n"));
    ASSERT_TRUE(platform::QOR_Log("12/31/14 20:00:05 second"));
    QTRY_COMPARE_WITH_TIMEOUT(window.ShownText(), QStringLiteral("12/31/14 20:00:00 first\n12/31/14 20:00:05 second\n"),
                              5000);
    // Emptying the file goes round QOR_Log, so the test posts the change message itself. The
    // window must then drop lines it already shows, not just append new ones.
    test::WriteFile(platform::GetLogPath(), "");
    platform::PostQORMessage(platform::QORMSG_LOGCHANGED);
    QTRY_COMPARE_WITH_TIMEOUT(window.ShownText(), QString(), 5000);
}

TEST(MessageViewerWindow, AFilterShowsTheLinesThatHoldItAsTheyAreWritten) {
    const test::TestHome home;
    test::WriteFile(platform::GetLogPath(), "12/31/14 20:00:00 AAA imported\n12/31/14 20:00:01 BBB failed\n");
    shared::MessageReceiver messages;
    ASSERT_TRUE(messages.Listen("evlog32", platform::LogChanges::Follow));
    MessageViewerWindow window(messages);
    window.SetFilter(QStringLiteral("failed"));
    EXPECT_EQ(window.ShownText(), QStringLiteral("12/31/14 20:00:01 BBB failed\n"));
    ASSERT_TRUE(platform::QOR_Log("12/31/14 20:00:05 CCC imported"));
    // This line matches the filter "failed" only when case is ignored; the CCC line written just
    // before it must stay out.
    ASSERT_TRUE(platform::QOR_Log("12/31/14 20:00:06 DDD FAILED"));
    QTRY_COMPARE_WITH_TIMEOUT(window.ShownText(),
                              QStringLiteral("12/31/14 20:00:01 BBB failed\n12/31/14 20:00:06 DDD FAILED\n"), 5000);
    window.SetFilter(QStringLiteral("nothing like it"));
    EXPECT_EQ(window.ShownText(), QString());
    EXPECT_EQ(window.findChild<QPlainTextEdit*>()->placeholderText(),
              QStringLiteral("No message holds \"nothing like it\"."));
    // An empty filter shows the whole log again: two lines from the start and two logged since.
    window.SetFilter({});
    EXPECT_EQ(window.ShownText().count('\n'), 4);
}

TEST(MessageViewerWindow, SaysSoWhenTheLogCannotBeRead) {
    const test::TestHome home;
    // A directory at the log's path exists but cannot be read as a file.
    std::filesystem::create_directories(platform::GetLogPath());
    shared::MessageReceiver messages;
    const MessageViewerWindow window(messages);
    EXPECT_EQ(window.ShownText(), QString());
    EXPECT_EQ(window.findChild<QPlainTextEdit*>()->placeholderText(),
              QStringLiteral("The system message log cannot be read."));
}

}  // namespace
}  // namespace tickvane::companions
