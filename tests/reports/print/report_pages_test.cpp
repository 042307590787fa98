/*
 * Checks how a finished report is laid out and painted page by page, and where its criteria text
 * and page limit come from. The page tests paint one 200-row report, either onto images through
 * PaintJob or into a PDF through the real print job, with Begin called before the pages are
 * painted. The criteria tests change rows in a catalogue set up by the fixture and read the
 * outcome through the database layer. A page count of 0 stands for no limit throughout.
 */
#include "reports/print/report_pages.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <filesystem>

#include <gtest/gtest.h>

#include "report_home.h"
#include "reports/db/catalogue.h"
#include "reports/print/criteria_text.h"
#include "reports/print/printed_report_builder.h"
#include "shared/printing/print_job.h"
#include "support/test_home.h"

namespace tickvane::reports::print {
namespace {

// The rows are numbered T000 to T199, enough to fill more than four pages, which the range test
// below depends on. Both columns are narrow enough to share one band, so no row comes up again on
// a second page.
PrintedReport TwoHundredRows() {
    PrintedReport report;
    report.titleLines = {"Price Gainers", "12/31/2014  --  Daily", "Upper", ""};
    report.columns = {{"Ticker", 8, 0}, {"Close", 8, 5}};
    for (int i = 0; i < 200; ++i) report.rows.push_back({fmt::format("T{:03d}", i), fmt::format("{}.00", i)});
    report.criteria.leftLabels = {"Criteria", "Days", "Rise"};
    report.criteria.leftValues = {"", "   5", "  10"};
    return report;
}

// Paints the pages that the job asks for, as a print job does, and returns them.
std::vector<QImage> PaintJob(ReportPages& pages) {
    std::vector<QImage> images;
    const QRectF area(0, 0, 850, 1100);
    QImage first(850, 1100, QImage::Format_RGB32);
    {
        QPainter painter(&first);
        // Begin runs once, ahead of the first PaintPage, and on a page area of the same size, so
        // the layout it makes fits the pages painted later.
        pages.Begin(painter, area);
    }
    for (int index = 0;; ++index) {
        QImage image(850, 1100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The result tells whether another page follows, not whether this one was painted, so the
        // image is kept before the loop ends.
        const bool more = pages.PaintPage(painter, area, index);
        painter.end();
        images.push_back(image);
        if (!more) break;
    }
    return images;
}

TEST(ReportPages, PrintsEachRowOnceWithTheCriteriaOnTheLastPage) {
    ReportPages pages(TwoHundredRows());
    const std::vector<QImage> images = PaintJob(pages);
    ASSERT_GT(images.size(), 2u);
    ASSERT_EQ(images.size(), pages.Pages().size());
    int next = 0;
    for (const PageSlice& slice : pages.Pages()) {
        // Each page has to start where the one before it stopped. Together with the total of 200
        // below, this rules out both skipped and repeated rows.
        EXPECT_EQ(slice.firstRow, next);
        next += slice.rowCount;
    }
    EXPECT_EQ(next, 200);
    EXPECT_TRUE(pages.Pages().back().criteria);
    for (std::size_t i = 0; i + 1 < pages.Pages().size(); ++i) EXPECT_FALSE(pages.Pages()[i].criteria);
}

// The number of pages in a PDF that Qt wrote: its page objects, not the tree above them.
int PdfPageCount(const std::filesystem::path& pdf) {
    const std::string text = test::ReadFile(pdf);
    int pages = 0;
    for (std::size_t at = text.find("/Type /Page"); at != std::string::npos; at = text.find("/Type /Page", at + 1)) {
        // The text searched for is also the beginning of "/Type /Pages", so the twelfth character
        // decides whether a match is a page or the tree.
        if (text.compare(at, 12, "/Type /Pages") != 0) ++pages;
    }
    return pages;
}

// Hands the pages on, and keeps which pages the job asked for and which of them it printed.
class WatchedPages : public shared::PageSource {
public:
    explicit WatchedPages(ReportPages& pages) : pages_(pages) {}
    void Begin(QPainter& painter, const QRectF& page) override { pages_.Begin(painter, page); }
    bool PaintPage(QPainter& painter, const QRectF& page, int index) override {
        // Only pages painted straight onto the printer are recorded, as zero-based indices in the
        // order asked for. Calls with another paint device are still handed on.
        if (dynamic_cast<QPrinter*>(painter.device()) != nullptr) printed.push_back(index);
        return pages_.PaintPage(painter, page, index);
    }
    std::vector<int> printed;

private:
    ReportPages& pages_;
};

TEST(ReportPages, APrinterRangePrintsThosePagesThroughTheJob) {
    struct Case {
        int first;
        int last;
        std::vector<int> indices;
    };
    // The printer counts pages from 1 and the page source from 0, so the range 2 to 4 has to ask
    // for indices 1, 2 and 3.
    for (const Case& range : {Case{2, 2, {1}}, Case{2, 4, {1, 2, 3}}, Case{1, 1, {0}}}) {
        test::TestHome home;
        const std::filesystem::path pdf = home.Outside() / "range.pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(range.first, range.last);
        ReportPages pages(TwoHundredRows());
        WatchedPages watched(pages);
        platform::QuietProgress progress;
        const shared::PrintOutcome outcome = shared::PrintJob("Price Gainers").Run(printer, watched, progress);
        ASSERT_EQ(outcome.result, shared::PrintResult::Printed) << range.first << "-" << range.last << outcome.error;
        // The report must be longer than the highest range end, 4, so that the job stops because
        // of the range and not because the pages ran out.
        ASSERT_GT(pages.Pages().size(), 4u);
        EXPECT_EQ(watched.printed, range.indices) << range.first << "-" << range.last;
        EXPECT_EQ(PdfPageCount(pdf), static_cast<int>(range.indices.size())) << range.first << "-" << range.last;
    }
}

TEST(ReportPages, PageIndicesBeyondTheReportPaintNothing) {
    ReportPages pages(TwoHundredRows());
    // Painting the whole report first lays out its pages, and their number is the first index past
    // the end.
    const std::vector<QImage> every = PaintJob(pages);
    QImage image(850, 1100, QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_FALSE(pages.PaintPage(painter, QRectF(0, 0, 850, 1100), static_cast<int>(every.size())));
    EXPECT_FALSE(pages.PaintPage(painter, QRectF(0, 0, 850, 1100), -1));
}

TEST(ReportPages, APageLimitEndsTheJobThere) {
    PrintedReport report = TwoHundredRows();
    // Far fewer than 200 rows fit on two pages, yet the criteria still have to appear, on the last
    // page that the limit allows.
    report.pageLimit = 2;
    ReportPages pages(std::move(report));
    EXPECT_EQ(PaintJob(pages).size(), 2u);
    EXPECT_TRUE(pages.Pages().back().criteria);
}

class CriteriaTextTest : public ::testing::Test {
protected:
    // Declared ahead of the databases, so it is set up before they are constructed and torn down
    // only after they are gone.
    db::ReportHome home_;
    db::CRptDatabases databases_{db::Period::Daily, platform::Show::No};
};

TEST_F(CriteriaTextTest, ShowsTheConstantsThatMadeTheReport) {
    const std::string rptCode = db::FindReport(24)->rptCode;
    // The two tables get different values, so the 77 expected below shows that the text was read
    // from DCriteria and not from NwDCriteria.
    home_.Run(db::ReportFile::Catalog, fmt::format("UPDATE DCriteria SET Constant = 77 WHERE RptCode = '{}'", rptCode));
    home_.Run(db::ReportFile::Catalog,
              fmt::format("UPDATE NwDCriteria SET Constant = 55 WHERE RptCode = '{}'", rptCode));
    const CriteriaText text = BuildCriteriaText(databases_, 24, 1000);
    ASSERT_GT(text.leftValues.size(), 1u) << home_.Log();
    EXPECT_EQ(text.leftLabels[0], "Criteria");
    EXPECT_EQ(text.leftValues[1], "  77");
    EXPECT_EQ(text.rightLabels[0], "Trend Score Constants");
    EXPECT_EQ(text.rightValues[0], "Stk     Grp");
    EXPECT_TRUE(text.twoTrendColumns);
    EXPECT_EQ(std::count(text.leftLabels.begin(), text.leftLabels.end(), "Selected from"), 1);
}

TEST_F(CriteriaTextTest, GroupFoldersKeepTheLabelAboveTheirConstants) {
    const CriteriaText text = BuildCriteriaText(databases_, 12, 1001);
    ASSERT_GT(text.rightLabels.size(), 1u) << home_.Log();
    EXPECT_EQ(text.rightLabels[0], "Trend Score Constants");
    EXPECT_NE(text.rightLabels[1], "Trend Score Constants");
    EXPECT_FALSE(text.twoTrendColumns);
    EXPECT_TRUE(BuildCriteriaText(databases_, 28, 1008).Empty());
}

TEST_F(CriteriaTextTest, PagesBelowOneMeanEveryPageAndTheOverrideTakesTheGlobalCount) {
    struct Case {
        int globalPages;
        int override;
        int reportPages;
        PrintChoice expected;
    };
    for (const Case& entry :
         {Case{5, 0, -1, {true, 0}}, Case{5, 0, 0, {true, 0}}, Case{5, 0, 2, {true, 2}}, Case{3, 1, 2, {true, 3}}}) {
        // The global page count goes into the table's first row and the override flag into its
        // last. The two must be different rows, or the second update would overwrite the count set
        // by the first.
        home_.Run(db::ReportFile::Catalog,
                  fmt::format("UPDATE NewGlobalCriteria SET PrtCriteria = 1, PrtPages = {} WHERE rowid = "
                              "(SELECT MIN(rowid) FROM NewGlobalCriteria);"
                              "UPDATE NewGlobalCriteria SET PrtPages = {} WHERE rowid = "
                              "(SELECT MAX(rowid) FROM NewGlobalCriteria);"
                              "UPDATE AllReports SET Pages = {} WHERE ID = 29",
                              entry.globalPages, entry.override, entry.reportPages));
        const PrintChoice choice = GetPrintChoice(databases_, 29);
        EXPECT_EQ(std::pair(choice.criteria, choice.pages), std::pair(entry.expected.criteria, entry.expected.pages))
            << entry.reportPages << " " << entry.override;
    }
}

TEST(PrintChoices, TheGlobalPageCountOverridesTheReportsOwn) {
    const struct {
        int reportPages;
        bool overridePages;
        int globalPages;
        int pages;
    } cases[] = {{3, false, 9, 3}, {3, true, 9, 9}, {-1, false, 9, 0}, {3, true, -2, 0}, {0, false, 4, 0}};
    // The override picks which count applies, and only then does a count below 1 become 0. So a
    // global -2 that overrides a report's 3 gives 0 and does not fall back to 3.
    for (const auto& c : cases) {
        const PrintChoice choice = ChoiceForReport(
            {.criteria = true, .pages = c.globalPages, .overridePages = c.overridePages}, c.reportPages);
        EXPECT_EQ(choice.pages, c.pages) << c.reportPages << " " << c.overridePages << " " << c.globalPages;
        EXPECT_TRUE(choice.criteria);
    }
}

}  // namespace
}  // namespace tickvane::reports::print
