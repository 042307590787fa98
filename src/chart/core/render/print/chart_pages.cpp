/*
 * Prints a private copy of a chart page by page in units of 300 dots per inch. The constructor
 * settles fonts, panes and the page plan once; PaintPage then lays the copy out for the page asked
 * for, fits the scales, and paints chart and header. That order matters, since scales and header
 * dates depend on the pane rectangles of the current page.
 */
#include "chart/core/render/print/chart_pages.h"

#include <cmath>

#include "chart/core/model/scale_fit.h"
#include "chart/core/render/chart_renderer.h"
#include "chart/core/render/print/paper_style.h"

namespace tickvane::chart {
namespace {

constexpr double kPointsPerInch = 72.0;

ChartSettings PageSettings(ChartSettings settings) {
    settings.spacing = kPrintSpacing;
    settings.font = kPrintFontPoints;
    return settings;
}

}  // namespace

ChartPages::ChartPages(const HistoricalChart& chart, const ChartSettings& settings, const ChartStyle& screen,
                       ChartPrintOptions options, RatingOnDay rating)
    : chart_(chart),
      settings_(PageSettings(settings)),
      style_(PaperStyle(screen, options.monochrome)),
      rating_(std::move(rating)) {
    // In layout units and not points, so the device's own resolution does not enter: 10 * 300 / 72
    // gives 42 pixels.
    style_.font.setPixelSize(static_cast<int>(std::lround(kPrintFontPoints * kPrintDotsPerInch / kPointsPerInch)));
    if (options.panes) {
        // Zoom must end before planning, or PlanPages would put the chosen panes on a single
        // zoomed page.
        if (chart_.ZoomMode()) (void)chart_.ToggleZoom(0, 0);
        chart_.Panes() = std::move(*options.panes);
    }
    // Slots are matched to panes by position, so the pane list must not change after this.
    plan_ = PlanPages(chart_.Panes(), chart_.ZoomMode());
}

bool ChartPages::PaintPage(QPainter& painter, const QRectF& page, int index) {
    const int number = index + 1;
    const double dpi = painter.device() ? painter.device()->logicalDpiX() : kPrintDotsPerInch;
    // On a 600 dpi device the scale is 2, and a page 5100 pixels wide is laid out as 2550.
    const double scale = dpi / kPrintDotsPerInch;
    painter.scale(scale, scale);
    const Rect printable{0, 0, static_cast<int>(page.width() / scale), static_cast<int>(page.height() / scale)};
    painter.setFont(style_.font);
    const TextMetrics text = MeasureText(style_.font);
    const Rect area = PanesArea(printable, kPrintDotsPerInch, text.height);
    chart_.Layout(area, text, settings_, true);
    LayoutPage(chart_.Panes(), plan_, number, area, text, chart_.Flags());
    FitScales(chart_);
    painter.fillRect(0, 0, printable.Width(), printable.Height(), Qt::white);
    ChartRenderer(chart_, settings_, style_).Paint(painter);
    const std::optional<HeaderRating> rating = rating_ ? rating_(chart_.CurrentBar()) : std::nullopt;
    PaintHeader(painter, HeaderText(HeaderFactsOf(chart_, number, rating)),
                HeaderArea(printable, kPrintDotsPerInch, text.height), Qt::black);
    // True while pages remain: of two pages, index 0 returns true and index 1 false.
    return number < plan_.pages;
}

std::vector<Pane> PrintSelectionPanes(const ChartIndicators& indicators, std::span<const IndId> ids) {
    // Starts with a default pane, so an empty selection still yields one.
    std::vector<Pane> panes{Pane{}};
    for (const IndId id : ids) {
        const ChartIndicator* indicator = indicators.At(id);
        if (indicator == nullptr || indicator->Placement() == IndicatorPlacement::None) continue;
        const bool over = indicator->Placement() == IndicatorPlacement::PricePane;
        panes.push_back({.indicatorId = id, .kind = over ? PaneKind::OverPrice : PaneKind::Own});
    }
    return panes;
}

}  // namespace tickvane::chart
