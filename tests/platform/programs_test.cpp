/*
 * Runs a real peer program in processes of its own and checks how programs are started, found,
 * sent messages, ended and waited for. A test hands the peer a record file; the peer adds a line
 * for its start and for what reaches it, and the test polls that file to learn what happened on
 * the other side. ExecApplication and RunAndWait start the peer through the code under test, while
 * a ChildProcess starts it directly, so that the test can signal it, kill it or read its exit
 * status. Which peers are found depends on the home in use, so each test has a fresh one.
 */
#include "platform/programs.h"

#include <signal.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "platform/text.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::platform {
namespace {

constexpr std::string_view kPeer = "platform_peer";

// Real programs of the suite on a home of their own, which record what reaches them.
class Programs : public testing::Test {
protected:
    // Ends a window that a failed assertion left running. The body runs before home_ is destroyed,
    // so the home still exists during the lookup; a false result only means that nothing was left.
    ~Programs() override { (void)KillApplication(kPeer); }

    // The mode comes first and extra options last: Peer("interactive", r, {"--second"}) gives
    // interactive --listen --record r --second.
    [[nodiscard]] Arguments Peer(std::string_view mode, const Path& record, Arguments more = {}) const {
        Arguments arguments{std::string(mode), "--listen", "--record", record.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    // A ChildProcess needs the whole command with the program's path in front, where
    // ExecApplication takes the name and the arguments apart.
    [[nodiscard]] std::vector<std::string> Command(const Arguments& arguments) const {
        std::vector<std::string> command{(GetProgramDirectory() / kPeer).string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return command;
    }

    // Reads the file anew on each call, so that polling sees new lines. SplitLines gives views
    // into text, hence each line is copied before text goes away.
    [[nodiscard]] std::vector<std::string> Lines(const Path& record) const {
        const std::string text = test::ReadFile(record);
        std::vector<std::string> lines;
        for (const std::string_view line : SplitLines(text)) lines.emplace_back(line);
        return lines;
    }

    // The lines after the first, which tells that it started.
    [[nodiscard]] bool WaitForLines(const Path& record, std::size_t count) const {
        // The start line is the extra one: a count of 0 waits for the start alone, a count of 4
        // for five lines. More lines than asked for also pass, so tests compare the contents
        // afterwards.
        return test::WaitUntil([&] { return Lines(record).size() >= count + 1; }, std::chrono::seconds(20));
    }

    test::TestHome home_;
    // Initialised from home_, so it must stay declared after it.
    Path record_ = home_.Outside() / "received.txt";
};

TEST_F(Programs, MessagesPostedRightAfterAStartArriveInOrder) {
    // There is deliberately no wait for the start line here: the messages must arrive even if they
    // are posted as soon as this call returns.
    ASSERT_TRUE(ExecApplication(kPeer, Peer("interactive", record_)));
    const std::string longList(900, 'X');
    PostQORMessage(QORMSG_SHOWTICKER, "IBM;MSFT");
    PostQORMessage(QORMSG_DATACHANGED);
    PostQORMessage(QORMSG_EXPLORELIST, longList);
    PostQORMessage(QORMSG_LOGCHANGED);  // it does not follow the log
    PostQORMessage(QORMSG_SETDATE, "12/31/14");
    // The date is posted after the log message, so a log message that did get through would stand
    // among the lines before it and break the comparison below.
    ASSERT_TRUE(WaitForLines(record_, 4));
    const std::vector<std::string> lines = Lines(record_);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 1, lines.end()),
        (std::vector<std::string>{"message 1 IBM;MSFT", "message 0 ", "message 6 " + longList, "message 7 12/31/14"}));
}

TEST_F(Programs, AWindowThatRunsIsNotStartedAgain) {
    ASSERT_TRUE(ExecApplication(kPeer, Peer("interactive", record_)));
    const auto running = GetAppObject(kPeer);
    ASSERT_TRUE(running);
    EXPECT_EQ(running->Mode(), RunMode::Interactive);
    ASSERT_TRUE(ExecApplication(kPeer, Peer("interactive", record_, {"--second"})));
    // The second start succeeds without a new process: the window found afterwards has the process
    // id of the first.
    EXPECT_EQ(GetAppObject(kPeer)->ProcessId(), running->ProcessId());
    EXPECT_TRUE(ActivateApplication(kPeer));
    ASSERT_TRUE(WaitForLines(record_, 1));
    EXPECT_EQ(Lines(record_).back(), "activate");

    EXPECT_TRUE(KillApplication(kPeer));
    // The handle was taken before the kill and has to notice that its process is gone. Nothing is
    // polled here, so KillApplication may return only after the program has ended.
    EXPECT_FALSE(running->IsValid());
    EXPECT_EQ(GetAppObject(kPeer), std::nullopt);
    EXPECT_FALSE(ActivateApplication(kPeer));
}

TEST_F(Programs, AnUnattendedRunCountsAsRunningButTakesNoArguments) {
    // This peer records to a file of its own, so that its lines do not mix with those of the
    // window started later.
    test::ChildProcess unattended(Command(Peer("unattended", home_.Outside() / "unattended.txt")));
    ASSERT_TRUE(test::WaitUntil([] { return GetAppObject(kPeer).has_value(); }));
    EXPECT_EQ(GetAppObject(kPeer)->Mode(), RunMode::Unattended);
    EXPECT_EQ(GetAppObject(kPeer)->ProcessId(), unattended.Id());

    // Someone who wants a window gets one of their own, and finds it first.
    ASSERT_TRUE(ExecApplication(kPeer, Peer("interactive", record_)));
    // Two peers run now. The lookup prefers the interactive one, and KillApplication ends that one
    // alone.
    EXPECT_EQ(GetAppObject(kPeer)->Mode(), RunMode::Interactive);
    EXPECT_TRUE(KillApplication(kPeer));
    EXPECT_TRUE(unattended.IsRunning());
}

TEST_F(Programs, AKilledReceiverNeitherBlocksASenderNorCountsAsRunning) {
    test::ChildProcess receiver(Command(Peer("interactive", record_)));
    ASSERT_TRUE(WaitForLines(record_, 0));
    receiver.Kill();
    // Looked up straight after the kill: whatever the dead process left behind must not make it
    // count as running.
    EXPECT_EQ(GetAppObject(kPeer), std::nullopt);
    PostQORMessage(QORMSG_SHOWTICKER, "IBM");
    EXPECT_FALSE(SendToProgram(kPeer, CloseRequest{}));
    // Only the start line is there, as neither the posted nor the sent message had a reader.
    EXPECT_EQ(Lines(record_).size(), 1u);
}

TEST_F(Programs, AStuckReceiverLosesWhatDoesNotFitButNeverReordersOrBlocks) {
    test::ChildProcess receiver(Command(Peer("interactive", record_)));
    ASSERT_TRUE(WaitForLines(record_, 0));
    // A stopped process still exists but reads nothing, so messages to it pile up until no more
    // fit.
    ASSERT_EQ(kill(receiver.Id(), SIGSTOP), 0);
    constexpr int kMessages = 40;
    for (int i = 0; i < kMessages; ++i) PostQORMessage(QORMSG_SHOWTICKER, std::to_string(i));
    ASSERT_EQ(kill(receiver.Id(), SIGCONT), 0);
    PostQORMessage(QORMSG_SHOWTICKER, "last");
    // This message is posted after the receiver may run again, and it has to arrive although
    // earlier ones were lost.
    ASSERT_TRUE(test::WaitUntil([&] { return Lines(record_).back() == "message 1 last"; }, std::chrono::seconds(20)));
    const std::vector<std::string> lines = Lines(record_);
    ASSERT_GE(lines.size(), 3u);
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], "message 1 " + std::to_string(i - 1));
    // Requires that at least one of the 40 messages was dropped, and that the log names the
    // receiver for it.
    EXPECT_NE(home_.Log().find(fmt::format("A message to {} (process {}) was lost", kPeer, receiver.Id())),
              std::string::npos);
}

