/*
 * Draws a historical chart in layers, reading the chart, settings and style without changing them.
 * Paint fills the background and sends the panes to PaintPane: title, date axis and scales first,
 * then, clipped to the plot, bars or indicator lines with drawings on top, and last the event
 * strip. OverlayPanesUp() decides which of two tickers is the shown one, and with it scale slots,
 * painting order and grid lines in several methods, so tests of it must change together. Free
 * functions build the title texts. PaintCursor runs apart and inverts pixels over a finished
 * chart.
 */
#include "chart/core/render/chart_renderer.h"

#include <QFontMetrics>
#include <algorithm>
#include <span>

#include <fmt/printf.h>

#include "chart/core/model/scale_fit.h"
#include "chart/core/model/scale_levels.h"
#include "chart/core/render/drawing_painter.h"
#include "chart/core/render/paint_context.h"
#include "chart/core/render/qt_geometry.h"
#include "marketdb/calendar/date_text.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;
namespace {

using platform::ColorItem;

// Indexed by month - 1, so October, month 10, gives the tenth letter, O.
constexpr std::string_view kMonthLetters = "JFMAMJJASOND";
// Starts with its own separator because PaintTitle appends it straight to the chart's name.
constexpr std::string_view kNoData = " - No data or invalid ticker name";
constexpr std::string_view kZoomText = "(ZOOM)";
constexpr int kQuarterMonths = 3;
// Odd, so that both sides of the marker are equal: 9 / 2 = 4 gives 96 to 104 about a cursor at
// 100.
constexpr int kMarkerWidth = 9;
constexpr int kMarkerHeight = 6;

std::string_view PeriodText(const PriceSeries& series) {
    return series.IsWeekly() ? "Weekly" : "Daily";
}

marketdb::Date DateOf(BusinessDay day) {
    return marketdb::j_to_dmy(marketdb::cfbday(day));
}

// Text in a colour that hardly differs from the background is lightened (or darkened) until it can be read.
QColor Legible(const QColor& color, const QColor& background) {
    // One number serves twice: a background of lightness below 96 counts as dark, and text must
    // differ from the background by at least 96.
    constexpr int kMinimumContrast = 96;
    constexpr int kLighter = 170;
    QColor shown = color;
    const bool darkBackground = background.lightness() < kMinimumContrast;
    // On black, a grey of 40 goes to 68 and then to 115, where the loop stops. The limit of four
    // tries ends it for a colour that does not get that far.
    for (int tries = 0; tries < 4 && std::abs(shown.lightness() - background.lightness()) < kMinimumContrast; ++tries)
        shown = darkBackground ? shown.lighter(kLighter) : shown.darker(kLighter);
    return shown;
}

// A head `size` pixels long and high, its point on the level at the plot's right edge.
void PaintLevelArrow(QPainter& painter, int right, int y, int size, const QColor& color) {
    // PaintRightScale passes a quarter of the font's height, which integer division brings to 0
    // for a font under 4 pixels high.
    if (size < 1) return;
    painter.save();
    painter.setPen(ThinPen(color));
    painter.setBrush(color);
    const int half = size / 2;
    painter.drawPolygon(QPolygon({QPoint(right, y), QPoint(right - size, y - half), QPoint(right - size, y + half)}));
    painter.restore();
}

// The bar with data before `day`; nothing at the first date.
std::optional<BusinessDay> BarBefore(const PriceSeries& series, BusinessDay day) {
    const auto step = series.Step(day, -1);
    return step ? series.NearestBar(*step, -1) : std::nullopt;
}

// A ticker on screen goes by its description; one imported without a description by its symbol, so that the title
// never leaves it unnamed.
const std::string& ScreenName(const TickerFacts& ticker) {
    return ticker.description.empty() ? ticker.symbol : ticker.description;
}

// A year or month label of the date axis, centred on its tick.
struct AxisLabel {
    int x;
    QString text;
    bool year;
};

// Years first, then months where they leave room: on a narrow weekly chart a label that would touch another is left
// out, and its tick stays.
void DrawAxisLabels(QPainter& painter, const QFontMetrics& metrics, int baseline, std::span<const AxisLabel> labels) {
    // Left and right ends of the labels already written. Years and months are mixed in it, not
    // sorted by x, so a new label is tested against the whole list.
    std::vector<std::pair<int, int>> taken;
    const int gap = metrics.horizontalAdvance(QLatin1Char(' ')) / 2;
    for (const bool years : {true, false}) {
        for (const AxisLabel& l : labels) {
            if (l.year != years) continue;
            const int left = l.x - metrics.horizontalAdvance(l.text) / 2;
            const int right = left + metrics.horizontalAdvance(l.text);
            // With a gap of 3 and a label from 100 to 120, one starting at 122 clashes and one
            // starting at 123 fits.
            const bool clash = std::ranges::any_of(
                taken, [&](const auto& span) { return left < span.second + gap && span.first < right + gap; });
            if (clash) continue;
            taken.emplace_back(left, right);
            painter.drawText(left, baseline, l.text);
        }
    }
}

}  // namespace

