/*
 * Builds and paints the header of a printed page in three steps: HeaderFactsOf gathers dates,
 * close and rating from the chart, HeaderText words them, and PaintHeader draws the lines. The
 * chart must already be laid out for the page, because the first date is read from the pane
 * rectangles.
 */
#include "chart/core/render/print/page_header.h"

#include <fmt/printf.h>

#include "chart/core/render/paint_context.h"
#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/price_text.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;
namespace {

constexpr std::size_t kMaxCloseText = 16;

// The zoomed pane, else the first pane of its own that has room on this page.
const Pane* FirstPane(const HistoricalChart& chart) {
    const std::vector<Pane>& panes = chart.Panes();
    // If no pane carries the zoomed mark, the search goes on below.
    if (chart.ZoomMode())
        for (const Pane& pane : panes)
            if (pane.zoomed) return &pane;
    // LayoutPage empties the rectangles of panes on other pages, so a plot with width is one on
    // this page.
    for (const Pane& pane : panes)
        if (pane.kind == PaneKind::Own && pane.rects.plot.Width() > 0) return &pane;
    return nullptr;
}

// The oldest column that fits into the plot, as the figure pane shows them from the right.
std::optional<BusinessDay> FirstFigureDate(const HistoricalChart& chart, const Pane& pane) {
    const ChartIndicators* indicators = chart.ShownIndicators();
    const ChartIndicator* indicator = indicators ? indicators->At(pane.indicatorId) : nullptr;
    // Without a result the caller reads the date off the bar grid instead.
    if (indicator == nullptr || indicator->Number() != kPointAndFigureNumber) return std::nullopt;
    const auto columns = indicator->Columns(chart.CurrentBar());
    if (!columns || columns->columns.empty()) return std::nullopt;
    const int box = FigureBoxPixels(*columns, pane.main, pane.rects.plot);
    // Columns are stored newest first. A plot 600 wide with 7 pixel boxes shows 85: of 200 columns
    // the 85th is the oldest shown, of 40 the last one. At least one column is counted, so the
    // index below stays valid.
    const auto shown = static_cast<std::size_t>(std::max(pane.rects.plot.Width() / std::max(box, 1), 1));
    return columns->columns[std::min(shown, columns->columns.size()) - 1].start;
}

}  // namespace

HeaderLines HeaderText(const HeaderFacts& facts) {
    HeaderLines lines;
    lines.dates = fmt::sprintf("QOR Charts - %s to %s - %s", marketdb::bdate2str(facts.from),
                               marketdb::bdate2str(facts.to), facts.weekly ? "Weekly" : "Daily");
    lines.page = fmt::sprintf("page %d", facts.page);
    // A ticker without a description starts the line with what follows it.
    const std::string name = facts.description.empty() ? std::string() : facts.description + " - ";
    // With a rating of 5 and 2 the line reads "Name - ER 5-2 - Closing Price 12.34", without one
    // "Name - Closing Price 12.34".
    lines.ticker = facts.rating ? fmt::sprintf("%sER %d-%d - Closing Price %s", name, facts.rating->up,
                                               facts.rating->down, facts.close)
                                : fmt::sprintf("%sClosing Price %s", name, facts.close);
    return lines;
}

HeaderFacts HeaderFactsOf(const HistoricalChart& chart, int page, std::optional<HeaderRating> rating) {
    const PriceSeries& main = chart.Main();
    HeaderFacts facts{.to = chart.CurrentBar(),
                      .weekly = main.IsWeekly(),
                      .description = main.Facts().description,
                      .rating = main.Facts().rated ? rating : std::nullopt,
                      .page = page};
    // With no data or no pane to read from, both dates stay the current bar's.
    facts.from = facts.to;
    if (const Pane* first = FirstPane(chart); first != nullptr && chart.HasData()) {
        const auto figure = FirstFigureDate(chart, *first);
        facts.from = figure ? *figure : chart.Grid(*first).BarAt(first->rects.plot.left);
    }
    // Without a bar on that day, or with a gap there, the close stays empty. An unknown storage
    // code is written with two decimals.
    if (const PriceBar* bar = main.Find(facts.to); bar != nullptr && !bar->gap) {
        const auto format = marketdb::ToPriceFormat(static_cast<char>(main.Facts().storage));
        facts.close = dbl2str(bar->close, format.value_or(marketdb::PriceFormat::TwoDecimals), kMaxCloseText);
    }
    return facts;
}

void PaintHeader(QPainter& painter, const HeaderLines& lines, Rect area, const QColor& color) {
    painter.save();
    painter.setPen(color);
    // Taken from the painter's current font, so the caller sets the font first.
    const int height = painter.fontMetrics().height();
    const QRect line1(area.left, area.top, area.Width(), height);
    painter.drawText(line1, Qt::AlignLeft | Qt::AlignTop, ToQString(lines.dates));
    painter.drawText(line1, Qt::AlignRight | Qt::AlignTop, ToQString(lines.page));
    painter.drawText(line1.translated(0, height), Qt::AlignLeft | Qt::AlignTop, ToQString(lines.ticker));
    painter.restore();
}

}  // namespace tickvane::chart
