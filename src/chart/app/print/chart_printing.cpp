/*
 * Runs the chart program's printing: the dialog, the preview, quick print, and the loops over all
 * open charts or the symbols of a list. Print and QuickPrint lead to PrintChosen, which picks the
 * source; every job then ends in PrintDocument or PrintSelf, which build the pages and hand them
 * to the shared runner. The runner carries state from job to job: the PDF file to use, the stop
 * request and the status box. A loop therefore clears the stop before its first job and ends the
 * loop after its last.
 */
#include "chart/app/print/chart_printing.h"

#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "chart/app/print/list_print_walk.h"
#include "chart/app/print/print_dialog.h"
#include "chart/app/print/print_settings.h"
#include "platform/home.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/print_dialogs.h"

namespace tickvane::chart {
namespace {

constexpr std::string_view kSettingsFileName = "plotwise.ini";
constexpr std::string_view kNoPrinterPdf = "No printer is set up: a PDF file";

ChartPeriod ListPeriod(const ChartSettings& settings) {
    return settings.printListDaily ? ChartPeriod::Daily : ChartPeriod::Weekly;
}

// The text the dialog shows for the destination. The file name asked for here only serves to find
// the folder of automatic PDF files.
std::string PrinterText() {
    const std::string file = AutomaticPrintFile("chart");
    if (!file.empty()) return "PDF files in " + platform::Path(file).parent_path().string();
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    return printer.isNull() ? std::string(kNoPrinterPdf) : shared::ToStdString(printer.printerName());
}

// Keeps the drawing toolbox hidden while it lives; a loop and the jobs within it hide it once.
class ToolboxAway {
public:
    // The depth belongs to the caller and is shared by nested objects. A loop takes it from 0 to 1
    // and hides the toolbox, each job goes to 2 and back to 1, and the loop's end brings it to 0
    // and shows it again.
    ToolboxAway(ChartPrintHost& host, int& depth) : host_(host), depth_(depth) {
        if (depth_++ == 0) host_.HideToolbox();
    }
    ~ToolboxAway() {
        if (--depth_ == 0) host_.ShowToolbox();
    }
    ToolboxAway(const ToolboxAway&) = delete;
    ToolboxAway& operator=(const ToolboxAway&) = delete;

private:
    ChartPrintHost& host_;
    int& depth_;
};

}  // namespace

// Walks the library's printing selection until kNoIndicator and keeps the library's order. An
// indicator must be both selectable and selected to be printed.
std::vector<IndId> PrintSelection(const indicators::IndicatorLibrary& library) {
    using indicators::Selection;
    std::vector<IndId> ids;
    for (IndId id = library.GetFirstIndID(Selection::Printing); id != indicators::kNoIndicator;
         id = library.GetNextIndID(Selection::Printing, id))
        if (library.isSelectable(id) && library.isSelected(id, Selection::Printing)) ids.push_back(id);
    return ids;
}

ChartPrinting::ChartPrinting(QWidget& window, ChartSettings& settings, const ChartStyle& style, ChartPrintHost& host)
    : window_(window), settings_(settings), style_(style), host_(host), runner_(window) {}

// Without a target, only the colour setting decides; a target set to grey scale forces monochrome
// even when colour printing is on. Panes are filled in only for the library source and a chart
// that has main indicators. The pages are built on the document's chart, so use them while the
// document lives.
std::unique_ptr<ChartPages> ChartPrinting::PagesOf(ChartDocument& document, const QPrinter* target) const {
    const bool twoColours = target != nullptr && target->colorMode() == QPrinter::GrayScale;
    ChartPrintOptions options{.monochrome = twoColours || !settings_.colorPrint};
    const HistoricalChart& chart = document.Chart();
    if (IndicatorSourceOf(settings_) == IndicatorSource::Library && chart.MainIndicators() != nullptr)
        options.panes = PrintSelectionPanes(*chart.MainIndicators(), PrintSelection(document.Library()));
    return std::make_unique<ChartPages>(chart, settings_, style_, std::move(options), HeaderRatingOf(document));
}

RatingOnDay HeaderRatingOf(ChartDocument& document) {
    // The document's own library rates the main ticker; the overlay's has a library of its own.
    const indicators::IndicatorLibrary& library = document.Library();
    // The function keeps a reference to the library, so it must not be called after the document
    // is gone.
    return [&library](BusinessDay day) -> std::optional<HeaderRating> {
        const indicators::ExpertRating rating = library.Expert_Rating(day);
        return HeaderRating{rating.up, rating.down};
    };
}

bool ChartPrinting::HasDestination() {
    if (runner_.HasDestination()) return true;
    QMessageBox::warning(&window_, window_.windowTitle(), shared::ToQString(kPrinterNotInstalled));
    return false;
}

// Counts the pages, runs the dialog, settles the destination and then prints. Leaving the dialog
// or the PDF file question without an answer ends it before any job.
void ChartPrinting::Print() {
    ChartDocument* active = host_.ActiveChart();
    SelfPrintingChart* self = active == nullptr ? host_.ActiveSelfPrinting() : nullptr;
    CQORPrintDlg::Pages pages;
    if (active != nullptr && active->HasData()) {
        // PagesOf takes the indicator source from the settings, so the setting is switched to 0
        // and then 1 to count the pages of both, and put back before the dialog reads it.
        const bool library = settings_.indPrintSource == 1;
        settings_.indPrintSource = 0;
        pages.chart = PagesOf(*active, nullptr)->PageCount();
        settings_.indPrintSource = 1;
        pages.library = PagesOf(*active, nullptr)->PageCount();
        settings_.indPrintSource = library ? 1 : 0;
    } else if (self != nullptr && self->HasPrintData()) {
        // Such a chart prints its own panes from either source.
        pages.chart = pages.library = self->PrintedPages();
    }
    // Lives until the dialog has closed, because the saveSettings callback writes through it.
    platform::IniFile file(platform::InHome(kSettingsFileName));
    const bool listOnly = active == nullptr && self == nullptr;
    CQORPrintDlg dialog(
        &window_, settings_, listOnly, pages,
        {.printer = PrinterText(),
         .lists = host_.ListNames(),
         .chooseLibrary = host_.CanChooseLibrary() ? std::function<void()>([this] { host_.ChooseLibraryPrinting(); })
                                                   : std::function<void()>(),
         .saveSettings = [&] { return SavePrintSettings(settings_, file); },
         .setup = [this] { shared::ShowPageSetup(&window_); }});
    if (dialog.exec() != QDialog::Accepted) return;
    shared::ProgramPrinter().setCopyCount(dialog.Copies());
    // Without a printer the dialog's jobs become PDF files that the user names, as in the other programs.
    if (!runner_.HasDestination()) {
        // The suggested PDF name comes from the active chart of either kind, else from the list,
        // else it is "chart".
        const std::string title = active != nullptr ? active->Title()
                                  : self != nullptr ? self->PrintTitle()
                                                    : settings_.printList;
        auto pdf = shared::AskPdfFile(&window_, title.empty() ? std::string("chart") : title);
        if (!pdf) return;
        // Must come before the printing calls: their HasDestination check passes without a printer
        // only because the runner now has this file.
        runner_.PrintToPdf(std::move(pdf));
    }
    if (listOnly)
        PrintList();
    else
        PrintChosen(active, self, dialog.Range());
    // Dropped after the last job, so that the next print looks for a destination afresh.
    runner_.PrintToPdf(std::nullopt);
}

// At most one of the two charts is given, as callers look for a self-printing one only when there
// is no active document. A chart without data prints nothing and raises no message.
void ChartPrinting::PrintChosen(ChartDocument* active, SelfPrintingChart* self, shared::PageSpan range) {
    switch (PrintSourceOf(settings_)) {
        case PrintSource::ActiveChart:
            if (active != nullptr && active->HasData())
                (void)PrintDocument(*active, range, false);
            else if (self != nullptr && self->HasPrintData())
                (void)PrintSelf(*self, range, false);
            return;
        case PrintSource::AllCharts:
            PrintAllCharts();
            return;
        case PrintSource::List:
            PrintList();
            return;
    }
}

// Builds the pages once and paints them again each time the preview asks. No printer is passed for
// the colours, so the preview follows the colour setting alone.
void ChartPrinting::PrintPreview() {
    ChartDocument* active = host_.ActiveChart();
    SelfPrintingChart* self = active == nullptr ? host_.ActiveSelfPrinting() : nullptr;
    std::unique_ptr<shared::PageSource> pages;
    std::string title;
    if (active != nullptr && active->HasData()) {
        pages = PagesOf(*active, nullptr);
        title = active->Title();
    } else if (self != nullptr && self->HasPrintData()) {
        pages = self->PrintPages(!settings_.colorPrint);
        title = self->PrintTitle();
    } else {
        return;
    }
    // A printer object of its own, with the program's page layout copied in, keeps changes made in
    // the preview away from the program's printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(shared::ProgramPrinter().pageLayout());
    QPrintPreviewDialog preview(&printer, &window_);
    preview.setWindowTitle(shared::ToQString(title));
    // The handler refers to local variables; that holds because exec returns only when the preview
    // has closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &window_, [&](QPrinter* target) {
        shared::PrintJob job(title);
        (void)job.PaintPreview(*target, *pages);
    });
    preview.exec();
}

