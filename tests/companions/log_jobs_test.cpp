/*
 * Covers the viewer's work on the log at two levels. The first tests call the reading, filtering
 * and erasing functions directly on a log in a temporary home, and change the file between two
 * calls as another program would. The later ones start evlog32 as a child process without a
 * display and judge it by its exit status, its error output, the log it leaves and the PDFs it
 * prints.
 */
#include "companions/message_viewer/log_jobs.h"

#include <gtest/gtest.h>

#include "companions/message_viewer/log_filter.h"
#include "companions/message_viewer/log_reader.h"
#include "platform/directory.h"
#include "platform/log.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::companions {
namespace {

using test::TestHome;

// The text of a PDF, or nothing if it cannot be read.
std::optional<std::string> PdfText(const platform::Path& pdf) {
    // The dash sends the text to standard output, and -layout keeps the columns in place, which
    // the tab stop check further down relies on.
    const test::CommandResult result = test::RunCommand({"pdftotext", "-layout", pdf.string(), "-"});
    if (result.status != 0) return std::nullopt;
    return result.output;
}

std::vector<std::string> Pdfs(const platform::Path& directory) {
    return platform::FindFiles(directory, "*.pdf");
}

TEST(LogJobs, EraseKeepsWhatWasWrittenAfterThePrintedPart) {
    const TestHome home;
    test::WriteFile(platform::GetLogPath(), "first\nsecond\n");
    const std::optional<std::string> printed = ReadLog();
    ASSERT_TRUE(printed);
    test::WriteFile(platform::GetLogPath(), "first\nsecond\nwritten meanwhile\n");
    // The erasing gets the text that was printed, not a length or a time, and takes it off only
    // where the log still begins with it.
    ASSERT_TRUE(EraseLogStart(*printed));
    EXPECT_EQ(home.Log(), "written meanwhile\n");
    ASSERT_TRUE(EraseLog());
    EXPECT_EQ(home.Log(), "");
}

TEST(LogJobs, ALogErasedAndRefilledMeanwhileIsKeptWhole) {
    const TestHome home;
    test::WriteFile(platform::GetLogPath(), "seen one\nseen two\n");
    const std::optional<std::string> seen = ReadLog();
    ASSERT_TRUE(seen);
    test::WriteFile(platform::GetLogPath(), "new one\nnew two\nnew three\n");  // as long as what was seen, and more
    // The 18 characters seen are fewer than the 26 now in the file, so a cut by length would lose
    // new lines. Nothing is erased, and that still counts as success.
    ASSERT_TRUE(EraseLogStart(*seen));
    EXPECT_EQ(home.Log(), "new one\nnew two\nnew three\n");
}

TEST(LogFilter, KeepsTheLinesThatHoldTheWordsInAnyCase) {
    constexpr std::string_view log = "12/31/14 AAA imported\n12/31/14 bbb: Cannot Be Read\n12/31/14 last, unended";
    struct Case {
        std::string_view words;
        std::string_view kept;
    };
    // No words keep everything. Lines are matched one at a time, so words that run across a line
    // end, as in "read\n12", find nothing, and a last line without a line end is kept without one.
    for (const Case& c :
         {Case{"", log}, Case{"cannot be", "12/31/14 bbb: Cannot Be Read\n"}, Case{"aaa", "12/31/14 AAA imported\n"},
          Case{"12/31/14", log}, Case{"unended", "12/31/14 last, unended"}, Case{"read\n12", ""}, Case{"zzz", ""}}) {
        EXPECT_EQ(LinesHolding(log, c.words), c.kept) << c.words;
    }
}

TEST(LogReader, ReadsWhatWasAppendedAndTheWholeOfAReplacedLog) {
    const TestHome home;
    LogReader reader(platform::GetLogPath());
    ASSERT_TRUE(reader.Look());
    EXPECT_EQ(reader.Text(), "");
    test::WriteFile(platform::GetLogPath(), "one\n");
    std::optional<LogChange> change = reader.Look();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->kind, LogChange::Kind::Append);
    ASSERT_TRUE(platform::AppendToFile(platform::GetLogPath(), "two\n"));
    change = reader.Look();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->kind, LogChange::Kind::Append);
    EXPECT_EQ(change->text, "two\n");
    EXPECT_EQ(reader.Look()->kind, LogChange::Kind::None);
    ASSERT_TRUE(EraseLog());
    // Both changes fall between two looks. The file grows from 8 characters to 16, so its size
    // alone would pass for an append; only the changed beginning shows that the log was replaced.
    ASSERT_TRUE(platform::AppendToFile(platform::GetLogPath(), "three\nfour\nfive\n"));  // longer than before
    change = reader.Look();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->kind, LogChange::Kind::Replace);
    EXPECT_EQ(reader.Text(), "three\nfour\nfive\n");
}