ChartRenderer::ChartRenderer(const HistoricalChart& chart, const ChartSettings& settings, const ChartStyle& style)
    : chart_(chart), settings_(settings), style_(style) {}

// Paper leads with the symbol and adds the description, while the screen titles pick one of the
// two through ScreenName.
std::string PrintedPriceTitle(const TickerFacts& shown, const TickerFacts* overlay, std::string_view period) {
    std::string title = shown.symbol;
    if (!shown.description.empty()) title += " - " + shown.description;
    if (overlay != nullptr) title += fmt::sprintf(" (Overlay: %s)", overlay->symbol);
    return title + fmt::sprintf(" (%s)", period);
}

// The main and overlay runs end in a space, since PaintTitle writes the runs back to back. Without
// an overlay those two stay empty, and writing them moves nothing.
TitleRuns ScreenPriceTitle(const TickerFacts& main, const TickerFacts* overlay, std::string_view period,
                           std::string_view zoom) {
    if (overlay == nullptr) return {.rest = fmt::sprintf("%s (%s) %s", ScreenName(main), period, zoom)};
    return {.main = fmt::sprintf("%s ", ScreenName(main)),
            .overlay = fmt::sprintf("(Overlay: %s) ", ScreenName(*overlay)),
            .rest = fmt::sprintf("(%s) %s", period, zoom)};
}

std::string ZoomedIndicatorTitle(const TickerFacts& shown, std::string_view period, std::string_view name,
                                 std::string_view zoom) {
    return fmt::sprintf("%s (%s) %s %s", ScreenName(shown), period, name, zoom);
}

// The chart's flags tell a point-and-figure pane by its indicator, not the pane's kind. Its
// columns do not stand on the bar grid, so it gets a date axis of its own and no cursor.
bool ChartRenderer::IsFigurePane(const Pane& pane) const {
    return chart_.Flags().IsPointAndFigure(pane.indicatorId);
}

// The font set here matters further down: PaintMarkAt measures with painter.font() but titles and
// scales with style_.font, so the two must stay the same.
void ChartRenderer::Paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(style_.font);
    const QColor background = style_.printing ? style_.Palette(15) : style_.Item(ColorItem::Background);
    painter.fillRect(ToQRect(chart_.Client()), background);
    // Each painting starts the record afresh; otherwise the places of the last one would stay
    // beside the new ones.
    if (placed_ != nullptr) placed_->clear();
    for (const Pane& pane : chart_.Panes()) {
        // While zoomed, a pane that is not the zoomed one is painted only if it lies over the
        // price and its plot still has width.
        if (chart_.ZoomMode() && !pane.zoomed && !(pane.kind == PaneKind::OverPrice && pane.rects.plot.Width() > 0))
            continue;
        if (pane.rects.plot.IsEmpty()) continue;
        PaintPane(painter, pane);
    }
    painter.restore();
}

// The scales draw the grid lines, so they come before the plot's contents and lie under them. A
// pane over the price adds only contents: title, axis, scales and strip belong to panes of kind
// Own.
void ChartRenderer::PaintPane(QPainter& painter, const Pane& pane) const {
    if (pane.kind == PaneKind::Own) PaintTitle(painter, pane);
    // Comes after the title, which is where a chart without data says so.
    if (!chart_.HasData()) return;
    if (pane.kind == PaneKind::Own) {
        if (pane.IsPrice() || pane.zoomed || style_.printing || IsFigurePane(pane)) PaintDateAxis(painter, pane);
        PaintRightScale(painter, pane);
        if (pane.IsPrice() && chart_.SeparateScales()) PaintLeftScale(painter, pane);
    }
    painter.save();
    const Rect& plot = pane.rects.plot;
    // One pixel more each way keeps what is drawn on plot.right and plot.bottom: a plot 100 wide
    // from x 10 shows columns 10 to 110. The restore below must lift this clip before the event
    // strip, which has a rectangle of its own.
    painter.setClipRect(plot.left, plot.top, plot.Width() + 1, plot.Height() + 1);
    if (pane.IsPrice())
        PaintPrices(painter, pane);
    else
        PaintIndicator(painter, pane);
    PaintPaneDrawings(painter, pane);
    painter.restore();
    if (pane.kind == PaneKind::Own && !pane.rects.eventStrip.IsEmpty())
        PaintEventStrip(painter, chart_.Drawings(!chart_.OverlayPanesUp()), chart_.Grid(pane), pane.rects.eventStrip,
                        style_.Item(ColorItem::ScalesText));
}

