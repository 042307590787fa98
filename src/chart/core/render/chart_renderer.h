#pragma once

#include <QPainter>

#include "chart/core/model/chart_settings.h"
#include "chart/core/model/drawing_placement.h"
#include "chart/core/model/historical_chart.h"
#include "chart/core/render/chart_style.h"

// Paints a laid-out historical chart whose scales are fitted (FitScales) onto any painter: the screen's cached image,
// the clipboard's bitmap or a printer page. The cursor is painted apart, over the chart, so that moving it repaints
// nothing else.
namespace tickvane::chart {

class ChartRenderer {
public:
    // All three must outlive the renderer.
    ChartRenderer(const HistoricalChart& chart, const ChartSettings& settings, const ChartStyle& style);

    void Paint(QPainter& painter) const;
    // Paint then also notes where the shown ticker's drawings went; `placed` must outlive the renderer.
    void RecordDrawings(std::vector<PlacedDrawing>& placed) { placed_ = &placed; }
    // The line cursor over every pane of its own but the point-and-figure pane, or the marker under the first pane;
    // painted with XOR, so a second call erases it.
    void PaintCursor(QPainter& painter) const;

private:
    void PaintPane(QPainter& painter, const Pane& pane) const;
    void PaintTitle(QPainter& painter, const Pane& pane) const;
    void PaintPrices(QPainter& painter, const Pane& pane) const;
    void PaintIndicator(QPainter& painter, const Pane& pane) const;
    void PaintPaneDrawings(QPainter& painter, const Pane& pane) const;
    void PaintDateAxis(QPainter& painter, const Pane& pane) const;
    void PaintFigureDates(QPainter& painter, const Pane& pane) const;
    void PaintRightScale(QPainter& painter, const Pane& pane) const;
    void PaintLeftScale(QPainter& painter, const Pane& pane) const;
    [[nodiscard]] bool IsFigurePane(const Pane& pane) const;

    const HistoricalChart& chart_;
    const ChartSettings& settings_;
    const ChartStyle& style_;
    std::vector<PlacedDrawing>* placed_ = nullptr;
};

// The price pane's title on paper, as "AAA - Alcoa Inc (Overlay: BBB) (Daily)"; a ticker without a description
// reads "AAA (Daily)". `overlay` is null without an overlay.
[[nodiscard]] std::string PrintedPriceTitle(const TickerFacts& shown, const TickerFacts* overlay,
                                            std::string_view period);

// The price pane's title on screen, in the runs it is written in: with an overlay "Oracle Corp " in the HiLo Bars
// colour, "(Overlay: Sun Corp) " in the overlay's colour and "(Daily) (ZOOM)" in the text colour; without one only
// the last run, "Oracle Corp (Daily) ". Titles name tickers by their descriptions, so a ticker without one leaves
// its place empty.
struct TitleRuns {
    std::string main;
    std::string overlay;
    std::string rest;
};
[[nodiscard]] TitleRuns ScreenPriceTitle(const TickerFacts& main, const TickerFacts* overlay, std::string_view period,
                                         std::string_view zoom);
// A zoomed indicator pane's title: "Oracle Corp (Daily) MACD (ZOOM)".
[[nodiscard]] std::string ZoomedIndicatorTitle(const TickerFacts& shown, std::string_view period, std::string_view name,
                                               std::string_view zoom);

// The y of a price in a pane's plot on a scale, linear or log.
[[nodiscard]] int PriceY(const ValueScale& scale, const Rect& plot, double price, bool log);

}  // namespace tickvane::chart
