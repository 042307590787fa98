#include "chart/app/print/chart_print_runner.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QWindow>
#include <chrono>

#include "chart/app/print/print_settings.h"
#include "chart/app/print/printing_status_box.h"
#include "shared/printing/print_destination.h"
#include "shared/printing/qt_text.h"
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

// How long a new status box may take to appear before the job starts without it.
constexpr std::chrono::milliseconds kShowPatience{300};

void ShowNow(QWidget& box) {
    box.show();
    const auto until = std::chrono::steady_clock::now() + kShowPatience;
    while (std::chrono::steady_clock::now() < until &&
           (box.windowHandle() == nullptr || !box.windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    box.repaint();
}

}  // namespace

ChartPrintRunner::ChartPrintRunner(QWidget& window) : window_(window) {}

ChartPrintRunner::~ChartPrintRunner() = default;

void ChartPrintRunner::EndLoop() {
    box_.reset();
}

CQORPrintingDialog& ChartPrintRunner::Box(bool loop) {
    if (!box_ || boxForLoop_ != loop) {
        box_ = std::make_unique<CQORPrintingDialog>(&window_, loop);
        boxForLoop_ = loop;
        // Modal without a loop of its own: the main window takes no input while the job runs.
        box_->setWindowModality(Qt::ApplicationModal);
    }
    box_->ResetCancel();
    return *box_;
}

std::string AutomaticPrintFile(std::string_view title) {
    const auto pdf = shared::AutomaticPdfDestination(title, platform::RunMode::Interactive, true);
    return pdf ? pdf->string() : std::string();
}

bool ChartPrintRunner::HasDestination() const {
    return pdfFile_ || !AutomaticPrintFile("chart").empty() || shared::HasRealPrinter();
}

shared::PrintOutcome ChartPrintRunner::Run(std::string_view title, shared::PageSource& pages, shared::PageSpan range,
                                           QPrinter* printer, bool loop) {
    const std::string name(title.substr(0, kMaxJobTitle));
    shared::PrintJob job(name);
    std::string file = AutomaticPrintFile(name);
    if (file.empty() && pdfFile_)
        file = (pdfJobs_++ == 0 ? *pdfFile_ : shared::UnusedPdfName(pdfFile_->parent_path(), name)).string();
    QPrinter pdf(QPrinter::HighResolution);
    if (!file.empty()) {
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(shared::ToQString(file));
        pdf.setPageLayout(shared::ProgramPrinter().pageLayout());
        printer = &pdf;
    } else if (printer == nullptr) {
        if (!shared::HasRealPrinter()) {
            QMessageBox::warning(&window_, shared::ToQString(name), shared::ToQString(kPrinterNotInstalled));
            // The printer went while a loop ran: the charts still to come have nowhere to go either.
            stop_ = true;
            return {.error = std::string(kPrinterNotInstalled)};
        }
        printer = &shared::ProgramPrinter();
    }
    ApplyRange(*printer, range);
    CQORPrintingDialog& box = Box(loop);
    box.SetDocument(name, file.empty() ? shared::ToStdString(printer->printerName()) : "PDF file",
                    file.empty() ? std::string() : "to " + file);
    // The job keeps the event loop busy: the box paints before the first page.
    ShowNow(box);
    shared::PrintOutcome outcome = job.Run(*printer, pages, box);
    if (box.CancelAllRemaining()) stop_ = true;
    if (!loop) box_.reset();
    if (outcome.result == shared::PrintResult::Failed)
        QMessageBox::warning(&window_, shared::ToQString(name), shared::ToQString(outcome.error));
    return outcome;
}

}  // namespace tickvane::chart
