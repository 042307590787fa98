#pragma once

#include <optional>
#include <string_view>

#include "platform/home.h"
#include "shared/printing/print_job.h"
#include "shared/shell/page_setup_dialog.h"

class QPrinter;
class QWidget;

namespace tickvane::shared {

// The printer of this program, with the page setup that the user chose last, in this run or an earlier one; it
// lives as long as the program.
[[nodiscard]] QPrinter& ProgramPrinter();

// Gives the program's printer no margins of its own, so that a page is all that the printer can print on: for a
// program whose printing takes its margins from settings of its own.
void ClearPrinterMargins();

// Lets the user change the paper, orientation and margins of the program's printer, and keeps them for later runs.
// PaperOnly is Print Setup, for a program that sets its margins itself: the margins are cleared then.
void ShowPageSetup(QWidget* parent, PageSetupScope scope = PageSetupScope::PaperAndMargins);

// On a machine without a printer: asks the user for the PDF file that a job of this title is to become, suggesting
// an unused name in their home directory. Nothing when they cancel.
[[nodiscard]] std::optional<platform::Path> AskPdfFile(QWidget* parent, std::string_view title);

// Prints a job for a person at the screen: without a dialog when $TICKVANE_PRINT_TO is set, to a PDF file that they
// name when the machine has no printer, else through the print dialog. A progress box with Cancel shows meanwhile,
// and a failure is shown in a box. Cancelled by the user, in either dialog or the box, gives PrintResult::Canceled.
[[nodiscard]] PrintOutcome PrintWithDialog(QWidget* parent, std::string_view title, PageSource& pages);

// Shows the job's pages on the program's printer in a print preview, from which the user may print them.
void PreviewWithDialog(QWidget* parent, std::string_view title, PageSource& pages);

}  // namespace tickvane::shared