TEST_F(Programs, AProgramThatDoesNotCloseIsEndedByForce) {
    ASSERT_TRUE(ExecApplication(kPeer, Peer("interactive", record_, {"--ignore-close"})));
    const auto running = GetAppObject(kPeer);
    ASSERT_TRUE(running);
    // The peer ignores the request to close, so this call lasts for the whole grace period of 10
    // seconds.
    EXPECT_TRUE(KillApplication(kPeer));
    EXPECT_FALSE(running->IsValid());
    ASSERT_TRUE(WaitForLines(record_, 1));
    // The request to close came before the force.
    EXPECT_EQ(Lines(record_).back(), "close");
    EXPECT_NE(home_.Log().find("platform_peer did not close within 10 seconds and is ended"), std::string::npos);
}

TEST_F(Programs, TheIdleHandlerCanEndARunAndWait) {
    // Waiting for an unattended run that is going on: nothing is started.
    test::ChildProcess earlier(Command(Peer("unattended", record_)));
    ASSERT_TRUE(WaitForLines(record_, 0));
    int calls = 0;
    // True for calls 1 to 4 and false on the fifth, which gives up the wait. The single line in
    // the record then shows that no second peer was started.
    const auto fewCalls = [&calls] { return ++calls < 5; };
    EXPECT_EQ(RunAndWait(kPeer, Peer("unattended", record_), fewCalls), std::nullopt);
    earlier.Kill();
    EXPECT_EQ(Lines(record_).size(), 1u);

    // Our own run is ended.
    const auto untilItStarted = [&] { return Lines(record_).size() < 2; };
    // A run ended by a signal gives 128 plus the signal's number, as shells do: 128 + 15 = 143 for
    // SIGTERM.
    EXPECT_EQ(RunAndWait(kPeer, Peer("unattended", record_), untilItStarted), 128 + SIGTERM);
    EXPECT_EQ(GetAppObject(kPeer), std::nullopt);
}

