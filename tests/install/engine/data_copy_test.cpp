/*
 * The data copier runs on real files, and the tests compare both sides afterwards, together with
 * the returned code and the setup log. Old data lies outside the home in a directory that drive C
 * is mapped to, so a DOS path and a native path can name the same files. Destinations are mostly
 * relative and land in the home. The last argument of a copy call tells a move, true, from a copy,
 * false. Whole directories and files matching a pattern follow different rules, which the tests
 * set against each other.
 */
#include "install/engine/data_copy.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#include <gmock/gmock.h>

#include "platform/file.h"
#include "scripted_frontend.h"
#include "support/test_home.h"

namespace tickvane::install {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using tickvane::test::ReadFile;
using tickvane::test::StoredFiles;
using tickvane::test::TestHome;
using tickvane::test::WriteFile;

class DataCopyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(log.Open(home.GetPath())); }
    // The fault hook outlives a test, so it is cleared here, where it also happens after a failed
    // ASSERT.
    void TearDown() override { platform::SetFileFaultHook({}); }

    platform::Path Old(const std::string& name) const { return home.Outside() / name; }
    // The log is closed before it is read so that its text is complete in the file. Call this
    // after the last copy of a test, since nothing more can be logged then.
    std::string Log() {
        log.Close();
        return ReadFile(home / "QORSetup.LOG");
    }
    // Names are relative to the directory and include hidden files and subdirectories, as in
    // "sub/deep.dta", so leftovers show up.
    static std::vector<std::string> Names(const platform::Path& directory) {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : StoredFiles(directory)) names.push_back(name);
        return names;
    }

    TestHome home;
    SetupLog log;
    test::ScriptedFrontend frontend;
    DriveMap drives{{{'C', home.Outside()}}};
    // Built from the members above, which are initialised in the order of declaration, so it has
    // to stay below them.
    DataCopier copier{log, frontend, drives, home.GetPath()};
};

