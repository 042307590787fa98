/*
 * Prints text into real PDF files and judges the jobs by their outcome and by the bytes they
 * wrote, such as the number of page objects and the shape of the page box. TextPages supplies the
 * pages, PrintJob sends them to a path or a QPrinter, and CountingProgress plays the user who may
 * cancel. Other cases cover the stored page layout, the choice of a PDF name for runs without a
 * user or printer, and the splitting of text into lines. Tests that write files create a TestHome
 * first and put their PDFs under its Outside directory.
 */
#include "shared/printing/print_job.h"

#include <QPrinter>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/directory.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "shared/printing/page_setup_store.h"
#include "shared/printing/print_destination.h"
#include "shared/printing/text_pages.h"
#include "shared/printing/unattended_print.h"
#include "support/test_home.h"

namespace tickvane::shared {
namespace {

using test::TestHome;

// Answers Canceled with true after `cancelAt` polls.
class CountingProgress : public platform::Progress {
public:
    explicit CountingProgress(int cancelAt = -1) : cancelAt_(cancelAt) {}
    void SetTitle(std::string_view) override {}
    void SetLine(int, std::string_view) override {}
    void SetPosition(std::int64_t, std::int64_t) override {}
    // A negative `cancelAt_` ends the test before a poll is counted, so such a job is never
    // cancelled. With 1, the first poll gives 1 > 1, false, and the second 2 > 1, true; later
    // polls stay true.
    bool Canceled() override { return cancelAt_ >= 0 && ++polls_ > cancelAt_; }
    void ResetCancel() override {}
    // Returns the answer meant for unattended runs, so no question waits for a user.
    bool Ask(std::string_view, bool unattended) override { return unattended; }
    void Message(std::string_view) override {}

private:
    int cancelAt_;
    int polls_ = 0;
};

std::string LongText(int lines) {
    std::string text;
    for (int line = 1; line <= lines; ++line) text += "line " + std::to_string(line) + "\n";
    return text;
}

int PageCount(const platform::Path& pdf) {
    const std::string bytes = test::ReadFile(pdf);
    int count = 0;
    // The newline in the pattern keeps the page tree's "/Type /Pages" out of the count. This
    // relies on Qt writing page dictionaries uncompressed and with exactly this spacing.
    for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos;
         at = bytes.find("/Type /Page\n", at + 1)) {
        ++count;
    }
    return count;
}

// Whether the first page of the PDF is wider than it is high.
bool IsLandscape(const platform::Path& pdf) {
    const std::string bytes = test::ReadFile(pdf);
    const std::size_t box = bytes.find("/MediaBox [");
    if (box == std::string::npos) return false;
    // The box lists left, bottom, right and top. An A4 page on its side reads about 0 0 842 595,
    // and 842 > 595 makes it landscape. A file without a box counts as not landscape.
    std::istringstream numbers(bytes.substr(box + std::string_view("/MediaBox [").size()));
    double left = 0, bottom = 0, right = 0, top = 0;
    numbers >> left >> bottom >> right >> top;
    return right - left > top - bottom;
}

TEST(PrintJob, WritesEveryPageToThePdf) {
    const TestHome home;
    TextPages pages("Report", LongText(300), "12/31/14");
    CountingProgress progress;
    const platform::Path pdf = home.Outside() / "report.pdf";
    const PrintOutcome outcome = PrintJob("Report").RunToPdf(pdf, pages, progress);
    ASSERT_EQ(outcome.result, PrintResult::Printed) << outcome.error;
    EXPECT_EQ(outcome.pdf, pdf);
    const std::string bytes = test::ReadFile(pdf);
    EXPECT_TRUE(bytes.starts_with("%PDF"));
    // A lower bound and not an exact count, since a line too long for the page would be wrapped
    // into several.
    EXPECT_GT(pages.LaidOutLines().size(), 299U);
    EXPECT_FALSE(IsPrintJobRunning());
}

TEST(PrintJob, APreviewGetsEveryPageOfThePrinterItIsGiven) {
    const TestHome home;
    TextPages pages("Report", LongText(300), "12/31/14");
    const platform::Path pdf = home.Outside() / "preview.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The caller sets up the printer completely here; PaintPreview gets no path of its own, so the
    // PDF shows what was painted on this very printer.
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    const PrintOutcome outcome = PrintJob("Report").PaintPreview(printer, pages);
    ASSERT_EQ(outcome.result, PrintResult::Printed) << outcome.error;
    EXPECT_GT(PageCount(pdf), 1);
    EXPECT_FALSE(IsPrintJobRunning());
}

TEST(PrintJob, APdfTakesThePageSetup) {
    const TestHome home;
    const platform::Path portrait = home.Outside() / "portrait.pdf";
    const platform::Path landscape = home.Outside() / "landscape.pdf";
    CountingProgress progress;
    TextPages pages("Report", LongText(300), "12/31/14");
    ASSERT_EQ(PrintJob("Report").RunToPdf(portrait, pages, progress).result, PrintResult::Printed);
    PrintJob turned("Report");
    turned.SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    // The same TextPages object serves both jobs, so the second run has to lay the text out again
    // for the new page size.
    ASSERT_EQ(turned.RunToPdf(landscape, pages, progress).result, PrintResult::Printed);
    // Fewer lines fit on a page turned on its side, so the same text takes more pages.
    EXPECT_GT(PageCount(landscape), PageCount(portrait));
}

TEST(PrintJob, PrintingToAFileKeepsWhatThePrintDialogChose) {
    const TestHome home;
    CountingProgress progress;
    TextPages pages("Report", LongText(300), "12/31/14");
    PrintJob job("Report");
    // Portrait on purpose, against the landscape set on the printer below. Run must leave the
    // printer's layout alone, whereas RunToPdf takes the layout given to the job.
    job.SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
    const platform::Path pdf = home.Outside() / "chosen.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    printer.setPrintRange(QPrinter::PageRange);
    // Both ends count, so 2 to 3 prints two pages.
    printer.setFromTo(2, 3);
    ASSERT_EQ(job.Run(printer, pages, progress).result, PrintResult::Printed);
    EXPECT_EQ(PageCount(pdf), 2);
    EXPECT_TRUE(IsLandscape(pdf));

    printer.setFromTo(90, 95);  // beyond the last page
    // A range that selects no page is reported as a failure with a reason, not as a printed job
    // without pages.
    const PrintOutcome beyond = job.Run(printer, pages, progress);
    EXPECT_EQ(beyond.result, PrintResult::Failed);
    EXPECT_FALSE(beyond.error.empty());
}

TEST(PageSetupStore, KeepsThePaperOrientationAndMarginsAndIgnoresDamage) {
    const TestHome home;
    const platform::Path settings = ProgramSettingsFile("kittest");
    // Nothing has been stored yet, and that gives an empty optional, not a default layout.
    EXPECT_FALSE(LoadPageSetup(settings));
    const QPageLayout chosen(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(12, 15, 12, 20),
                             QPageLayout::Millimeter);
    ASSERT_TRUE(SavePageSetup(settings, chosen));
    const std::optional<QPageLayout> loaded = LoadPageSetup(settings);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(loaded->orientation(), QPageLayout::Landscape);
    EXPECT_EQ(loaded->margins(QPageLayout::Millimeter), QMarginsF(12, 15, 12, 20));
    struct Damage {
        std::string_view paper, orientation, margins;
    };
    // Each row spoils one field: paper that is no number, paper with one number, an unknown
    // orientation, three margins, a negative margin. A single bad field must reject the whole
    // setup, so a half-read layout never reaches a caller.
    const Damage cases[] = {
        {"wide", "Portrait", "10,10,10,10"},    {"210", "Portrait", "10,10,10,10"},
        {"210,297", "Sideways", "10,10,10,10"}, {"210,297", "Portrait", "1,2,3"},
        {"210,297", "Portrait", "10,-1,10,10"},
    };
    for (const Damage& c : cases) {
        test::WriteFile(settings, fmt::format("[Page Setup]\nPaper={}\nOrientation={}\nMargins={}\n", c.paper,
                                              c.orientation, c.margins));
        EXPECT_FALSE(LoadPageSetup(settings)) << c.paper << ' ' << c.orientation << ' ' << c.margins;
    }
    // The same values undamaged do load, which shows that the rows above failed through their
    // damage and not through the form of the file.
    test::WriteFile(settings, "[Page Setup]\nPaper=210,297\nOrientation=Portrait\nMargins=10,10,10,10\n");
    EXPECT_TRUE(LoadPageSetup(settings));
}

TEST(PrintUnattended, UsesTheStoredPageSetupAndTheDirectoryOfPrintTo) {
    const TestHome home;
    const test::ScopedEnvironment printTo(kPrintToVariable, home.Outside().string());
    // Stored under the program name that PrintUnattended is given below; that name is the only
    // link between this layout and the job.
    ASSERT_TRUE(
        SavePageSetup(ProgramSettingsFile("kittest"),
                      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10))));
    CountingProgress progress;
    TextPages pages("Night Report", LongText(10), "12/31/14");
    const PrintOutcome outcome = PrintUnattended("kittest", "Night Report", pages, progress);
    ASSERT_EQ(outcome.result, PrintResult::Printed) << outcome.error;
    ASSERT_TRUE(outcome.pdf);
    // Only the directory is compared, since the file name is made from the title.
    EXPECT_EQ(outcome.pdf->parent_path(), home.Outside());
    EXPECT_TRUE(IsLandscape(*outcome.pdf));
}

