/*
 * Runs the log viewer on a file, waits for it and turns its exit status into a result. The PDF's
 * path is worked out before the viewer starts, because it is a forecast of the name that the
 * viewer will pick.
 */
#include "chart/app/print/rules_printout.h"

#include <string>

#include "platform/file.h"
#include "platform/programs.h"
#include "shared/printing/print_destination.h"
#include "shared/printing/print_job.h"
#include "shared/shell/program_requests.h"

namespace tickvane::chart {
namespace {

constexpr std::string_view kPrintFile = "/p";

}  // namespace

RulesPrintout PrintThroughLogViewer(const platform::Path& file, std::string_view title) {
    // The viewer names its PDF as this does, for the same title.
    const std::optional<platform::Path> pdf =
        shared::AutomaticPdfDestination(title, platform::RunMode::Unattended, shared::HasRealPrinter());
    const std::optional<int> status = platform::RunAndWait(
        kLogViewer, {std::string(kPrintFile), file.string(), std::string(title)}, shared::KeepWindowsAlive());
    if (!status) return {.result = RulesPrintResult::NotStarted};
    if (*status != 0) return {.result = RulesPrintResult::Failed};
    RulesPrintout printout{.result = RulesPrintResult::Printed};
    // The forecast counts only if the file is there now; otherwise just its directory is reported.
    // With no forecast both fields stay empty.
    if (pdf && platform::QOR_Access(*pdf)) {
        printout.pdf = *pdf;
    } else if (pdf) {
        printout.pdfDirectory = pdf->parent_path();
    }
    return printout;
}

}  // namespace tickvane::chart
