#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "chart/app/print/chart_print_runner.h"
#include "chart/core/model/chart_document.h"
#include "chart/core/model/chart_settings.h"
#include "chart/core/render/chart_style.h"
#include "chart/core/render/print/chart_pages.h"

// The print commands of the chart program: Print (with its dialog), Print Preview, Quick Print (the saved choices,
// no dialog), and the loops that print every open chart or every ticker of the print list. A ticker of the list
// that no window shows is opened for the job alone, without a window, and closed after it.
namespace tickvane::chart {

// A chart that lays out its own printed pages, as a realtime chart does: it prints its own panes whatever the
// indicator source says.
class SelfPrintingChart {
public:
    virtual ~SelfPrintingChart() = default;

    [[nodiscard]] virtual std::string PrintTitle() const = 0;
    [[nodiscard]] virtual bool HasPrintData() const = 0;
    [[nodiscard]] virtual int PrintedPages() const = 0;
    // The pages of one job; the chart stays as it is while they live.
    [[nodiscard]] virtual std::unique_ptr<shared::PageSource> PrintPages(bool monochrome) = 0;
};

// What printing asks of the main window.
class ChartPrintHost {
public:
    virtual ~ChartPrintHost() = default;

    // The open charts, from the top window down; the active one; the one of a symbol (null for none).
    [[nodiscard]] virtual std::vector<ChartDocument*> OpenCharts() = 0;
    [[nodiscard]] virtual ChartDocument* ActiveChart() = 0;
    [[nodiscard]] virtual ChartDocument* FindOpenChart(std::string_view symbol) = 0;
    // The charts that print themselves: the active one when it does (null otherwise), and every open one, which the
    // loop over all charts prints after those with a document.
    [[nodiscard]] virtual SelfPrintingChart* ActiveSelfPrinting() { return nullptr; }
    [[nodiscard]] virtual std::vector<SelfPrintingChart*> OpenSelfPrinting() { return {}; }
    // An open chart's period was switched for a job and back; its window shows it anew.
    virtual void ChartChanged(ChartDocument& document) = 0;
    // The indicators that new charts show, in the ticker's order.
    [[nodiscard]] virtual std::vector<IndId> NewChartIndicators(const ChartDocument& document) = 0;
    // The indicator library's print selection, chosen in its dialog, when the program has that dialog.
    [[nodiscard]] virtual bool CanChooseLibrary() const = 0;
    virtual void ChooseLibraryPrinting() = 0;
    [[nodiscard]] virtual std::vector<std::string> ListNames() = 0;
    // The drawing toolbox keeps out of the way of a print job, and comes back afterwards if it was shown.
    virtual void HideToolbox() = 0;
    virtual void ShowToolbox() = 0;
};

class ChartPrinting {
public:
    // All three must outlive this object.
    ChartPrinting(QWidget& window, ChartSettings& settings, const ChartStyle& style, ChartPrintHost& host);

    // Without a printer the print commands say so once and print nothing.
    void Print();
    void PrintPreview();
    void QuickPrint();
    void PrintAllCharts();
    void PrintList();

    // The pages of a chart as the settings print it on `target`, null for a PDF file. A printer of two colours
    // prints the black-and-white set, whatever the colour setting says.
    [[nodiscard]] std::unique_ptr<ChartPages> PagesOf(ChartDocument& document, const QPrinter* target) const;

private:
    // False, after telling the user, when there is no printer to print on.
    [[nodiscard]] bool HasDestination();
    void PrintChosen(ChartDocument* active, SelfPrintingChart* self, shared::PageSpan range);
    bool PrintDocument(ChartDocument& document, shared::PageSpan range, bool loop);
    bool PrintSelf(SelfPrintingChart& chart, shared::PageSpan range, bool loop);
    // Prints an open chart in the list's period, or opens the ticker for the job alone. False when it cannot open.
    bool PrintTicker(const std::string& symbol);

    QWidget& window_;
    ChartSettings& settings_;
    const ChartStyle& style_;
    ChartPrintHost& host_;
    ChartPrintRunner runner_;
    int toolboxAway_ = 0;  // the jobs and loops under way that keep the toolbox hidden
};

// The rating that a printed page's header gives for a day: the main ticker's, also while the overlay's panes are
// shown. `document` must outlive the result.
[[nodiscard]] RatingOnDay HeaderRatingOf(ChartDocument& document);

// The library's print selection as ids, in its print order.
[[nodiscard]] std::vector<IndId> PrintSelection(const indicators::IndicatorLibrary& library);

}  // namespace tickvane::chart