TEST(PrintJob, ACancelledOrFailedJobLeavesNoFile) {
    const TestHome home;
    TextPages pages("Report", LongText(300), "12/31/14");
    // The first poll passes and the second cancels, so the job is already under way when it stops.
    CountingProgress cancelOnSecondPage(1);
    const platform::Path pdf = home.Outside() / "report.pdf";
    EXPECT_EQ(PrintJob("Report").RunToPdf(pdf, pages, cancelOnSecondPage).result, PrintResult::Canceled);
    EXPECT_FALSE(platform::QOR_Access(pdf));
    // Searches for every name, so a partial file left under another name than report.pdf would be
    // found too.
    EXPECT_TRUE(platform::FindFiles(home.Outside(), "*").empty());

    // A directory that cannot be made fails the job with the reason, which the caller tells; the file layer shows
    // no box of its own beside it.
    test::WriteFile(home.Outside() / "file", "");
    // The hook counts message boxes and answers them, so an unexpected box fails the test without
    // waiting for a click.
    int libraryBoxes = 0;
    platform::SetMessageBoxHook([&](platform::BoxStyle, std::string_view, std::string_view) {
        ++libraryBoxes;
        return platform::Answer::Ok;
    });
    // Switched on so that the file layer would show its box unless the job itself holds it back.
    // With it off, a count of zero would prove nothing.
    const bool earlier = platform::QOR_SetAutoLibErrors(true);
    CountingProgress progress;
    const PrintOutcome failed = PrintJob("Report").RunToPdf(home.Outside() / "file" / "report.pdf", pages, progress);
    (void)platform::QOR_SetAutoLibErrors(earlier);
    // The hook refers to a local counter and must be removed before the test returns.
    platform::SetMessageBoxHook({});
    EXPECT_EQ(failed.result, PrintResult::Failed);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_EQ(libraryBoxes, 0);
}