TEST_F(DataCopyTest, SeveralSourcesGoIntoOneDestinationAndTheFirstOfEqualNamesWins) {
    WriteFile(Old("A/ibm.dta"), "ibm");
    WriteFile(Old("A/dup.dta"), "from A");
    WriteFile(Old("A/.hidden"), "h");
    WriteFile(Old("A/sub/deep.dta"), "d");
    // Differs from A's dup.dta only in case, which counts as the same name, so this one must be
    // left in B.
    WriteFile(Old("B/DUP.DTA"), "from B");
    // Made read-only below: a directory copy skips such a file and logs it, while the pattern copy
    // takes it.
    WriteFile(Old("B/ro.dta"), "ro");
    ::chmod(Old("B/ro.dta").c_str(), 0444);
    WriteFile(Old("C/msft.dta"), "msft");
    // A time far in the past, so a file that arrived with the current time would be noticed.
    const timespec old[2] = {{.tv_sec = 1'000'000'000, .tv_nsec = 0}, {.tv_sec = 1'000'000'000, .tv_nsec = 0}};
    ::utimensat(AT_FDCWD, Old("C/msft.dta").c_str(), old, 0);

    // The sources are spelled c:\a and C:\c while the directories are A and C, so the lookup must
    // ignore case.
    EXPECT_EQ(copier.CopyDataDirectories("Ticker Data", "c:\\a;C:\\B;C:\\c", "TDATA", true), 0);

    EXPECT_THAT(Names(home / "TDATA"), ElementsAre("dup.dta", "ibm.dta", "msft.dta"));
    EXPECT_EQ(ReadFile(home / "TDATA/dup.dta"), "from A");
    // What was not taken stays where it was.
    EXPECT_THAT(Names(Old("B")), ElementsAre("DUP.DTA", "ro.dta"));
    EXPECT_THAT(Names(Old("A")), ElementsAre(".hidden", "sub/deep.dta"));
    struct stat status {};
    ASSERT_EQ(::stat((home / "TDATA/msft.dta").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1'000'000'000);
    const std::string text = Log();
    EXPECT_THAT(text, HasSubstr("DUP.DTA was left in " + Old("B").string()));
    EXPECT_THAT(text, HasSubstr("Skipped the read-only file " + Old("B/ro.dta").string()));
}

TEST_F(DataCopyTest, AMoveOntoAnotherSpellingOfTheSourceLosesNothing) {
    WriteFile(Old("TDATA/ibm.dta"), "ibm");
    // The link gives the directory a second name. Compared as text the two paths look like
    // different places, and a move that copies and then deletes its source would delete the only
    // copy.
    std::filesystem::create_directory_symlink(Old("TDATA"), Old("link"));
    EXPECT_EQ(copier.CopyDataDirectories("Ticker Data", "C:\\tdata", Old("link").string(), true), 0);
    EXPECT_EQ(copier.CopyMatchingFiles("Lists", Old("TDATA"), Old("link"), "*.DTA", true), 0);
    EXPECT_EQ(ReadFile(Old("TDATA/ibm.dta")), "ibm");
}

TEST_F(DataCopyTest, AConfirmedCancelMovesNothingMore) {
    for (const char* name : {"a.dta", "b.dta", "c.dta"}) WriteFile(Old("T") / name, name);
    // Zero means that the very first look already finds Cancel pressed.
    frontend.cancelAfter = 0;
    frontend.answer = false;
    EXPECT_EQ(copier.CopyDataDirectories("Ticker Data", Old("T").string(), "TDATA", false), 0);
    // Three files have two gaps between them, and answering no at each lets the copy run to its
    // end with 0.
    EXPECT_THAT(frontend.questions,
                ElementsAre("Are you sure you want to Cancel?", "Are you sure you want to Cancel?"));

    frontend.answer = true;
    // The new call opens a new progress box. The first file is moved before the first look, then
    // the yes stops the move, so b and c stay behind.
    EXPECT_EQ(copier.CopyDataDirectories("Ticker Data", Old("T").string(), "MDATA", true), kCopyCanceled);
    EXPECT_THAT(Names(home / "MDATA"), ElementsAre("a.dta"));
    EXPECT_THAT(Names(Old("T")), ElementsAre("b.dta", "c.dta"));
}

// Cancel is looked at between the files of one directory, so one pressed during the last file of a directory is
// answered only after the first file of the next.
TEST_F(DataCopyTest, ACancelDuringTheLastFileOfADirectoryIsAnsweredInTheNext) {
    for (const char* name : {"a1.dta", "a2.dta"}) WriteFile(Old("A") / name, name);
    for (const char* name : {"b1.dta", "b2.dta"}) WriteFile(Old("B") / name, name);
    frontend.cancelAfter = 1;  // the first look finds nothing; the next one finds Cancel pressed
    EXPECT_EQ(copier.CopyDataDirectories("Ticker Data", "C:\\A;C:\\B", "TDATA", true), kCopyCanceled);
    // The first look comes between a1 and a2, the second between b1 and b2, which leaves only b2.
    // The count runs on from A to B: starting again for each directory, it would never reach the
    // cancel.
    EXPECT_THAT(Names(home / "TDATA"), ElementsAre("a1.dta", "a2.dta", "b1.dta"));
    EXPECT_THAT(Names(Old("B")), ElementsAre("b2.dta"));
    EXPECT_THAT(frontend.questions, ElementsAre("Are you sure you want to Cancel?"));
}

TEST_F(DataCopyTest, AFullDiskIsReportedAsSuchAndLeavesBothSides) {
    WriteFile(Old("T/ibm.dta"), "new");
    WriteFile(home / "TDATA/ibm.dta", "earlier");
    // Only writes to a path ending in .tvpart fail, and 0 means no fault. The new content must go
    // to such a side file first, or the earlier ibm.dta would be damaged by the failed write.
    platform::SetFileFaultHook([](platform::FileOperation operation, const platform::Path& path) {
        return operation == platform::FileOperation::Write && path.string().ends_with(".tvpart") ? ENOSPC : 0;
    });
    // Another directory of the home lies on the same file system, so the move must be kept from renaming.
    EXPECT_EQ(copier.CopyDataDirectories("Ticker Data", Old("T").string(), "TDATA", false), kCopyNoSpace);
    EXPECT_EQ(ReadFile(Old("T/ibm.dta")), "new");
    EXPECT_EQ(ReadFile(home / "TDATA/ibm.dta"), "earlier");
    // The unfinished side file must be removed again.
    EXPECT_THAT(Names(home / "TDATA"), ElementsAre("ibm.dta"));
    EXPECT_THAT(Log(), HasSubstr("Error " + std::to_string(ENOSPC) + " in CopyFile - " + Old("T/ibm.dta").string()));
}

TEST_F(DataCopyTest, AMissingSourceOrADestinationThatCannotBeMadeIsAnErrorAndAnEmptySourceIsNot) {
    std::filesystem::create_directories(Old("EMPTY"));
    WriteFile(Old("W/a.prf"), "a");
    // A plain file where a parent directory is needed makes creating FILE/NOTES fail with ENOTDIR.
    WriteFile(home / "FILE", "not a directory");
    EXPECT_EQ(copier.CopyDataDirectories("Notes", Old("EMPTY").string(), "NOTES", false), 0);
    EXPECT_EQ(copier.CopyDataDirectories("Notes", Old("GONE").string(), "NOTES", false), kCopySourceMissing);
    // Drive Q is not in the map, which is treated like a source that does not exist.
    EXPECT_EQ(copier.CopyDataDirectories("Notes", "Q:\\UNMAPPED", "NOTES", false), kCopySourceMissing);
    EXPECT_EQ(copier.CopyMatchingFiles("Preference Data", Old("EMPTY"), home.GetPath(), "*.PRF", false), 0);
    EXPECT_EQ(copier.CopyMatchingFiles("Preference Data", Old("GONE"), home.GetPath(), "*.PRF", false),
              kCopySourceMissing);
    // Each says why in the log.
    EXPECT_EQ(copier.CopyDataDirectories("Notes", Old("W").string(), "FILE/NOTES", false), kCopySourceMissing);
    EXPECT_EQ(copier.CopyMatchingFiles("Preference Data", Old("W"), home / "FILE/PRF", "*.PRF", false),
              kCopySourceMissing);
    // A destination that cannot be made returns the same code as a missing source, so only the log
    // tells which it was.
    const std::string text = Log();
    for (const char* directory : {"FILE/NOTES", "FILE/PRF"}) {
        EXPECT_THAT(text, HasSubstr("Error " + std::to_string(ENOTDIR) + " in CreateDirectory - " +
                                    (home / directory).string()));
    }
}

TEST_F(DataCopyTest, ThePatternCopyTakesReadOnlyFilesToo) {
    WriteFile(Old("W/MINE.LIS"), "list");
    ::chmod(Old("W/MINE.LIS").c_str(), 0444);
    WriteFile(Old("W/other.txt"), "x");
    EXPECT_EQ(copier.CopyMatchingFiles("Lists", Old("W"), home.GetPath(), "*.LIS", false), 0);
    EXPECT_EQ(ReadFile(home / "MINE.LIS"), "list");
    EXPECT_FALSE(platform::QOR_Access(home / "other.txt"));
}

TEST_F(DataCopyTest, MarketIndexFilesComeFromTheFirstSourceThatHoldsEach) {
    // INDU exists only in the second source and is taken from there, and it arrives in lower case.
    // Both sources hold otc.dta, where the first one wins.
    WriteFile(Old("T2/INDU.DTA"), "dow 2");
    WriteFile(Old("T1/otc.dta"), "otc");
    WriteFile(Old("T2/otc.dta"), "otc 2");
    ASSERT_TRUE(copier.CopyMarketIndexFiles("C:\\T1;C:\\T2", "TDATA;MDATA", false));
    EXPECT_THAT(Names(home / "TDATA"), ElementsAre("indu.dta", "otc.dta"));
    EXPECT_EQ(ReadFile(home / "TDATA/indu.dta"), "dow 2");
    EXPECT_EQ(ReadFile(home / "TDATA/otc.dta"), "otc");
    // Of several destinations only the first receives the files.
    EXPECT_THAT(Names(home / "MDATA"), IsEmpty());
}

}  // namespace
}  // namespace tickvane::install
