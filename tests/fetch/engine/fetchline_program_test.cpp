#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "service/settings/service_settings.h"
#include "support/child_process.h"
#include "support/update/fetch_home.h"

namespace tickvane::test {
namespace {

using testing::HasSubstr;

// fetchline as cron starts it: no display, so a run that is asked for runs without a window and ends with a status.
class FetchlineProgram : public testing::Test {
protected:
    FetchlineProgram() {
        fetch.market.Stock("AAA", FetchHome::Day(2), {9, 9.2, 9.4, 9.5, 9.6, 10});
        fetch.WritePrices("AAA",
                          "2024-01-10,10,11,9,10.5,1000,,\n2024-01-11,10,11,9,11,1000,,\n"
                          "2024-01-12,10,11,9,11.5,1000,,\n");
    }
    [[nodiscard]] CommandResult Fetchline(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), ProgramPath("fetchline"));
        return RunCommand(arguments, fetch.home.Outside());
    }
    [[nodiscard]] std::string Setup() const {
        return platform::IniFile(service::SettingsPath()).GetString(service::kConfigSection, "setup", "");
    }

    FetchHome fetch;
    ScopedEnvironment noX11{"DISPLAY", std::nullopt};
    ScopedEnvironment noWayland{"WAYLAND_DISPLAY", std::nullopt};
};

TEST_F(FetchlineProgram, AFirstStartAsksForSetupThenCronRunsUpdate) {
    fetch.SetConfig("setup", "0");
    const CommandResult first = Fetchline({"/c"});
    EXPECT_EQ(first.status, 2) << first.errors;
    EXPECT_THAT(first.errors, HasSubstr("has not been set up"));
    EXPECT_EQ(Setup(), "1");
    EXPECT_EQ(fetch.Bars("AAA", FetchHome::Day(12), FetchHome::Day(12)).front().close, 0.0F);

    const CommandResult update = Fetchline({"/c"});
    EXPECT_EQ(update.status, 0) << update.errors;
    EXPECT_EQ(fetch.Bars("AAA", FetchHome::Day(12), FetchHome::Day(12)).front().close, 11.5F);

    // Nothing to do is no failure.
    EXPECT_EQ(Fetchline({"/c"}).status, 0);
    EXPECT_THAT(ReadFile(fetch.home / "qorlog.txt"), HasSubstr("No Requests made"));
}

TEST_F(FetchlineProgram, AFailedUpdateEndsWithAStatus) {
    fetch.SetConfig("retries", "1");
    fetch.ServeFeed();
    fetch.server.reset();
    const CommandResult update = Fetchline({"/c"});
    EXPECT_EQ(update.status, 1);
    EXPECT_THAT(update.errors, HasSubstr("did not answer every request"));
    EXPECT_EQ(fetch.Bars("AAA", FetchHome::Day(12), FetchHome::Day(12)).front().close, 0.0F);
}

// "/t" keeps its daily appointment without a window too: it updates at its time and then waits for the next day.
TEST_F(FetchlineProgram, ATimedRunUpdatesAtItsTimeAndWaitsForTheNextDay) {
    fetch.SetConfig("when", "2000");  // the fixture's clock stands at 20:00
    ChildProcess timed({ProgramPath("fetchline"), "/t"}, fetch.home.Outside());
    ASSERT_TRUE(
        WaitUntil([this] { return fetch.Bars("AAA", FetchHome::Day(12), FetchHome::Day(12)).front().close == 11.5F; }));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(timed.IsRunning());
    timed.Kill();
}

}  // namespace
}  // namespace tickvane::test