TEST(PrintJob, APrinterThatQtTurnedIntoAPdfDeviceFailsTheJob) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName({});
    TextPages pages("Report", "text", "12/31/14");
    CountingProgress progress;
    const PrintOutcome outcome = PrintJob("Report").Run(printer, pages, progress);
    EXPECT_EQ(outcome.result, PrintResult::Failed);
    EXPECT_EQ(outcome.error, "No printer is set up.");
}

TEST(PrintDestination, PrintToWinsThenUnattendedRunsWithoutAPrinterUseTheHome) {
    const TestHome home;
    {
        // The variable decides even for an interactive run that has a printer. The block ends its
        // life before the cases below, which need it unset.
        const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", home.Outside().string());
        EXPECT_EQ(AutomaticPdfDestination("System Messages", platform::RunMode::Interactive, true),
                  home.Outside() / "System_Messages.pdf");
    }
    const test::ScopedEnvironment noPrintTo("TICKVANE_PRINT_TO", std::nullopt);
    // The dot of the title turns into an underscore, as the blank did above, so "er.txt" gives
    // er_txt.pdf with a single extension.
    EXPECT_EQ(AutomaticPdfDestination("er.txt", platform::RunMode::Unattended, false),
              home.GetPath() / "printed" / "er_txt.pdf");
    // No destination means the job is left to the printer, or to the user who can choose one.
    EXPECT_FALSE(AutomaticPdfDestination("er.txt", platform::RunMode::Unattended, true));
    EXPECT_FALSE(AutomaticPdfDestination("er.txt", platform::RunMode::Interactive, false));
}

