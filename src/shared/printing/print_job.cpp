/*
 * Paints the pages of a source onto a printer, into a PDF or into a preview. All routes end in
 * PaintAll, which steps through the pages, reports progress and heeds cancelling. PDFs go through
 * WriteToPdf, which paints into a partial file beside the target and renames it only after
 * success, so a failed or cancelled job does not leave a broken PDF under the final name. A shared
 * counter tells whether painting is under way, previews included.
 */
#include "shared/printing/print_job.h"

#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>

#include <fmt/format.h>

#include "platform/errors.h"
#include "platform/file.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

int runningJobs = 0;

// Counts one job for as long as it lives, so each early return of PaintAll also takes the job off
// the count. Copies are barred because a copy would be subtracted without having been added.
class RunningJob {
public:
    RunningJob() { ++runningJobs; }
    RunningJob(const RunningJob&) = delete;
    RunningJob& operator=(const RunningJob&) = delete;
    ~RunningJob() { --runningJobs; }
};

constexpr std::string_view kPartialSuffix = ".partial";

}  // namespace

bool IsPrintJobRunning() {
    return runningJobs > 0;
}

bool HasRealPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

namespace {

// The pages that the print dialog chose; every page otherwise.
PageSpan ChosenPages(const QPrinter& printer) {
    // A first page of 5 with a last page of 3 gives page 5 alone.
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() < 1) return {};
    return {.first = printer.fromPage(), .last = std::max(printer.toPage(), printer.fromPage())};
}

}  // namespace

PrintOutcome PrintJob::Run(QPrinter& printer, PageSource& pages, platform::Progress& progress) {
    const PageSpan range = ChosenPages(printer);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty()) return {.error = "No printer is set up."};
        // WriteToPdf paints on a printer of its own, so the layout chosen on this one has to be
        // carried over.
        layout_ = printer.pageLayout();
        return WriteToPdf(platform::Path(shared::ToStdString(printer.outputFileName())), pages, progress, range);
    }
    printer.setDocName(ToQString(title_));
    return PaintAll(printer, pages, progress, range);
}

PrintOutcome PrintJob::RunToPdf(const platform::Path& pdf, PageSource& pages, platform::Progress& progress) {
    return WriteToPdf(pdf, pages, progress, {});
}

PrintOutcome PrintJob::WriteToPdf(const platform::Path& pdf, PageSource& pages, platform::Progress& progress,
                                  PageSpan range) {
    if (!pdf.parent_path().empty()) {
        // The caller tells the failure, once.
        const platform::QuietLibErrors quiet;
        if (!platform::MakeDirectory(pdf.parent_path()))
            return {.error = fmt::format("Cannot make the directory {}.", pdf.parent_path().string())};
    }
    platform::Path partial = pdf;
    partial += kPartialSuffix;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ToQString(partial.string()));
    printer.setDocName(ToQString(title_));
    printer.setCreator(QStringLiteral("Tickvane"));
    if (layout_) printer.setPageLayout(*layout_);
    // PaintAll has ended the painter by the time it returns, which finishes the file, so the
    // rename moves a complete PDF.
    PrintOutcome outcome = PaintAll(printer, pages, progress, range);
    if (outcome.result == PrintResult::Printed && !platform::QOR_Rename(partial, pdf)) {
        outcome = {.error = fmt::format("Cannot write {}.", pdf.string())};
    }
    if (outcome.result != PrintResult::Printed) {
        (void)platform::QOR_Delete(partial);
        return outcome;
    }
    outcome.pdf = pdf;
    return outcome;
}

// Pages outside the range are still painted, into a picture that is thrown away: a source may lay out each page
// from the one before, and only painting tells whether another follows.
namespace {

// A preview shows its pages at once and cannot be cancelled while they are painted.
class SilentProgress final : public platform::Progress {
public:
    void SetTitle(std::string_view) override {}
    void SetLine(int, std::string_view) override {}
    void SetPosition(std::int64_t, std::int64_t) override {}
    [[nodiscard]] bool Canceled() override { return false; }
    void ResetCancel() override {}
    // Nobody is asked during a preview, so the answer meant for unattended runs is given.
    [[nodiscard]] bool Ask(std::string_view, bool unattended) override { return unattended; }
    void Message(std::string_view) override {}
};

}  // namespace

PrintOutcome PrintJob::PaintPreview(QPrinter& printer, PageSource& pages) {
    SilentProgress progress;
    return PaintAll(printer, pages, progress);
}

PrintOutcome PrintJob::PaintAll(QPrinter& printer, PageSource& pages, platform::Progress& progress, PageSpan range) {
    const RunningJob running;
    QPainter painter;
    if (!painter.begin(&printer)) return {.error = fmt::format("Cannot start printing {}.", title_)};
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // By Qt's default the painter's origin already lies at the corner of the printable area, so
    // the margin offset in page is dropped and only its size is kept.
    const QRectF area(0, 0, page.width(), page.height());
    pages.Begin(painter, area);
    int printed = 0;
    for (int number = 1;; ++number) {
        progress.SetLine2(fmt::format("Page {}", number));
        if (progress.Canceled()) {
            // Aborting comes before ending, since ending the painter would otherwise complete the
            // job.
            printer.abort();
            painter.end();
            return {.result = PrintResult::Canceled};
        }
        bool more = false;
        if (range.Holds(number)) {
            // Starting the painter already opened the first sheet. For pages 3 to 5, page 3 goes
            // onto that sheet and only 4 and 5 ask for a new one.
            if (printed > 0 && !printer.newPage()) {
                painter.end();
                return {.error = fmt::format("The printer refused page {} of {}.", number, title_)};
            }
            // Keeps a font, pen or transform that one page sets from carrying over to the next.
            painter.save();
            more = pages.PaintPage(painter, area, number - 1);
            painter.restore();
            ++printed;
        } else {
            QPicture skipped;
            QPainter skipping(&skipped);
            more = pages.PaintPage(skipping, area, number - 1);
        }
        if (!more || number == range.last) break;
    }
    // Asking for page 8 of a five-page job skips all five and ends here.
    if (printed == 0) {
        printer.abort();
        painter.end();
        return {.error = fmt::format("{} has no page {}.", title_, range.first)};
    }
    if (!painter.end()) return {.error = fmt::format("Printing {} failed.", title_)};
    return {.result = PrintResult::Printed};
}

}  // namespace tickvane::shared
