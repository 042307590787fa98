/*
 * Runs the follow-up programs of an update against small shell scripts put in their place, to see
 * which ones start, with what arguments, and how a failure comes back. The fixture writes the
 * scripts and points the program directory at them before each test body. RunAfterUpdateActions
 * then runs them, and the tests read their argument notes or the log.
 */
#include "transfer/engine/after_update.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/programs.h"
#include "transfer_home.h"

namespace tickvane::transfer {
namespace {

using testing::HasSubstr;

// Programs that note their arguments, after a while, beside themselves.
class AfterUpdates : public testing::Test {
protected:
    AfterUpdates() {
        for (const std::string_view program : {kReportGenerator, kMessageViewer}) {
            const platform::Path path = programs_ / program;
            // The sleep exposes a call that does not wait: the note would then be missing, or
            // still hold the arguments of the previous call.
            test::WriteFile(path, fmt::format("#!/bin/sh\nsleep 0.2\necho \"$@\" > \"$0.args\"\n"));
            ::chmod(path.c_str(), 0755);
        }
        platform::SetProgramDirectory(programs_);
    }
    ~AfterUpdates() override { platform::SetProgramDirectory({}); }

    std::string Arguments(std::string_view program) const {
        return test::ReadFile(programs_ / (std::string(program) + ".args"));
    }

    // Must stay above programs_, whose initialiser uses it; members are initialised in the order
    // of their declaration.
    test::TransferHome home_;
    platform::Path programs_ = home_.Outside("bin");
    platform::QuietProgress progress_;
};

TEST_F(AfterUpdates, RunAndAreAwaitedAsTheFlagsSay) {
    EXPECT_TRUE(RunAfterUpdateActions({.updateComposites = true, .generateReports = true}, {}, progress_));
    EXPECT_EQ(Arguments(kReportGenerator), "X\n");
    // The viewer was not started, so it left no note, and a missing note reads as empty.
    EXPECT_EQ(Arguments(kMessageViewer), "");
    EXPECT_TRUE(
        RunAfterUpdateActions({.generateReports = true, .printReports = true, .eraseMessages = true}, {}, progress_));
    EXPECT_EQ(Arguments(kReportGenerator), "P\n");
    EXPECT_EQ(Arguments(kMessageViewer), "/e\n");
    EXPECT_TRUE(RunAfterUpdateActions({.printMessages = true, .eraseMessages = true}, {}, progress_));
    EXPECT_EQ(Arguments(kMessageViewer), "/p /e\n");
}

TEST_F(AfterUpdates, AProgramThatCannotStartOrFailsFailsTheRun) {
    std::filesystem::remove(programs_ / kReportGenerator);
    EXPECT_FALSE(RunAfterUpdateActions({.generateReports = true}, {}, progress_));
    EXPECT_THAT(home_.Log(), HasSubstr("Unable to start report generation"));
    // No chmod follows, so status 3 can only be reached if the rewritten script keeps the execute
    // bits set by the fixture.
    test::WriteFile(programs_ / kMessageViewer, "#!/bin/sh\nexit 3\n");
    EXPECT_FALSE(RunAfterUpdateActions({.printMessages = true}, {}, progress_));
    EXPECT_THAT(home_.Log(), HasSubstr("evlog32 ended with status 3"));
}

}  // namespace
}  // namespace tickvane::transfer