// The argument of `paint` names a ticker, true for the main one and false for the overlay;
// drawings, bar keys, scale and recording all follow from it.
void ChartRenderer::PaintPaneDrawings(QPainter& painter, const Pane& pane) const {
    const ChartIndicators* indicators = chart_.ShownIndicators();
    const ChartIndicator* indicator = indicators && !pane.IsPrice() ? indicators->At(pane.indicatorId) : nullptr;
    // Without its indicator the pane has no number to match drawings against.
    if (!pane.IsPrice() && indicator == nullptr) return;
    const auto paint = [&](bool mainTicker) {
        const bool up = chart_.OverlayPanesUp();
        const PriceSeries* series = mainTicker ? &chart_.Main() : chart_.Overlay();
        if (series == nullptr) return;
        const BarGrid grid = chart_.Grid(pane);
        // `mainTicker != up` is true just for the shown ticker, which so gets Scale(true) and the
        // other Scale(false). Places are recorded for the shown ticker alone, because a recorded
        // index does not say which ticker's list it counts in.
        PaintDrawings(painter, {.drawings = chart_.Drawings(mainTicker),
                                .bars = chart_.BarKeys(mainTicker),
                                .grid = grid,
                                .pane = pane,
                                .scale = pane.Scale(mainTicker != up),
                                .indicatorNumber = indicator ? indicator->Number() : IndNumber(drawings::kPricePane),
                                .log = chart_.LogScale() && (pane.IsPrice() || pane.kind == PaneKind::OverPrice),
                                .current = chart_.CurrentBar(),
                                .color = style_.Item(ColorItem::Trendlines),
                                .placed = mainTicker == !up ? placed_ : nullptr});
    };
    // Each ticker's drawings on its own scale: the overlay's on the price pane, only the shown ticker's elsewhere.
    if (pane.IsPrice() && chart_.Overlay()) paint(chart_.OverlayPanesUp());
    // The shown ticker comes last, so that its drawings lie over the other's.
    paint(!chart_.OverlayPanesUp());
}

void ChartRenderer::PaintTitle(QPainter& painter, const Pane& pane) const {
    const Rect& title = pane.rects.title;
    const QFontMetrics metrics(style_.font);
    QPoint at(title.left + 1, title.top + 1 + metrics.ascent());
    const QColor text = style_.Item(ColorItem::ScalesText);
    const QColor background = style_.Item(ColorItem::Background);
    // Moves `at` on by the width of the part, so the next part starts where this one ended and the
    // order of calls is the order on the line.
    const auto write = [&](const std::string& part, const QColor& color) {
        painter.setPen(color);
        painter.drawText(at, ToQString(part));
        at.rx() += metrics.horizontalAdvance(ToQString(part));
    };
    if (!chart_.HasData()) {
        write(chart_.Name() + std::string(kNoData), text);
        return;
    }
    const PriceSeries& shown = chart_.Shown();
    const std::string zoom = chart_.ZoomMode() ? std::string(kZoomText) : std::string();
    const std::string period(PeriodText(chart_.Main()));
    if (!pane.IsPrice()) {
        const ChartIndicators* indicators = chart_.ShownIndicators();
        const ChartIndicator* indicator = indicators ? indicators->At(pane.indicatorId) : nullptr;
        const std::string name = indicator ? std::string(indicator->Name()) : std::string();
        // Only a zoomed indicator names its ticker and period, since a price pane that is not
        // zoomed itself is left out of the painting then.
        write(chart_.ZoomMode() ? ZoomedIndicatorTitle(shown.Facts(), period, name, zoom) : name, text);
        return;
    }
    const PriceSeries* overlay = chart_.Overlay();
    if (style_.printing) {
        write(PrintedPriceTitle(shown.Facts(), overlay ? &overlay->Facts() : nullptr, period), text);
        return;
    }
    const TitleRuns runs = ScreenPriceTitle(chart_.Main().Facts(), overlay ? &overlay->Facts() : nullptr, period, zoom);
    write(runs.main, style_.Item(ColorItem::HiLoBars));
    // The overlay's colour can be close to the background. Only its title is shifted to be
    // readable; its bars keep the chosen colour.
    write(runs.overlay, Legible(style_.Palette(chart_.OverlayLook(settings_.overlay).hiLoColor), background));
    write(runs.rest, text);
}

