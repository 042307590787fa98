#include "shared/shell/print_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "shared/controls/modeless_dlg_util.h"
#include "shared/printing/page_setup_store.h"
#include "shared/printing/print_destination.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/page_setup_dialog.h"

namespace tickvane::shared {
namespace {

PrintOutcome RunWithBox(QWidget* parent, std::string_view title,
                        const std::function<PrintOutcome(platform::Progress&)>& job) {
    ModelessDlgUtil box;
    box.Create(parent);
    box.SetTitle("Printing");
    box.SetLine1(title);
    PrintOutcome outcome = job(box);
    box.Destroy();
    if (outcome.result == PrintResult::Failed) {
        QMessageBox::warning(parent, ToQString(title), shared::ToQString(outcome.error));
    }
    return outcome;
}

platform::Path SettingsFile() {
    return ProgramSettingsFile(shared::ToStdString(QApplication::applicationName()));
}

// The printer must go before the application object does.
std::unique_ptr<QPrinter>& PrinterSlot() {
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

}  // namespace

QPrinter& ProgramPrinter() {
    std::unique_ptr<QPrinter>& printer = PrinterSlot();
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (const auto stored = LoadPageSetup(SettingsFile())) printer->setPageLayout(*stored);
        qAddPostRoutine([] { PrinterSlot().reset(); });
    }
    return *printer;
}

void ClearPrinterMargins() {
    QPrinter& printer = ProgramPrinter();
    const QPageLayout layout = printer.pageLayout();
    (void)printer.setPageMargins(layout.minimumMargins(), layout.units());
}

void ShowPageSetup(QWidget* parent, PageSetupScope scope) {
    PageSetup setup(ProgramPrinter().pageLayout());
    PageSetupDialog dialog(setup, UsersMarginUnit(), parent, scope);
    if (dialog.exec() != QDialog::Accepted) return;
    ProgramPrinter().setPageLayout(setup.Layout());
    if (scope == PageSetupScope::PaperOnly) ClearPrinterMargins();
    if (!SavePageSetup(SettingsFile(), ProgramPrinter().pageLayout())) {
        QMessageBox::warning(parent, QApplication::applicationDisplayName(),
                             QStringLiteral("The page setup could not be stored for the next start."));
    }
}

std::optional<platform::Path> AskPdfFile(QWidget* parent, std::string_view title) {
    const QString suggested = QDir::home().filePath(
        shared::ToQString(UnusedPdfName(shared::ToStdString(QDir::homePath()), title).filename().string()));
    const QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("No printer is set up: save as PDF"),
                                                      suggested, QStringLiteral("PDF files (*.pdf)"));
    if (file.isEmpty()) return std::nullopt;
    return platform::Path(shared::ToStdString(file));
}

PrintOutcome PrintWithDialog(QWidget* parent, std::string_view title, PageSource& pages) {
    PrintJob job{std::string(title)};
    // Where no print dialog shows, the page setup decides the paper.
    job.SetPageLayout(ProgramPrinter().pageLayout());
    const bool hasPrinter = HasRealPrinter();
    if (const auto pdf = AutomaticPdfDestination(title, platform::RunMode::Interactive, hasPrinter)) {
        return RunWithBox(parent, title,
                          [&](platform::Progress& progress) { return job.RunToPdf(*pdf, pages, progress); });
    }
    if (!hasPrinter) {
        const auto file = AskPdfFile(parent, title);
        if (!file) return {.result = PrintResult::Canceled};
        return RunWithBox(parent, title,
                          [&](platform::Progress& progress) { return job.RunToPdf(*file, pages, progress); });
    }
    QPrinter& printer = ProgramPrinter();
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print %1").arg(ToQString(title)));
    if (dialog.exec() != QDialog::Accepted) return {.result = PrintResult::Canceled};
    return RunWithBox(parent, title, [&](platform::Progress& progress) { return job.Run(printer, pages, progress); });
}

void PreviewWithDialog(QWidget* parent, std::string_view title, PageSource& pages) {
    QPrintPreviewDialog preview(&ProgramPrinter(), parent);
    // A page that can be read at once: most of the program's window.
    if (parent != nullptr) preview.resize(parent->window()->size() * 4 / 5);
    PrintJob job{std::string(title)};
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&job, &pages](QPrinter* printer) { (void)job.PaintPreview(*printer, pages); });
    preview.exec();
}

}  // namespace tickvane::shared
