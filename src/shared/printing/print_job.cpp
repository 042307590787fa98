#include "shared/printing/print_job.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <fmt/format.h>

#include "platform/file.h"

namespace tickvane::shared {
namespace {

int runningJobs = 0;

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

PrintOutcome PrintJob::Run(QPrinter& printer, PageSource& pages, platform::Progress& progress) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty()) return {.error = "No printer is set up."};
        return RunToPdf(platform::Path(printer.outputFileName().toStdString()), pages, progress);
    }
    printer.setDocName(QString::fromStdString(title_));
    return PaintAll(printer, pages, progress);
}

PrintOutcome PrintJob::RunToPdf(const platform::Path& pdf, PageSource& pages, platform::Progress& progress) {
    if (!pdf.parent_path().empty() && !platform::MakeDirectory(pdf.parent_path())) {
        return {.error = fmt::format("Cannot make the directory {}.", pdf.parent_path().string())};
    }
    platform::Path partial = pdf;
    partial += kPartialSuffix;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(partial.string()));
    printer.setDocName(QString::fromStdString(title_));
    printer.setCreator(QStringLiteral("Tickvane"));
    if (layout_) printer.setPageLayout(*layout_);
    PrintOutcome outcome = PaintAll(printer, pages, progress);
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

PrintOutcome PrintJob::PaintAll(QPrinter& printer, PageSource& pages, platform::Progress& progress) {
    const RunningJob running;
    QPainter painter;
    if (!painter.begin(&printer)) return {.error = fmt::format("Cannot start printing {}.", title_)};
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF area(0, 0, page.width(), page.height());
    pages.Begin(painter, area);
    for (int index = 0;; ++index) {
        progress.SetLine2(fmt::format("Page {}", index + 1));
        if (progress.Canceled()) {
            printer.abort();
            painter.end();
            return {.result = PrintResult::Canceled};
        }
        painter.save();
        const bool more = pages.PaintPage(painter, area, index);
        painter.restore();
        if (!more) break;
        if (!printer.newPage()) {
            painter.end();
            return {.error = fmt::format("The printer refused page {} of {}.", index + 2, title_)};
        }
    }
    if (!painter.end()) return {.error = fmt::format("Printing {} failed.", title_)};
    return {.result = PrintResult::Printed};
}

}  // namespace tickvane::shared