void ChartRenderer::PaintPrices(QPainter& painter, const Pane& pane) const {
    const BarGrid grid = chart_.Grid(pane);
    const bool up = chart_.OverlayPanesUp();
    const QColor closes = style_.Item(ColorItem::Closes);
    const BarColors mainColors{style_.Item(ColorItem::HiLoBars), closes, style_.Item(ColorItem::Opens),
                               style_.Item(ColorItem::Background), closes};
    const OverlaySettings& o = chart_.OverlayLook(settings_.overlay);
    // The overlay's settings supply the first three colours; the last two are the same for both
    // tickers.
    const BarColors overlayColors{style_.Palette(o.hiLoColor), style_.Palette(o.closeColor),
                                  style_.Palette(o.openColor), style_.Item(ColorItem::Background), closes};
    const auto paint = [&](const PriceSeries& series, bool isOverlay) {
        // While the overlay's panes are up its numbers are in the main slot.
        const ValueScale& scale = pane.Scale(isOverlay == up);
        const BarColors& colors = isOverlay ? overlayColors : mainColors;
        PaintBars(painter, {.series = series,
                            .bars = grid.Visible(),
                            .scale = scale,
                            .plot = pane.rects.plot,
                            .step = chart_.Step(),
                            .log = chart_.LogScale() || (isOverlay && chart_.SeparateScales() && chart_.LogScale()),
                            .style = settings_.style,
                            .opens = settings_.opens,
                            .overlay = isOverlay,
                            .colors = colors});
    };
    const PriceSeries* overlay = chart_.Overlay();
    if (overlay == nullptr) {
        paint(chart_.Main(), false);
    } else if (chart_.SeparateScales() && up) {
        // Separate scales with the overlay's panes up is the one case in which the overlay is
        // painted last, over the main bars.
        paint(chart_.Main(), false);
        paint(*overlay, true);
    } else {
        // In every other case the main ticker goes on top, even with the overlay's panes up when
        // both share a scale.
        paint(*overlay, true);
        paint(chart_.Main(), false);
    }
}

void ChartRenderer::PaintIndicator(QPainter& painter, const Pane& pane) const {
    const ChartIndicators* indicators = chart_.ShownIndicators();
    const ChartIndicator* indicator = indicators ? indicators->At(pane.indicatorId) : nullptr;
    if (indicator == nullptr) return;
    const auto colors = indicator->Colors();
    // Palette clamps its index, so a colour number out of range still gives a colour.
    std::array<QColor, 3> lines{style_.Palette(colors[0]), style_.Palette(colors[1]), style_.Palette(colors[2])};
    if (style_.printing && style_.monochrome) {
        // The third colour is only the level line of two lines with a level.
        lines = {style_.Item(ColorItem::Indicator1), style_.Item(ColorItem::Indicator2),
                 style_.Item(ColorItem::Indicator3)};
    }
    // Columns are placed without the bar grid, so this branch ends before one is asked for. If
    // Columns yields nothing, the plot stays empty.
    if (indicator->Class() == PlotClass::PointAndFigure) {
        if (const auto columns = indicator->Columns(chart_.CurrentBar()))
            PaintFigureColumns(painter, {*columns, pane.main, pane.rects.plot, {lines[0], lines[1]}});
        return;
    }
    const BarGrid grid = chart_.Grid(pane);
    PaintIndicatorLines(painter, {.indicator = *indicator,
                                  .bars = grid.Visible(),
                                  .scale = pane.main,
                                  .plot = pane.rects.plot,
                                  .step = chart_.Step(),
                                  .logOverPrice = pane.kind == PaneKind::OverPrice && chart_.LogScale(),
                                  .colors = lines});
}

// Takes the place of the bar axis for a point-and-figure pane. Without columns nothing is drawn,
// not even the line along the strip.
void ChartRenderer::PaintFigureDates(QPainter& painter, const Pane& pane) const {
    const ChartIndicators* indicators = chart_.ShownIndicators();
    const ChartIndicator* indicator = indicators ? indicators->At(pane.indicatorId) : nullptr;
    const auto columns = indicator ? indicator->Columns(chart_.CurrentBar()) : std::nullopt;
    if (!columns) return;
    painter.setPen(ThinPen(style_.Item(ColorItem::ScalesText)));
    const Rect& strip = pane.rects.bottomStrip;
    painter.drawLine(strip.left, strip.top + 1, strip.right, strip.top + 1);
    PaintFigureAxis(painter, {*columns, pane.main, pane.rects.plot, {}}, strip);
}

