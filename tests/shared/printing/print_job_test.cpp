#include "shared/printing/print_job.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include "platform/directory.h"
#include "platform/file.h"
#include "shared/printing/print_destination.h"
#include "shared/printing/text_pages.h"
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
    bool Canceled() override { return cancelAt_ >= 0 && ++polls_ > cancelAt_; }
    void ResetCancel() override {}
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
    EXPECT_GT(pages.LaidOutLines().size(), 299U);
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
    ASSERT_EQ(turned.RunToPdf(landscape, pages, progress).result, PrintResult::Printed);
    // Fewer lines fit on a page turned on its side, so the same text takes more pages.
    const auto pageCount = [](const platform::Path& pdf) {
        const std::string bytes = test::ReadFile(pdf);
        int count = 0;
        for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos;
             at = bytes.find("/Type /Page\n", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_GT(pageCount(landscape), pageCount(portrait));
}

TEST(PrintJob, ACancelledOrFailedJobLeavesNoFile) {
    const TestHome home;
    TextPages pages("Report", LongText(300), "12/31/14");
    CountingProgress cancelOnSecondPage(1);
    const platform::Path pdf = home.Outside() / "report.pdf";
    EXPECT_EQ(PrintJob("Report").RunToPdf(pdf, pages, cancelOnSecondPage).result, PrintResult::Canceled);
    EXPECT_FALSE(platform::QOR_Access(pdf));
    EXPECT_TRUE(platform::FindFiles(home.Outside(), "*").empty());

    test::WriteFile(home.Outside() / "file", "");
    CountingProgress progress;
    const PrintOutcome failed = PrintJob("Report").RunToPdf(home.Outside() / "file" / "report.pdf", pages, progress);
    EXPECT_EQ(failed.result, PrintResult::Failed);
    EXPECT_FALSE(failed.error.empty());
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
        const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", home.Outside().string());
        EXPECT_EQ(AutomaticPdfDestination("System Messages", platform::RunMode::Interactive, true),
                  home.Outside() / "System_Messages.pdf");
    }
    const test::ScopedEnvironment noPrintTo("TICKVANE_PRINT_TO", std::nullopt);
    EXPECT_EQ(AutomaticPdfDestination("er.txt", platform::RunMode::Unattended, false),
              home.GetPath() / "printed" / "er_txt.pdf");
    EXPECT_FALSE(AutomaticPdfDestination("er.txt", platform::RunMode::Unattended, true));
    EXPECT_FALSE(AutomaticPdfDestination("er.txt", platform::RunMode::Interactive, false));
}

TEST(PrintDestination, NeverReusesAName) {
    const TestHome home;
    test::WriteFile(home.Outside() / "Report.pdf", "");
    test::WriteFile(home.Outside() / "Report-2.pdf", "");
    EXPECT_EQ(UnusedPdfName(home.Outside(), "Report"), home.Outside() / "Report-3.pdf");
    EXPECT_EQ(UnusedPdfName(home.Outside(), "../../etc"), home.Outside() / "etc.pdf");
}

TEST(TextPages, ExpandsTabsAndWrapsLongLines) {
    EXPECT_EQ(ExpandTabs("a\tb\r\nc"), (std::vector<QString>{QStringLiteral("a       b"), QStringLiteral("c")}));
    EXPECT_EQ(WrapLine(QStringLiteral("abcdefg"), 3),
              (std::vector<QString>{QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("g")}));
    EXPECT_EQ(WrapLine(QString(), 3), std::vector<QString>{QString()});
}

}  // namespace
}  // namespace tickvane::shared