TEST(PrintDestination, NeverReusesAName) {
    const TestHome home;
    test::WriteFile(home.Outside() / "Report.pdf", "");
    // With the plain name and -2 both taken, the search goes on to -3; the number starts at 2.
    // Empty files are enough, as a name counts as used once it exists.
    test::WriteFile(home.Outside() / "Report-2.pdf", "");
    EXPECT_EQ(UnusedPdfName(home.Outside(), "Report"), home.Outside() / "Report-3.pdf");
    // Only the last part of the path is used, so the PDF stays in the directory given.
    EXPECT_EQ(UnusedPdfName(home.Outside(), "../../etc"), home.Outside() / "etc.pdf");
}

TEST(TextPages, ExpandsTabsAndWrapsLongLines) {
    // Tab stops lie 8 columns apart: after "a" in column 0 the tab becomes 7 blanks. The carriage
    // return goes with the line end.
    EXPECT_EQ(ExpandTabs("a\tb\r\nc"), (std::vector<QString>{QStringLiteral("a       b"), QStringLiteral("c")}));
    EXPECT_EQ(WrapLine(QStringLiteral("abcdefg"), 3),
              (std::vector<QString>{QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("g")}));
    // An empty line yields one empty line, not none; otherwise blank lines would vanish from the
    // printed page.
    EXPECT_EQ(WrapLine(QString(), 3), std::vector<QString>{QString()});
    // Words stay whole where a blank lets the line break; a blank at the break is not carried to the next line.
    EXPECT_EQ(
        WrapLine(QStringLiteral("the moving average crossed"), 12),
        (std::vector<QString>{QStringLiteral("the moving"), QStringLiteral("average"), QStringLiteral("crossed")}));
    // The blank after "ab" is taken as the first break. "cdefghij" has no blank within 4
    // characters and is cut hard.
    EXPECT_EQ(WrapLine(QStringLiteral("ab cdefghij"), 4),
              (std::vector<QString>{QStringLiteral("ab"), QStringLiteral("cdef"), QStringLiteral("ghij")}));
    // The first word fills the width exactly and the blank falls just past it. It must still be
    // dropped, or the next line would start with a blank.
    EXPECT_EQ(WrapLine(QStringLiteral("abcd efgh"), 4),
              (std::vector<QString>{QStringLiteral("abcd"), QStringLiteral("efgh")}));
}

}  // namespace
}  // namespace tickvane::shared