// Prints without the dialog, so the stored settings are read into the shared ones first; the
// source they name decides what is printed.
void ChartPrinting::QuickPrint() {
    const platform::IniFile file(platform::InHome(kSettingsFileName));
    ReadPrintSettings(file, settings_);
    if (!HasDestination()) return;
    ChartDocument* active = host_.ActiveChart();
    PrintChosen(active, active == nullptr ? host_.ActiveSelfPrinting() : nullptr, {});
}

bool ChartPrinting::PrintDocument(ChartDocument& document, shared::PageSpan range, bool loop) {
    // Works out ahead of the runner whether the job will reach the program's printer, because the
    // pages need its colour mode when they are built. A job bound for a PDF file ignores that
    // mode.
    const bool toPrinter = AutomaticPrintFile(document.Title()).empty() && shared::HasRealPrinter();
    const std::unique_ptr<ChartPages> pages = PagesOf(document, toPrinter ? &shared::ProgramPrinter() : nullptr);
    const ToolboxAway away(host_, toolboxAway_);
    const shared::PrintOutcome outcome = runner_.Run(document.Title(), *pages, range, nullptr, loop);
    // A job that was cancelled or failed gives false; the runner has already shown any failure.
    return outcome.result == shared::PrintResult::Printed;
}

// Follows PrintDocument, but the chart makes its own pages and is told only whether to leave out
// colour.
bool ChartPrinting::PrintSelf(SelfPrintingChart& chart, shared::PageSpan range, bool loop) {
    const std::string title = chart.PrintTitle();
    const bool toPrinter = AutomaticPrintFile(title).empty() && shared::HasRealPrinter();
    const bool twoColours = toPrinter && shared::ProgramPrinter().colorMode() == QPrinter::GrayScale;
    const std::unique_ptr<shared::PageSource> pages = chart.PrintPages(twoColours || !settings_.colorPrint);
    const ToolboxAway away(host_, toolboxAway_);
    const shared::PrintOutcome outcome = runner_.Run(title, *pages, range, nullptr, loop);
    return outcome.result == shared::PrintResult::Printed;
}

