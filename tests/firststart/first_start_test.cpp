/*
 * Checks that PrepareHome can set up a home from whatever state it finds. The cases are a home
 * that does not exist, one with settings already in it, an empty one whose settings were read
 * beforehand, and one that four processes prepare at the same time. The results are read back as
 * files and directories, and in part through the platform's own path functions.
 */
#include "firststart/first_start.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/home.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::firststart {
namespace {

using test::ReadFile;

class FirstStart : public testing::Test {
protected:
    // A home that nothing has been made in yet.
    FirstStart() { std::filesystem::remove_all(home_.GetPath()); }

    // As a member it is built before the constructor's body, so its directory can be removed there
    // while the object still knows the path.
    test::TestHome home_;
};

TEST_F(FirstStart, LaysOutANewHome) {
    ASSERT_TRUE(PrepareHome());
    const std::string profile = ReadFile(home_ / "qor32.ini");
    for (const std::string_view entry :
         {"EquityPath=TDATA/", "MarketPath=MDATA/", "GroupPath=GRPDATA/", "ProfitPath=PFTDATA/", "NotePath=NOTES/",
          "NewsPath=NEWS/", "ReportPath=RPTDATA/"}) {
        EXPECT_NE(profile.find(entry), std::string::npos) << entry;
    }
    for (const std::string_view directory : {"TDATA", "MDATA", "GRPDATA", "PFTDATA", "NOTES", "NEWS", "RPTDATA"}) {
        EXPECT_TRUE(std::filesystem::is_directory(home_ / directory)) << directory;
    }
    // The profile holds the relative TDATA/, and reading it back gives the full path inside the
    // home.
    EXPECT_EQ(platform::GetEquityPaths(), platform::PathList{home_ / "TDATA"});
    EXPECT_EQ(ReadFile(home_ / "win.ini"), "[intl]\niDate=0\nsDate=/\n");
    // What the libraries above the platform ship: the market database, the report databases and the rules text.
    for (const std::string_view file :
         {"TDATA/master.vdf", "TDATA/master.ndx", "MDATA/NYSE.mkt", "RPTDATA/qorrpts.mdb", "RPTDATA/drpts.mdb",
          "RPTDATA/wrpts.mdc", "RPTDATA/mktlog.mdb", "rules.txt", "ferrex.ini", "PVK/OHLCV.PVI", "qorcom.ini",
          "ZU32.ini", "feed", "balsheet.ini"}) {
        EXPECT_TRUE(std::filesystem::exists(platform::ResolveName(home_.GetPath(), file))) << file;
    }
    // An ordinary first start has nothing to report.
    EXPECT_EQ(home_.Log(), "");
}

TEST_F(FirstStart, NeverOverwritesAndAddsWhatIsMissing) {
    // The equity path points outside the home. It has to survive, and no TDATA directory may
    // appear that no entry refers to.
    test::WriteFile(home_ / "qor32.ini", "[PATHS]\nEquityPath=/data/prices/\n");
    test::WriteFile(home_ / "win.ini", "[intl]\niDate=1\n");
    ASSERT_TRUE(PrepareHome());
    const std::string profile = ReadFile(home_ / "qor32.ini");
    EXPECT_NE(profile.find("EquityPath=/data/prices/"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home_ / "TDATA"));
    // Settings are completed entry by entry: iDate keeps its 1, and the missing sDate is added
    // beside it.
    EXPECT_EQ(ReadFile(home_ / "win.ini"), "[intl]\niDate=1\nsDate=/\n");
}

// This test does without the fixture because its home has to exist, yet be empty.
TEST(FirstStartOfAReadHome, ReadingSettingsBeforeTheFirstStartWritesNoneOfThem) {
    const test::TestHome scratch;
    const platform::Path home = scratch.Outside() / "empty home";
    std::filesystem::create_directories(home);
    // Holds for the rest of the test, so the reads and PrepareHome below work on the same home.
    const test::ScopedEnvironment inHome("TICKVANE_HOME", home.string());
    (void)platform::GetEquityPaths();
    (void)platform::GetDateFormat();
    platform::LogText(platform::Show::No, "before the first start");
    // A default written by a mere read would look like a user's own entry, which the first start
    // leaves alone.
    EXPECT_FALSE(std::filesystem::exists(home / "qor32.ini"));
    EXPECT_FALSE(std::filesystem::exists(home / "win.ini"));

    ASSERT_TRUE(PrepareHome());
    EXPECT_NE(ReadFile(home / "qor32.ini").find("EquityPath=TDATA/"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(home / "TDATA"));
    // The same call as before the first start now gives the new directory, so the early read did
    // not fix the answer.
    EXPECT_EQ(platform::GetEquityPaths(), platform::PathList{home / "TDATA"});
}

TEST_F(FirstStart, ProgramsThatStartTogetherTakeTurns) {
    std::vector<std::unique_ptr<test::ChildProcess>> starts;
    // All four are started before the first wait, so that their work can overlap. Each reports the
    // result of PrepareHome as its exit code.
    for (int i = 0; i < 4; ++i)
        starts.push_back(std::make_unique<test::ChildProcess>([] { return PrepareHome() ? 0 : 1; }));
    for (auto& start : starts) EXPECT_EQ(start->Wait(), 0);
    EXPECT_EQ(ReadFile(home_ / "win.ini"), "[intl]\niDate=0\nsDate=/\n");
    const std::string profile = ReadFile(home_ / "qor32.ini");
    // The first and last places found are the same, so no process added the entry a second time.
    EXPECT_EQ(profile.find("EquityPath"), profile.rfind("EquityPath"));
}

}  // namespace
}  // namespace tickvane::firststart
