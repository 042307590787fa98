/*
 * Tests how the program finds its places and settings. The environment gives the home, the profile
 * qor32.ini in it gives the data directories and colours, and the run directory has rules of its
 * own. Names are looked up without regard to case through directory listings that must follow
 * changes on disk. Tests write the files or set the variables, call the loader where one is
 * needed, then compare the answers and what was written back to the profile.
 */
#include "platform/home.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/colors.h"
#include "platform/file.h"
#include "platform/lock_file.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "support/test_home.h"

namespace tickvane::platform {
namespace {

using test::ReadFile;
using test::WriteFile;

class Home : public testing::Test {
protected:
    test::TestHome home_;
};

// The order is TICKVANE_HOME as it stands, then XDG_DATA_HOME with tickvane added, then
// .local/share/tickvane under HOME. Each variable is taken away in turn to reach the next.
TEST_F(Home, TheHomeComesFromTheEnvironment) {
    EXPECT_EQ(GetProjectPath(), home_.GetPath());
    const test::ScopedEnvironment noHome("TICKVANE_HOME", std::nullopt);
    {
        // The block ends before the variable is unset below, so the two changes to it do not
        // overlap.
        const test::ScopedEnvironment data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(GetProjectPath(), Path("/srv/data/tickvane"));
    }
    const test::ScopedEnvironment noData("XDG_DATA_HOME", std::nullopt);
    const test::ScopedEnvironment user("HOME", "/home/someone");
    EXPECT_EQ(GetProjectPath(), Path("/home/someone/.local/share/tickvane"));
}

// Backslashes count as separators. Each part of the path takes the spelling found on disk; a part
// that does not exist keeps the spelling asked for.
TEST_F(Home, NamesAreFoundWithoutRegardToCase) {
    WriteFile(home_ / "TData/Ibm.dta", "");
    WriteFile(home_ / "lists/Tech.lis", "");
    // Differs from the file before it only in case, so this test needs a file system that tells
    // the two apart.
    WriteFile(home_ / "lists/tech.LIS", "");
    EXPECT_EQ(InHome("tdata\\IBM.DTA"), home_ / "TData/Ibm.dta");
    EXPECT_EQ(InHome("LISTS/tech.LIS"), home_ / "lists/tech.LIS");  // the exact name comes first
    EXPECT_EQ(InHome("tdata/new.dta"), home_ / "TData/new.dta");
    EXPECT_EQ(InHome("./nowhere/new.dta"), home_ / "nowhere/new.dta");
    // PRN is a device name and carries an underscore on disk. The answer has the case found there
    // but not the underscore, which the file functions add themselves.
    WriteFile(home_ / "TData/prn_.dta", "");
    EXPECT_EQ(InHome("tdata/PRN.dta"), home_ / "TData/prn.dta");
}

TEST_F(Home, NamesFoundWithoutRegardToCaseFollowTheDirectory) {
    const Path directory = home_ / "TDATA";
    WriteFile(directory / "IBM.DTA", "");
    // A directory that changed long ago is listed once and trusted until it changes again.
    std::filesystem::last_write_time(directory, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(ResolveName(directory, "ibm.dta"), directory / "IBM.DTA");
    // Adding a file moves the directory's time from an hour ago to now, so the remembered listing
    // has to be read again.
    WriteFile(directory / "MSFT.DTA", "");
    EXPECT_EQ(ResolveName(directory, "msft.dta"), directory / "MSFT.DTA");
    std::filesystem::remove(directory / "IBM.DTA");
    // A name no longer on disk comes back as asked for, not in the spelling remembered from
    // before.
    EXPECT_EQ(ResolveName(directory, "ibm.dta"), directory / "ibm.dta");
}

// Right after a change, when the directory's time cannot tell one change from the next.
TEST_F(Home, NamesFoundWithoutRegardToCaseFollowEveryChangeAtOnce) {
    // All steps may fall within one tick of the directory's time, so a listing this fresh cannot
    // be trusted by its time alone.
    const Path directory = home_ / "TDATA";
    WriteFile(directory / "IBM.DTA", "");
    EXPECT_EQ(ResolveName(directory, "ibm.dta"), directory / "IBM.DTA");
    WriteFile(directory / "Msft.dta", "");
    EXPECT_EQ(ResolveName(directory, "MSFT.DTA"), directory / "Msft.dta");
    // A rename changes two names at once: the old one must be forgotten and the new one found.
    std::filesystem::rename(directory / "Msft.dta", directory / "MSFT.tmp");
    EXPECT_EQ(ResolveName(directory, "msft.dta"), directory / "msft.dta");
    EXPECT_EQ(ResolveName(directory, "msft.TMP"), directory / "MSFT.tmp");
    // Of two names that differ only in case, the one that stays is found.
    WriteFile(directory / "Aapl.dta", "");
    WriteFile(directory / "AAPL.dta", "");
    // Neither file matches exactly and both match without case, so the test leaves open which one
    // is chosen.
    EXPECT_EQ(ResolveName(directory, "aapl.DTA").parent_path(), directory);
    std::filesystem::remove(directory / "Aapl.dta");
    EXPECT_EQ(ResolveName(directory, "aapl.dta"), directory / "AAPL.dta");
    // The same again with the other spelling surviving, so the result cannot depend on which file
    // was made first.
    WriteFile(directory / "Aapl.dta", "");
    std::filesystem::remove(directory / "AAPL.dta");
    EXPECT_EQ(ResolveName(directory, "aapl.dta"), directory / "Aapl.dta");
    // A directory made anew under the same name.
    std::filesystem::remove_all(directory);
    WriteFile(directory / "Orcl.dta", "");
    EXPECT_EQ(ResolveName(directory, "ORCL.DTA"), directory / "Orcl.dta");
    // IBM.DTA was in the removed directory; nothing of that listing may carry over to the new one.
    EXPECT_EQ(ResolveName(directory, "ibm.dta"), directory / "ibm.dta");
}

// Names read ahead on another thread serve the look-ups there, and follow the directory as any listing does.
TEST_F(Home, NamesReadAheadServeLaterLookUps) {
    const Path directory = home_ / "TDATA";
    WriteFile(directory / "Ibm.dta", "");
    // Joined at once, so the names are complete before the first look-up.
    std::thread([&] { PrefetchNames(directory); }).join();
    EXPECT_EQ(ResolveName(directory, "IBM.DTA"), directory / "Ibm.dta");
    WriteFile(directory / "Msft.dta", "");
    EXPECT_EQ(ResolveName(directory, "MSFT.DTA"), directory / "Msft.dta");
    // Reading ahead in a missing directory does no harm; the look-up afterwards just returns the
    // name as given.
    PrefetchNames(home_ / "nowhere");
    EXPECT_EQ(ResolveName(home_ / "nowhere", "IBM.DTA"), home_ / "nowhere/IBM.DTA");
}

// Stored paths end in a slash, and those inside the home are relative, so they stay right if the
// home is moved.
TEST_F(Home, DirectoriesInTheHomeAreStoredRelativeToIt) {
    EXPECT_EQ(StoredDirectory(home_ / "TDATA"), "TDATA/");
    EXPECT_EQ(StoredDirectory(home_.GetPath()), "./");
    EXPECT_EQ(StoredDirectory("/data/prices"), "/data/prices/");
    // This path begins with the home's own text yet lies outside it. The dots must be resolved
    // before the comparison.
    EXPECT_EQ(StoredDirectory(home_ / "../elsewhere"), (home_.GetPath().parent_path() / "elsewhere/").string());
    EXPECT_EQ(ResolveDirectory("TDATA\\"), home_ / "TDATA");
    EXPECT_EQ(ResolveDirectory(".\\"), home_.GetPath());
    EXPECT_EQ(ResolveDirectory("/data/prices/"), Path("/data/prices"));
}

TEST_F(Home, SafeFileNames) {
    // Blanks, dots within a name and letters outside ASCII are fine. Separators, control
    // characters and the names made of dots alone are not.
    for (const std::string_view name : {"IBM", "BRK.A", "S&P 500", "ünï"}) EXPECT_TRUE(IsSafeFileName(name)) << name;
    for (const std::string_view name :
         std::initializer_list<std::string_view>{"", ".", "..", "a/b", "a\\b", "tab\t", std::string_view("nul\0", 4)}) {
        EXPECT_FALSE(IsSafeFileName(name)) << name;
    }
}

TEST_F(Home, DataDirectoriesComeFromTheProfile) {
    // The answer before any profile is written.
    EXPECT_EQ(GetMarketPaths(), PathList{home_ / "MDATA"});
    // A list with a backslash, blanks around an entry and an empty last entry. GroupPath is there
    // but empty, which counts as missing.
    WriteFile(home_ / "qor32.ini", "[PATHS]\nEquityPath=TDATA\\; /data/prices/ ;\nGroupPath=\n");
    ReadQorParms();
    EXPECT_EQ(GetEquityPaths(), (PathList{home_ / "TDATA", "/data/prices"}));
    EXPECT_EQ(FirstLocalPath(GetEquityPaths()), home_ / "TDATA");
    // Missing and empty keys name the home itself, and are written so.
    EXPECT_EQ(GetGroupPaths(), PathList{home_.GetPath()});
    EXPECT_EQ(GetNewsPaths(), PathList{home_.GetPath()});
    // The repaired keys are written as ./ so the next read finds them.
    EXPECT_NE(ReadFile(home_ / "qor32.ini").find("GroupPath=./\nMarketPath=./\n"), std::string::npos);
    // The log says once which keys the profile lacked; they are there from then on.
    const auto missingKeysLines = [] {
        const std::string log = QOR_Access(GetLogPath()) ? ReadFile(GetLogPath()) : std::string();
        std::size_t lines = 0;
        // The search begins at the last hit and the loop steps one past it, so each occurrence is
        // counted once.
        for (std::size_t at = 0; (at = log.find("had no MarketPath, GroupPath, NotePath, ReportPath, ProfitPath, "
                                                "NewsPath in [PATHS]",
                                                at)) != std::string::npos;
             ++at) {
            ++lines;
        }
        return lines;
    };
    EXPECT_EQ(missingKeysLines(), 1U);

    const int generation = ProfileGeneration();
    ASSERT_TRUE(SetNotePaths({home_ / "my notes", "/shared/notes"}));
    EXPECT_NE(ReadFile(home_ / "qor32.ini").find("NotePath=my notes/;/shared/notes/"), std::string::npos);
    EXPECT_EQ(GetNotePaths(), (PathList{home_ / "my notes", "/shared/notes"}));
    // The semicolon separates paths in the profile, so a name that contains one would come back as
    // two. The call refuses it and the old value stays.
    EXPECT_FALSE(SetReportPaths({"/odd;name"}));
    EXPECT_EQ(GetReportPaths(), PathList{home_.GetPath()});
    ReadQorParms();
    // Reading the profile again raises the number, so a holder of older values can tell that they
    // may be out of date.
    EXPECT_GT(ProfileGeneration(), generation);
    EXPECT_EQ(missingKeysLines(), 1U);
}

TEST_F(Home, ColoursComeFromTheProfile) {
    WriteFile(home_ / "qor32.ini",
              "[DEFAULT COLORS]\nBackground=16\nGrids=0\nBands=17\n[DEFAULT PALETTE]\n1=10,20,30\n2=40,50\n");
    LoadSysColors();
    // 16 in the profile is index 15, the last one.
    EXPECT_EQ(GetQORSysColorIndex(ColorItem::Background), 15);
    EXPECT_EQ(GetQORSysColorIndex(ColorItem::Grids), 1);  // out of range: the built-in one stays
    // 17 is beyond the sixteen colours, so the built-in choice stays here as well.
    EXPECT_EQ(GetQORSysColorIndex(ColorItem::Bands), 7);
    EXPECT_EQ(GetQORColor(0), (Rgb{10, 20, 30}));
    EXPECT_EQ(GetQORColor(1), (Rgb{40, 50, 30}));  // blue from the entry before
    EXPECT_EQ(GetQORColor(15), (Rgb{255, 255, 255}));
    // An index that is too high gives the last colour.
    EXPECT_EQ(GetQORColor(99), GetQORColor(15));
    EXPECT_EQ(GetQORSysColorName(ColorItem::ScalesText), "Scales/Text");
    EXPECT_EQ(GetQORSysColor(ColorItem::HiLoBars), (Rgb{255, 0, 0}));

    SetQORSysColor(ColorItem::Closes, 4);
    EXPECT_EQ(GetQORSysColorIndex(ColorItem::Closes), 4);
    // The change touches the current choice only, not the default.
    EXPECT_EQ(GetDefQORSysColorIndex(ColorItem::Closes), 15);

    const std::string profile = ReadFile(home_ / "qor32.ini");
    EXPECT_NE(profile.find("Trendlines=3\n"), std::string::npos);
    EXPECT_NE(profile.find("16=255,255,255\n"), std::string::npos);
    // Missing entries were filled in, but the user's own line is left alone even though its value
    // is not used.
    EXPECT_NE(profile.find("Grids=0\n"), std::string::npos);
    // Index 4 would be written as 5. Its absence shows that setting a colour does not change the
    // profile.
    EXPECT_EQ(profile.find("Closes=5"), std::string::npos);
}

}  // namespace
}  // namespace tickvane::platform

namespace tickvane::platform {
namespace {

TEST(RunDirectory, IsPrivateAndNeverOneThatSomeoneElseMade) {
    const test::TestHome home;
    const Path runtime = home.Outside() / "runtime";
    std::filesystem::create_directories(runtime);
    const test::ScopedEnvironment variable("XDG_RUNTIME_DIR", runtime.string());
    const Path mine = InRunDirectory("x").parent_path();
    EXPECT_EQ(mine.parent_path(), runtime / "tickvane");
    // Read, write and enter for the owner, and nothing for anyone else.
    EXPECT_EQ(std::filesystem::status(mine).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    std::filesystem::remove_all(runtime / "tickvane");
    // A link where the directory should be is not followed, even though it leads to a usable
    // place. The run directory then moves into the home.
    std::filesystem::create_directory_symlink(home.Outside(), runtime / "tickvane");
    EXPECT_EQ(InRunDirectory("x").parent_path(), home / ".run");
}

// A nightly run from cron has no runtime variable, yet must meet the programs of the desktop session, whose
// variable names the user's login runtime directory.
TEST(RunDirectory, ARunWithoutTheRuntimeVariableMeetsTheLoginSessionsDirectory) {
    const test::TestHome home;
    const Path login = home.Outside() / "login-runtime";
    std::filesystem::create_directories(login);
    std::filesystem::permissions(login, std::filesystem::perms::owner_all);
    // The first argument is the variable's value and the second the login directory. The variable
    // wins, so the other path need not exist.
    EXPECT_EQ(detail::ChooseRunBase(login.string(), "/nonexistent"), login / "tickvane");
    // Without the variable the login directory gives the same path, which is what lets the two
    // kinds of run meet.
    EXPECT_EQ(detail::ChooseRunBase(std::nullopt, login), login / "tickvane");

    // One that others may enter is not taken; the run falls back to a directory of its own in /tmp.
    std::filesystem::permissions(login, std::filesystem::perms::all);
    const Path fallback = detail::ChooseRunBase(std::nullopt, login);
    EXPECT_EQ(fallback.parent_path(), "/tmp");
    // A missing directory leads to the very same fallback as an open one, so runs that fall back
    // still find each other.
    EXPECT_EQ(detail::ChooseRunBase(std::nullopt, home.Outside() / "missing"), fallback);
}

}  // namespace
}  // namespace tickvane::platform