// Document charts go first, then the self-printing ones. A stop asked for in the first loop also
// ends the second, since the request stays set until the next ClearStop.
void ChartPrinting::PrintAllCharts() {
    if (!HasDestination()) return;
    runner_.ClearStop();
    // Held across both loops, so the toolbox does not come back between two jobs.
    const ToolboxAway away(host_, toolboxAway_);
    for (ChartDocument* document : host_.OpenCharts()) {
        if (runner_.StopRequested()) break;
        if (document->HasData()) (void)PrintDocument(*document, {}, true);
    }
    for (SelfPrintingChart* chart : host_.OpenSelfPrinting()) {
        if (runner_.StopRequested()) break;
        if (chart->HasPrintData()) (void)PrintSelf(*chart, {}, true);
    }
    runner_.EndLoop();
}

void ChartPrinting::PrintList() {
    if (!HasDestination()) return;
    runner_.ClearStop();
    const std::string name = settings_.printList.substr(0, kMaxListName);
    if (name.empty()) return;
    std::vector<std::string> symbols;
    {
        // The symbols are copied out and the list object is gone before the first job, so it is
        // not held while the jobs run.
        marketdb::UserList list(name, platform::OpenMode::Read, platform::GetProjectPath());
        symbols = ListPrintSymbols(list);
    }
    const ToolboxAway away(host_, toolboxAway_);
    // The result of each ticker is ignored: one that cannot be loaded or printed is passed over
    // and the loop goes on until the user stops it.
    for (const std::string& symbol : symbols) {
        if (runner_.StopRequested()) break;
        (void)PrintTicker(symbol);
    }
    runner_.EndLoop();
}

// Prints a symbol in the list's period, from its open chart if there is one, else from a document
// made only for this job.
bool ChartPrinting::PrintTicker(const std::string& symbol) {
    const ChartPeriod period = ListPeriod(settings_);
    if (ChartDocument* open = host_.FindOpenChart(symbol)) {
        const ChartPeriod shown = open->Period();
        // True only when the period really changed. With a list set to weekly, an open daily chart
        // is switched, printed and set back to daily; one already weekly is left alone, and one
        // that refuses the switch prints in the period it has.
        const bool switched = shown != period && open->SetPeriod(period);
        const bool printed = open->HasData() && PrintDocument(*open, {}, true);
        if (switched) (void)open->SetPeriod(shown);
        // Told even when nothing was printed, as the period may have changed twice by now.
        host_.ChartChanged(*open);
        return printed;
    }
    // The check comes before loading, so a symbol that does not pass as a file name is never
    // looked up.
    if (!platform::IsSafeFileName(symbol)) return false;
    ChartDocument hidden(symbol);
    if (!hidden.LoadTicker(symbol, period) || !hidden.HasData()) return false;
    // The panes are added after loading, when the document has its data. The document is local:
    // the job finishes inside PrintDocument, before it is destroyed.
    hidden.Chart().AddIndicatorPanes(host_.NewChartIndicators(hidden));
    return PrintDocument(hidden, {}, true);
}

}  // namespace tickvane::chart