void ChartRenderer::PaintDateAxis(QPainter& painter, const Pane& pane) const {
    // Tested ahead of the pane's type, so the setting hides both kinds of date axis.
    if (!settings_.hScale) return;
    if (IsFigurePane(pane)) {
        PaintFigureDates(painter, pane);
        return;
    }
    const Rect& strip = pane.rects.bottomStrip;
    const QFontMetrics metrics(style_.font);
    const int tickBottom = strip.top + 1 + metrics.height() / 2;
    const int labelBaseline = strip.top + metrics.height() / 2 + metrics.ascent();
    painter.setPen(ThinPen(style_.Item(ColorItem::ScalesText)));
    painter.drawLine(strip.left, strip.top + 1, strip.right, strip.top + 1);
    const BarGrid grid = chart_.Grid(pane);
    // Visible bars run from right to left: bars[i + 1] is the older neighbour of bars[i].
    const auto& bars = grid.Visible();
    const PriceSeries& shown = chart_.Main();  // whose bars the grid stands on
    const int step = chart_.Step();
    // With bars at most 3 pixels apart a quarter of 13 weeks is only 39 pixels wide, too little
    // for a letter each month.
    const bool sparse = shown.IsWeekly() && settings_.style == PriceStyle::CloseOnly && step < 4;
    std::vector<AxisLabel> labels;
    // Ticks are drawn at once but texts only collected, since a text may be left out while its
    // tick stays. The length tells the two kinds apart: a year has two digits, a month one letter.
    const auto label = [&](int x, const QString& text) {
        painter.drawLine(x, strip.top + 1, x, tickBottom);
        labels.push_back({x, text, text.size() > 1});
    };
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const PlacedBar& right = bars[i];
        // The leftmost bar is compared with the bar before it, off the plot, so that it too can open a month.
        const auto leftDay = i + 1 < bars.size() ? std::optional(bars[i + 1].day) : BarBefore(shown, right.day);
        // Only the last bar of the list can end here, when the series has none before it and no
        // change of month can be told.
        if (!leftDay) break;
        const int x = right.x;
        // A weekday lower than the left bar's, as Monday after Friday, means a new week. Its tick
        // stands one step left of the week's first bar.
        if (!shown.IsWeekly() && marketdb::bdaywk(*leftDay) > marketdb::bdaywk(right.day))
            painter.drawLine(x - step, strip.top + 1, x - step, strip.top + 1 + metrics.height() / 2);
        const marketdb::Date l = DateOf(*leftDay);
        const marketdb::Date r = DateOf(right.day);
        if (l.year != r.year) {
            // Zero-padded, so 2005 reads 05 and still counts as a year by its length. A bar that
            // opens both a year and a month gets the year only.
            label(x, ToQString(fmt::sprintf("%2.2d", r.year % 100)));
        } else if (l.month != r.month) {
            // Keeps months 1, 4, 7 and 10, as 4 % 3 = 1, and drops 5, as 5 % 3 = 2. Here the tick
            // is left out together with the letter.
            if (sparse && r.month % kQuarterMonths != 1) continue;
            label(x, QString(QLatin1Char(kMonthLetters[static_cast<std::size_t>(r.month - 1)])));
        }
    }
    DrawAxisLabels(painter, metrics, labelBaseline, labels);
}

