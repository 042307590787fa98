#include "chart/app/print/chart_print_runner.h"

#include <QMessageBox>
#include <QPrinter>

#include "chart/app/print/print_settings.h"
#include "chart/app/print/printing_status_box.h"
#include "shared/printing/print_destination.h"
#include "shared/shell/print_dialogs.h"

namespace tickvane::chart {
namespace {

// A job's name keeps at most 31 characters.
constexpr std::size_t kMaxJobTitle = 31;

void ApplyRange(QPrinter& printer, shared::PageSpan range) {
    if (range.first <= 1 && range.last == 0) {
        printer.setPrintRange(QPrinter::AllPages);
        return;
    }
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(range.first, range.last == 0 ? range.first : range.last);
}

}  // namespace

std::string AutomaticPrintFile(std::string_view title) {
    const auto pdf = shared::AutomaticPdfDestination(title, platform::RunMode::Interactive, true);
    return pdf ? pdf->string() : std::string();
}

bool ChartPrintRunner::HasDestination() const {
    return !AutomaticPrintFile("chart").empty() || shared::HasRealPrinter();
}

shared::PrintOutcome ChartPrintRunner::Run(std::string_view title, shared::PageSource& pages, shared::PageSpan range,
                                           QPrinter* printer, bool loop) {
    const std::string name(title.substr(0, kMaxJobTitle));
    shared::PrintJob job(name);
    const std::string file = AutomaticPrintFile(name);
    QPrinter pdf(QPrinter::HighResolution);
    if (!file.empty()) {
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(QString::fromStdString(file));
        pdf.setPageLayout(shared::ProgramPrinter().pageLayout());
        printer = &pdf;
    } else if (printer == nullptr) {
        if (!shared::HasRealPrinter()) {
            QMessageBox::warning(&window_, QString::fromStdString(name),
                                 QString::fromUtf8(kPrinterNotInstalled.data()));
            return {.error = std::string(kPrinterNotInstalled)};
        }
        printer = &shared::ProgramPrinter();
    }
    ApplyRange(*printer, range);
    CQORPrintingDialog box(&window_, loop);
    box.SetDocument(name, file.empty() ? printer->printerName().toStdString() : "PDF file",
                    file.empty() ? std::string() : "to " + file);
    // Modal without a loop of its own: the main window takes no input while the job runs.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    shared::PrintOutcome outcome = job.Run(*printer, pages, box);
    if (box.CancelAllRemaining()) stop_ = true;
    if (outcome.result == shared::PrintResult::Failed)
        QMessageBox::warning(&window_, QString::fromStdString(name), QString::fromStdString(outcome.error));
    return outcome;
}

}  // namespace tickvane::chart
