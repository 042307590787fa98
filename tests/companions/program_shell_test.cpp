/*
 * Starts the companion programs as child processes and judges them from outside, by exit status,
 * printed output, stored files and what GetAppObject reports about running programs. The fixture
 * supplies the home, the program directory and an offscreen screen, and single tests override the
 * screen variables for their own scope. A test that asks a named program to close first waits
 * until that program has registered, or until one of two rivals has ended.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "platform/programs.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/program_requests.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::companions {
namespace {

using test::TestHome;

// The programs as a person starts them: with a screen, which here is Qt's offscreen one.
class ProgramShell : public testing::Test {
protected:
    // Programs are later started by bare name, so the platform is told which directory holds them;
    // evlog32's own path supplies it.
    void SetUp() override { platform::SetProgramDirectory(platform::Path(test::ProgramPath("evlog32")).parent_path()); }

    TestHome home_;
    // Being a member, this is set before SetUp runs, and it is undone before home_ goes, since
    // members are destroyed in reverse order.
    test::ScopedEnvironment screen_{"QT_QPA_PLATFORM", "offscreen"};
};

TEST_F(ProgramShell, AProgramClosesWhenAskedAndStoresWhereItsWindowWas) {
    test::ChildProcess viewer({test::ProgramPath("evlog32")});
    // The process exists before it has registered, and KillApplication goes by the registered
    // name, so asking too early would find nothing.
    ASSERT_TRUE(test::WaitUntil([] { return platform::GetAppObject("evlog32").has_value(); }));
    EXPECT_EQ(platform::GetAppObject("evlog32")->Mode(), platform::RunMode::Interactive);
    EXPECT_TRUE(platform::KillApplication("evlog32"));
    EXPECT_EQ(viewer.Wait(), 0);
    const platform::IniFile settings(home_ / "evlog32.ini");
    // The window's place is stored on the way out, so it can be looked for only after Wait has
    // returned.
    EXPECT_TRUE(settings.Get("Settings", "Window").has_value());
    EXPECT_TRUE(platform::QOR_Access(home_ / "qor32.ini"));  // the first start laid out the home
}

TEST_F(ProgramShell, ASecondStartBringsTheFirstForwardAndEnds) {
    test::ChildProcess first({test::ProgramPath("winruv32")});
    ASSERT_TRUE(test::WaitUntil([] { return platform::GetAppObject("winruv32").has_value(); }));
    // The first copy is registered by now, so the second must find it, hand over and end with
    // status 0 instead of staying open.
    const test::CommandResult second = test::RunCommand({test::ProgramPath("winruv32")});
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_TRUE(first.IsRunning());
    EXPECT_TRUE(platform::KillApplication("winruv32"));
    EXPECT_EQ(first.Wait(), 0);
}

TEST_F(ProgramShell, OfTwoStartsAtOnceOneWindowStays) {
    test::ChildProcess first({test::ProgramPath("winruv32")});
    test::ChildProcess second({test::ProgramPath("winruv32")});
    // Neither start waits for the other here, so which one gives way is open; the test waits for
    // either to end.
    ASSERT_TRUE(test::WaitUntil([&] { return !first.IsRunning() || !second.IsRunning(); }));
    // If first has ended, it becomes ended and second becomes staying, otherwise the other way
    // round. Had both ended, staying would be second, and the IsRunning check below would fail.
    test::ChildProcess& ended = first.IsRunning() ? second : first;
    test::ChildProcess& staying = first.IsRunning() ? first : second;
    EXPECT_EQ(ended.Wait(), 0);
    EXPECT_TRUE(staying.IsRunning());
    EXPECT_TRUE(platform::KillApplication("winruv32"));
    EXPECT_EQ(staying.Wait(), 0);
}

TEST_F(ProgramShell, ADisplayThatCannotBeReachedIsOneLineAndStatusOne) {
    // Removing the fixture's offscreen setting makes Qt look for a real display. DISPLAY then
    // names one that cannot be reached, and without WAYLAND_DISPLAY there is no other to fall back
    // on.
    const test::ScopedEnvironment noScreen("QT_QPA_PLATFORM", std::nullopt);
    const test::ScopedEnvironment deadDisplay("DISPLAY", ":987");
    const test::ScopedEnvironment noWayland("WAYLAND_DISPLAY", std::nullopt);
    const test::CommandResult result = test::RunCommand({test::ProgramPath("winruv32")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.errors.starts_with("winruv32: cannot open a window")) << result.errors;
    // A single newline means the program's line is the whole error output, with no message from Qt
    // beside it.
    EXPECT_EQ(std::ranges::count(result.errors, '\n'), 1) << result.errors;
}

TEST_F(ProgramShell, AnUnattendedRunNeedsNoDisplayWhateverPlatformIsPreset) {
    // The xcb platform needs an X display and none is set, so status 0 shows that a run with /e
    // does not depend on the preset platform.
    const test::ScopedEnvironment presetScreen("QT_QPA_PLATFORM", "xcb");
    const test::ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    const test::ScopedEnvironment noWayland("WAYLAND_DISPLAY", std::nullopt);
    const test::CommandResult result = test::RunCommand({test::ProgramPath("evlog32"), "/e"});
    EXPECT_EQ(result.status, 0) << result.errors;
}

TEST_F(ProgramShell, StartsOrActivatesAProgramAndThenPosts) {
    shared::MessageReceiver ours;
    // The test's own receiver gets the posted messages too, so their texts and order can be
    // checked without looking into the viewer.
    ASSERT_TRUE(ours.Listen("kittest", platform::LogChanges::Ignore));
    std::vector<std::string> received;
    QObject::connect(&ours, &shared::MessageReceiver::QORMessageReceived,
                     [&](const platform::QORMessage& message) { received.push_back(message.text); });
    ASSERT_TRUE(shared::StartOrActivateThenPost("evlog32", platform::QORMSG_SHOWTICKER, "IBM;MSFT"));
    const std::optional<platform::WinApp> viewer = platform::GetAppObject("evlog32");
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(shared::StartOrActivateThenPost("evlog32", platform::QORMSG_SHOWTICKER, "ORCL"));
    EXPECT_EQ(platform::GetAppObject("evlog32")->ProcessId(), viewer->ProcessId());  // no second copy
    // Messages arrive through the event loop, which runs only while this line waits; both posts
    // are therefore collected here.
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), std::size_t{2}, 5000);
    EXPECT_EQ(received, (std::vector<std::string>{"IBM;MSFT", "ORCL"}));
    EXPECT_TRUE(platform::KillApplication("evlog32"));
}

TEST_F(ProgramShell, HelpAndVersionPrintAndEndWithoutAWindow) {
    // With neither a platform nor a display set, the text has to be printed before the program
    // tries to open a window.
    const test::ScopedEnvironment noScreen("QT_QPA_PLATFORM", std::nullopt);
    const test::ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    const test::CommandResult help = test::RunCommand({test::ProgramPath("winruv32"), "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: winruv32 [options]\n")) << help.output;
    const test::CommandResult viewerHelp = test::RunCommand({test::ProgramPath("evlog32"), "--help"});
    EXPECT_TRUE(viewerHelp.output.starts_with("Usage: evlog32 [arguments]\n")) << viewerHelp.output;
    EXPECT_NE(viewerHelp.output.find("/p"), std::string::npos) << viewerHelp.output;
    const test::CommandResult version = test::RunCommand({test::ProgramPath("evlog32"), "--version"});
    EXPECT_TRUE(version.output.starts_with("evlog32 ")) << version.output;
}

}  // namespace
}  // namespace tickvane::companions