void ChartRenderer::PaintRightScale(QPainter& painter, const Pane& pane) const {
    const bool separate = chart_.SeparateScales();
    const bool up = chart_.OverlayPanesUp();
    // With the overlay's panes up these grid lines give way to those of PaintLeftScale, so that
    // two sets never cross the plot at once.
    const bool grids = settings_.grids && !(chart_.Overlay() && up);
    const bool labels = WritesRightLabels(chart_, pane);
    // The point-and-figure pane keeps the grid colour: its scale is its own, not one ticker's among two.
    const bool tickerColour = separate && !IsFigurePane(pane);
    const QColor color = tickerColour ? style_.Item(ColorItem::HiLoBars) : style_.Item(ColorItem::Grids);
    const QColor text = tickerColour ? color : style_.Item(ColorItem::ScalesText);
    const QFontMetrics metrics(style_.font);
    const LevelRequest request = RightScaleRequest(chart_, pane, metrics.height());
    const Rect& plot = pane.rects.plot;
    const int labelX = pane.rects.rightScale.left + metrics.horizontalAdvance(QLatin1Char('0'));
    for (const ScaleLevel& level : ScaleLevels(request)) {
        // PaintPane sets its clip only after the scales, so this test alone keeps levels beyond
        // the plot out of the areas around it. A level right on either edge is kept.
        if (level.y < plot.top || level.y > plot.bottom) continue;
        if (grids) {
            painter.setPen(ThinPen(color));
            painter.drawLine(plot.left, level.y, plot.right, level.y);
        }
        // Beside two scales an arrow head points each level at the scale it belongs to.
        if (separate) PaintLevelArrow(painter, plot.right, level.y, metrics.height() / 4, color);
        // Turning vScale off removes the texts only; grid lines and arrow heads stay.
        if (labels && !level.label.empty() && settings_.vScale) {
            painter.setPen(text);
            // The baseline lies half the ascent below the level, which centres the digits on it.
            painter.drawText(labelX, level.y + metrics.ascent() / 2, ToQString(level.label));
        }
    }
}

void ChartRenderer::PaintLeftScale(QPainter& painter, const Pane& pane) const {
    const PriceSeries* overlay = chart_.Overlay();
    if (overlay == nullptr || pane.rects.leftScale.IsEmpty()) return;
    const QFontMetrics metrics(style_.font);
    const QColor color =
        style_.printing ? style_.Palette(0) : style_.Palette(chart_.OverlayLook(settings_.overlay).hiLoColor);
    const bool up = chart_.OverlayPanesUp();
    const LevelRequest request = LeftScaleRequest(chart_, pane, metrics.height());
    const Rect& plot = pane.rects.plot;
    const int right = pane.rects.leftScale.right - metrics.horizontalAdvance(QLatin1Char('0'));
    for (const ScaleLevel& level : ScaleLevels(request)) {
        if (level.y < plot.top || level.y > plot.bottom) continue;
        // The reverse of the test in PaintRightScale: lines are drawn here only while the
        // overlay's panes are up.
        if (settings_.grids && up) {
            painter.setPen(ThinPen(color));
            painter.drawLine(plot.left, level.y, plot.right, level.y);
        }
        if (!level.label.empty()) {
            // On screen the text may be shifted away from the background, while the grid line
            // above keeps the plain colour.
            painter.setPen(style_.printing ? color : Legible(color, style_.Item(ColorItem::Background)));
            const QString label = ToQString(level.label);
            // Right-aligned, so labels of any width end at the same x: with `right` at 50, one 30
            // pixels wide starts at 20.
            painter.drawText(right - metrics.horizontalAdvance(label), level.y + metrics.ascent() / 2, label);
        }
    }
}

// Erasing works only while the cursor, the panes and the settings are as they were when it was
// drawn, so the erasing call must come before the cursor moves. After a repaint of the chart the
// next call draws instead.
void ChartRenderer::PaintCursor(QPainter& painter) const {
    const auto x = chart_.CursorX();
    if (!x || *x < 0) return;
    painter.save();
    // XOR with white inverts each colour channel: 0x20 becomes 0xDF, and a second pass brings back
    // 0x20.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(ThinPen(Qt::white));
    if (settings_.lineCursor) {
        for (const Pane& pane : chart_.Panes()) {
            // Panes over the price are passed by: a second XOR line on the same pixels would wipe
            // out the first.
            if (pane.kind != PaneKind::Own || IsFigurePane(pane) || pane.rects.plot.IsEmpty()) continue;
            if (chart_.ZoomMode() && !pane.zoomed) continue;
            painter.drawLine(*x, pane.rects.plot.top, *x, pane.rects.plot.bottom);
        }
    } else if (const Pane* pane = chart_.CursorPane(); pane != nullptr && !IsFigurePane(*pane)) {
        // Starts just below the axis line, which PaintDateAxis draws at top + 1.
        const int top = pane->rects.bottomStrip.top + 2;
        const QPolygon marker({QPoint(*x, top), QPoint(*x - kMarkerWidth / 2, top + kMarkerHeight),
                               QPoint(*x + kMarkerWidth / 2, top + kMarkerHeight)});
        painter.setBrush(Qt::white);
        painter.drawPolygon(marker);
    }
    painter.restore();
}

}  // namespace tickvane::chart
