/*
 * Chooses between a PDF and the printer for a job that runs without dialogs, and applies the
 * program's stored page layout, if there is one, on either way.
 */
#include "shared/printing/unattended_print.h"

#include <QPrinter>

#include "platform/log.h"
#include "platform/programs.h"
#include "platform/system.h"
#include "shared/printing/page_setup_store.h"
#include "shared/printing/print_destination.h"

namespace tickvane::shared {

PrintOutcome PrintUnattended(std::string_view program, std::string_view title, PageSource& pages,
                             platform::Progress& progress, std::string_view fileStem) {
    PrintJob job{std::string(title)};
    const std::optional<QPageLayout> layout = LoadPageSetup(ProgramSettingsFile(program));
    if (layout) job.SetPageLayout(*layout);
    const bool hasPrinter = HasRealPrinter();
    if (const auto pdf =
            AutomaticPdfDestination(fileStem.empty() ? title : fileStem, platform::RunMode::Unattended, hasPrinter)) {
        PrintOutcome outcome = job.RunToPdf(*pdf, pages, progress);
        // Logged only when the PDF stood in for a missing printer; with the variable set, a PDF
        // was asked for.
        if (outcome.result == PrintResult::Printed && !hasPrinter && !platform::GetEnvironment(kPrintToVariable)) {
            platform::LogStringMessage("No printer is set up: %s was printed to %s", std::string(title), pdf->string());
        }
        return outcome;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Run takes the paper from the printer it is given, so the layout set on the job would not be
    // enough here.
    if (layout) printer.setPageLayout(*layout);
    return job.Run(printer, pages, progress);
}

}  // namespace tickvane::shared
