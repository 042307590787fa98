/*
 * Answers printing's questions from the main frame's chart windows. A chart counts through the
 * document of its historical commands or through a cast to a self-printing chart, so other kinds
 * drop out of the lists or come back as null. The toolbox is fetched through its callback at each
 * use, and one flag carries over from hiding it to showing it.
 */
#include "chart/app/frame_print_host.h"

#include "chart/app/main_frame.h"
#include "marketdb/lists/user_list.h"

namespace tickvane::chart {

namespace {

// The document that printing works on: a historical chart's.
ChartDocument* DocumentOf(ChartWindow* chart) {
    HistoricalCommands* historical = HistoricalOf(chart);
    return historical != nullptr ? &historical->Document() : nullptr;
}

}  // namespace

std::vector<ChartDocument*> FramePrintHost::OpenCharts() {
    std::vector<ChartDocument*> documents;
    for (ChartWindow* chart : frame_.Charts())
        if (ChartDocument* document = DocumentOf(chart)) documents.push_back(document);
    return documents;
}

ChartDocument* FramePrintHost::ActiveChart() {
    return DocumentOf(frame_.ActiveChart());
}

ChartDocument* FramePrintHost::FindOpenChart(std::string_view symbol) {
    return DocumentOf(frame_.FindChart(std::string(symbol)));
}

SelfPrintingChart* FramePrintHost::ActiveSelfPrinting() {
    return dynamic_cast<SelfPrintingChart*>(frame_.ActiveChart());
}

std::vector<SelfPrintingChart*> FramePrintHost::OpenSelfPrinting() {
    std::vector<SelfPrintingChart*> charts;
    for (ChartWindow* chart : frame_.Charts())
        if (auto* self = dynamic_cast<SelfPrintingChart*>(chart)) charts.push_back(self);
    return charts;
}

void FramePrintHost::ChartChanged(ChartDocument& document) {
    for (ChartWindow* chart : frame_.Charts())
        if (DocumentOf(chart) == &document) chart->View().Redraw();
}

std::vector<IndId> FramePrintHost::NewChartIndicators(const ChartDocument& document) {
    std::vector<IndId> ids;
    // The result follows the chart's own order, not that of the settings: a chart order of A, B, C
    // with C and A in the settings gives A, C. Without main indicators it is empty.
    if (const ChartIndicators* indicators = document.Chart().MainIndicators()) {
        for (const IndId id : indicators->ChartOrder())
            if (std::ranges::count(program_.Settings().indicators, id)) ids.push_back(id);
    }
    return ids;
}

void FramePrintHost::ChooseLibraryPrinting() {
    if (chooseLibrary_) chooseLibrary_();
}

std::vector<std::string> FramePrintHost::ListNames() {
    return marketdb::AllListNames();
}

void FramePrintHost::HideToolbox() {
    QWidget* toolbox = toolbox_ ? toolbox_() : nullptr;
    // Records whether this call hid anything, so a toolbox that was already hidden stays so. Pair
    // each call with ShowToolbox: a second hide in a row finds the toolbox invisible and clears
    // the flag.
    toolboxHidden_ = toolbox != nullptr && toolbox->isVisible();
    if (toolboxHidden_) toolbox->hide();
}

void FramePrintHost::ShowToolbox() {
    // Asks for the toolbox again instead of keeping a pointer, since it may have been closed in
    // between.
    QWidget* toolbox = toolbox_ && toolboxHidden_ ? toolbox_() : nullptr;
    if (toolbox != nullptr) toolbox->show();
    toolboxHidden_ = false;
}

}  // namespace tickvane::chart