TEST_F(Programs, CallersOfRunAndWaitTakeTurns) {
    // Makes the function that a child process runs; its result becomes the exit status that Wait
    // gives, 0 if RunAndWait returned 0.
    auto caller = [this] {
        return [this] { return RunAndWait(kPeer, Peer("unattended", record_, {"--exit-after", "200"})) == 0 ? 0 : 1; };
    };
    // Both wait for this run, and see it end at once.
    test::ChildProcess earlier(Command(Peer("unattended", record_, {"--exit-after", "300"})));
    ASSERT_TRUE(WaitForLines(record_, 0));
    test::ChildProcess first(caller());
    test::ChildProcess second(caller());
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    const std::vector<std::string> lines = Lines(record_);
    ASSERT_EQ(lines.size(), 6u);
    // Three runs of two lines each make 6. Runs that overlapped would put two starts next to each
    // other, so strict alternation proves that they took turns.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with(i % 2 == 0 ? "start" : "end")) << i;
}

TEST_F(Programs, TwoHomesDoNotHearEachOther) {
    test::ChildProcess receiver(Command(Peer("interactive", record_)));
    ASSERT_TRUE(WaitForLines(record_, 0));
    {
        // Changes the environment of the test process until the block ends; the receiver keeps the
        // one it was started with.
        const test::ScopedEnvironment other("TICKVANE_HOME", (home_.Outside() / "other home").string());
        EXPECT_EQ(GetAppObject(kPeer), std::nullopt);
        PostQORMessage(QORMSG_SHOWTICKER, "from the other home");
        // Has to happen inside the block, while the environment still names the other home.
        std::filesystem::remove_all(InRunDirectory("").parent_path());
    }
    PostQORMessage(QORMSG_SHOWTICKER, "from this home");
    ASSERT_TRUE(WaitForLines(record_, 1));
    // A message from the other home was posted earlier and would stand at index 1 instead.
    EXPECT_EQ(Lines(record_).at(1), "message 1 from this home");
}

TEST_F(Programs, RunAndWaitWaitsForAnUnattendedRunThenGivesTheExitStatus) {
    test::ChildProcess earlier(Command(Peer("unattended", record_, {"--exit-after", "300"})));
    ASSERT_TRUE(WaitForLines(record_, 0));
    // An empty function is accepted as having no idle handler.
    const std::function<void()> noHandler;
    EXPECT_EQ(RunAndWait(kPeer, Peer("unattended", record_, {"--exit-after", "0", "--status", "7"}), noHandler), 7);
    const std::vector<std::string> lines = Lines(record_);
    ASSERT_EQ(lines.size(), 4u);
    // The end of the earlier run, told by its process id, comes before the start of the new one.
    EXPECT_EQ(lines[1], "end " + std::to_string(earlier.Id()));
    EXPECT_TRUE(lines[2].starts_with("start "));
    EXPECT_EQ(earlier.Wait(), 0);
}

TEST_F(Programs, FailedStartsAreReported) {
    EXPECT_EQ(RunAndWait("no_such_program", {}), std::nullopt);
    EXPECT_FALSE(ExecApplication("no_such_program"));
    // The peer is found but fails while starting, which counts as a failed start too.
    EXPECT_FALSE(ExecApplication(kPeer, {"interactive", "--fail"}));
    // RunAndWait tells a program that ran and failed, which gives its status, from one that could
    // not start, which gives no value.
    EXPECT_EQ(RunAndWait(kPeer, {"--fail"}), 1);
    EXPECT_FALSE(IsProgramInstalled("no_such_program"));
    EXPECT_TRUE(IsProgramInstalled(kPeer));
    EXPECT_NE(home_.Log().find("Cannot start no_such_program: No such file or directory"), std::string::npos)
        << home_.Log();
}

}  // namespace
}  // namespace tickvane::platform
