#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/home.h"
#include "shared/printing/page_source.h"
#include "shared/printing/print_job.h"

class QPrinter;

namespace tickvane::chart {
class CQORPrintingDialog;
}

// Runs the print job of one chart with its status box: to a PDF in $TICKVANE_PRINT_TO when that is set, else on
// the printer that the print dialog set up or the program's printer. The main window takes no input meanwhile.
namespace tickvane::chart {

class ChartPrintRunner {
public:
    // `window` is the main window; it must outlive the runner.
    explicit ChartPrintRunner(QWidget& window);
    ~ChartPrintRunner();
    ChartPrintRunner(const ChartPrintRunner&) = delete;
    ChartPrintRunner& operator=(const ChartPrintRunner&) = delete;

    // Whether a job has somewhere to go; without, the user is told that no printer is installed.
    [[nodiscard]] bool HasDestination() const;

    // Sends the jobs to come to PDF files, on a machine without a printer: the first to `file`, each later one to an
    // unused name beside it. Nothing goes back to the printer.
    void PrintToPdf(std::optional<platform::Path> file) {
        pdfFile_ = std::move(file);
        pdfJobs_ = 0;
    }

    // `printer` null means the program's printer. With `loop` the box offers "Cancel All Remaining", which sets
    // StopRequested until ClearStop. A failure is shown in a box.
    shared::PrintOutcome Run(std::string_view title, shared::PageSource& pages, shared::PageSpan range,
                             QPrinter* printer, bool loop);

    [[nodiscard]] bool StopRequested() const { return stop_; }
    void ClearStop() { stop_ = false; }
    // The jobs of a loop share one status box, which goes when the loop ends.
    void EndLoop();

private:
    [[nodiscard]] CQORPrintingDialog& Box(bool loop);

    QWidget& window_;
    std::unique_ptr<CQORPrintingDialog> box_;
    bool boxForLoop_ = false;
    bool stop_ = false;
    std::optional<platform::Path> pdfFile_;
    int pdfJobs_ = 0;
};

// Where a job with this title goes when $TICKVANE_PRINT_TO is set; empty otherwise.
[[nodiscard]] std::string AutomaticPrintFile(std::string_view title);

}  // namespace tickvane::chart