TEST(LogReader, AnUnreadableLogIsNoLookAndKeepsWhatWasRead) {
    const TestHome home;
    test::WriteFile(platform::GetLogPath(), "one\n");
    LogReader reader(platform::GetLogPath());
    ASSERT_TRUE(reader.Look());
    std::filesystem::remove(platform::GetLogPath());
    // A directory in the log's place makes reading fail for every user, whereas missing file
    // permissions would not stop root.
    std::filesystem::create_directory(platform::GetLogPath());
    EXPECT_FALSE(reader.Look());
    EXPECT_EQ(reader.Text(), "one\n");
    EXPECT_FALSE(ReadLog());
}

// The child inherits its environment when it starts, so the display variables are cleared before
// each test body, and a test sets its print directory before it calls Run. That way the results
// are the same on a desktop and on a build machine.
class Evlog32 : public testing::Test {
protected:
    test::CommandResult Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{test::ProgramPath("evlog32")};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return test::RunCommand(command);
    }

    TestHome home_;
    test::ScopedEnvironment noDisplay_{"DISPLAY", std::nullopt};
    test::ScopedEnvironment noWayland_{"WAYLAND_DISPLAY", std::nullopt};
    test::ScopedEnvironment noPlatform_{"QT_QPA_PLATFORM", std::nullopt};
};

TEST_F(Evlog32, PrintsTheLogToAPdfAndThenErasesIt) {
    const platform::Path printed = home_.Outside() / "printed";
    const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", printed.string());
    test::WriteFile(platform::GetLogPath(), "12/31/14 20:00:00 Composites done\n12/31/14 20:01:07 Reports ready\n");
    const test::CommandResult result = Run({"/p", "/e"});
    // The errors are printed with the failure, as the child's own output is otherwise lost.
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> pdfs = Pdfs(printed);
    ASSERT_EQ(pdfs.size(), 1U);
    const std::optional<std::string> text = PdfText(printed / pdfs[0]);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("12/31/14 20:00:00 Composites done"), std::string::npos) << *text;
    EXPECT_NE(text->find("12/31/14 20:01:07 Reports ready"), std::string::npos) << *text;
    EXPECT_NE(text->find("System Messages"), std::string::npos);
    EXPECT_EQ(home_.Log(), "");
}

TEST_F(Evlog32, KeepsTheLogAndFailsWhenPrintingFails) {
    // A plain file where the print directory should be makes the printing fail.
    test::WriteFile(home_.Outside() / "not-a-directory", "");
    const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", (home_.Outside() / "not-a-directory").string());
    test::WriteFile(platform::GetLogPath(), "12/31/14 20:00:00 Composites done\n");
    const test::CommandResult result = Run({"/p /e"});
    EXPECT_EQ(result.status, 1);
    // Only the start is compared, because the failure itself is added to the log. The erasing that
    // was asked for in the same command must not happen.
    EXPECT_TRUE(home_.Log().starts_with("12/31/14 20:00:00 Composites done\n")) << home_.Log();
    EXPECT_NE(home_.Log().find("could not be printed"), std::string::npos);
}

TEST_F(Evlog32, PrintsATextFileUnderItsTitleAndWithoutAPrinterIntoTheHome) {
    const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", std::nullopt);
    test::WriteFile(home_.Outside() / "er.txt", "IBM\t+3\nMSFT\t-1\n");
    const test::CommandResult result = Run({"/p", (home_.Outside() / "er.txt").string(), "plotwise"});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> pdfs = Pdfs(home_ / "printed");
    ASSERT_EQ(pdfs.size(), 1U) << "this machine has a printer";
    const std::optional<std::string> text = PdfText(home_ / "printed" / pdfs[0]);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("plotwise"), std::string::npos);
    // The tab stops line the columns up.
    const std::size_t ibm = text->find("IBM");
    const std::size_t msft = text->find("MSFT");
    ASSERT_NE(ibm, std::string::npos);
    ASSERT_NE(msft, std::string::npos);
    // Each value is measured from the start of its own row, which cancels the page margin. IBM is
    // a letter shorter than MSFT, so equal distances mean that the tab was widened to a common
    // column.
    EXPECT_EQ(text->find("+3") - ibm, text->find("-1") - msft) << *text;
    EXPECT_NE(home_.Log().find("No printer is set up"), std::string::npos);
}

TEST_F(Evlog32, AnUnknownArgumentOrAMissingFileFails) {
    // Status 2 stands for a command line that is not understood, 1 for a job that was understood
    // but failed.
    EXPECT_EQ(Run({"/x"}).status, 2);
    EXPECT_EQ(Run({"/p", (home_.Outside() / "missing.txt").string(), "Title"}).status, 1);
}

TEST_F(Evlog32, TheViewerSaysThatItNeedsADisplay) {
    const test::CommandResult result = Run({});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("no display"), std::string::npos) << result.errors;
    // One line end means a single plain message, with no further output from Qt.
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1);
    // Asking for the version opens no window, so it works without a display.
    EXPECT_EQ(Run({"--version"}).status, 0);
}

}  // namespace
}  // namespace tickvane::companions
