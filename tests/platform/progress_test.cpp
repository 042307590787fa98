/*
 * Checks that an unattended run's progress writes its messages to standard error and leaves out
 * title, line and position.
 */
#include "platform/progress.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::platform {
namespace {

TEST(QuietProgress, AnUnattendedRunShowsOnlyWhatMustBeRead) {
    const test::TestHome home;
    const Path errors = home.Outside() / "errors.txt";
    test::ChildProcess run([&] {
        // The redirection is done in the child process, so the standard error of the test program
        // itself stays as it is.
        const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        QuietProgress progress;
        progress.SetTitle("Generating");
        progress.SetLine2("IBM");
        progress.SetPosition(1, 2);
        progress.Message("Read this first");
        return 0;
    });
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(test::ReadFile(errors), "Read this first\n");
}

}  // namespace
}  // namespace tickvane::platform
