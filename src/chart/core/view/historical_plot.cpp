/*
 * Paints a historical chart into a cached image and turns window, keyboard, mouse and tool
 * requests into changes of the document's chart model. Commands change the model and then go
 * through Changed, AfterMove or Redraw, which tell the host and ask Qt for a repaint. paintEvent
 * rebuilds the image when stale_ is set or laidOut_ is clear, then draws the cursor and the
 * current tool's lines over it. Mouse and key events go to the host's tool first and reach the
 * chart's own handling when the tool leaves them. Hit tests and coordinate conversions read the
 * pane rectangles of the last layout.
 */
#include "chart/core/view/historical_plot.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>

#include "chart/core/model/chart_requests.h"
#include "chart/core/model/drawing_edit.h"
#include "chart/core/model/scale_fit.h"
#include "chart/core/model/value_scale.h"
#include "chart/core/render/chart_renderer.h"
#include "marketdb/calendar/date_text.h"

namespace tickvane::chart {
namespace {

// Tools know two buttons. Another one, such as the middle button, gives nothing, and the press and
// release handlers then pass the tool by.
std::optional<ToolButton> ToolButtonOf(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return ToolButton::Left;
    if (button == Qt::RightButton) return ToolButton::Right;
    return std::nullopt;
}

}  // namespace

HistoricalPlot::HistoricalPlot(ChartDocument& document, ChartHost& host, QWidget* parent)
    : QWidget(parent), document_(document), host_(host) {
    // Focus by Tab and by click, so that the arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Tools follow the mouse without a button: the readout, the tools' cursors, the selection's handles.
    setMouseTracking(true);
    // The cached image covers the whole widget, so Qt need not fill the background before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 90);
}

std::string HistoricalPlot::Symbol() const {
    const marketdb::Ticker* ticker = document_.ShownTicker();
    return ticker ? ticker->GetSymbol() : std::string();
}

// Changed runs whatever the load returned, so that slider, title and image follow what the
// document holds now. The status text is cleared before a message can come up.
bool HistoricalPlot::ShowTicker(std::string_view symbol, ChartPeriod period) {
    host_.ShowStatus(std::string("Loading ticker ") + std::string(symbol));
    const bool loaded = document_.LoadTicker(symbol, period);
    host_.ShowStatus({});
    Changed();
    if (const auto notice = document_.TakeUnreadableDrawingsNotice()) host_.ShowMessage(*notice);
    return loaded;
}

bool HistoricalPlot::Reload(ChartPeriod period) {
    const bool loaded = document_.Reload(period);
    Changed();
    if (const auto notice = document_.TakeUnreadableDrawingsNotice()) host_.ShowMessage(*notice);
    return loaded;
}

// The answer comes from the move alone: Moved::Nothing gives false, and AfterMove then leaves host
// and image as they are.
bool HistoricalPlot::GoToDate(BusinessDay day) {
    const Moved moved = document_.Chart().GoToDate(day);
    AfterMove(moved);
    return moved != Moved::Nothing;
}

// Reports Scrolled without comparing positions, so the image is painted anew even when the last
// bar already stood at the right edge.
void HistoricalPlot::ShowLastBar() {
    HistoricalChart& chart = document_.Chart();
    if (!chart.HasData()) return;
    chart.SetCurrentBar(chart.Shown().LastDate());
    AfterMove(Moved::Scrolled);
}

void HistoricalPlot::StepCursor(int direction) {
    AfterMove(document_.Chart().MoveCursor(direction));
}

// The thresholds are read from the host at each call, so changed settings count from the next scan
// on.
void HistoricalPlot::ScanRatings(int direction) {
    const ChartSettings& settings = host_.Settings();
    AfterMove(document_.ScanRatings(direction, settings.erScanUp, settings.erScanDown));
}

std::vector<IndId> HistoricalPlot::ShownIndicators() const {
    return document_.Chart().ShownIndicatorIds();
}

// The panes go before Redraw, so that the layout at the next paint shares the height among the
// remaining ones.
void HistoricalPlot::RefreshLayout() {
    document_.Chart().RemoveUnchartedPanes();
    Redraw();
}

// Only marks layout and image as outdated; the work waits for the next paint, so several calls in
// a row cost one rebuild. Until then the pane rectangles are still the old ones. The tool hears of
// the change first.
void HistoricalPlot::Redraw() {
    if (ChartTool* tool = host_.CurrentTool()) tool->SurfaceChanged(*this);
    laidOut_ = false;
    stale_ = true;
    update();
}

// The common end of cursor moves and scrolls. A plain cursor move keeps the cached image, because
// paintEvent draws the cursor over it; Scrolled brings other bars into view and makes the image
// stale. The layout stays valid in both cases.
void HistoricalPlot::AfterMove(Moved moved) {
    if (moved == Moved::Nothing) return;
    const HistoricalChart& chart = document_.Chart();
    host_.SetSlider(chart.Slider(), chart.CursorBar());
    host_.TitleChanged(document_.Title());
    host_.CursorMoved();
    if (moved == Moved::Scrolled) stale_ = true;
    update();
}

// Also follows changes of the overlay and of the panes. Without data there is no bar range to give
// the slider, so it keeps its last one, while title and cursor are still reported so that the host
// can show the empty chart.
void HistoricalPlot::Changed() {
    const HistoricalChart& chart = document_.Chart();
    if (chart.HasData()) host_.SetSlider(chart.Slider(), chart.CursorBar());
    host_.TitleChanged(document_.Title());
    host_.CursorMoved();
    Redraw();
}

void HistoricalPlot::AddDefaultPanes(std::span<const IndId> ids) {
    document_.Chart().AddIndicatorPanes(ids);
    Changed();
}

// A pane of another kind with the same id is passed over. The pointer refers to an element of the
// chart's pane list, so callers use it within their own call and do not keep it.
const Pane* HistoricalPlot::FindPane(IndId id) const {
    for (const Pane& pane : document_.Chart().Panes())
        if (pane.indicatorId == id && pane.kind == PaneKind::Own) return &pane;
    return nullptr;
}

std::optional<IndId> HistoricalPlot::PaneAt(QPoint point) const {
    const Pane* pane = document_.Chart().PaneAt(point.x(), point.y());
    return pane ? std::optional(pane->indicatorId) : std::nullopt;
}

// An id without a pane of its own gives kNoDate, which ReadoutAt tests for before it formats
// anything.
BusinessDay HistoricalPlot::DayAt(IndId pane, int x) const {
    const Pane* found = FindPane(pane);
    return found ? document_.Chart().Grid(*found).BarAt(x) : marketdb::kNoDate;
}

// The logarithmic scale applies to the price pane alone. YOf makes the same choice and must go on
// doing so, or a drawing would be painted away from the point where the mouse set it.
double HistoricalPlot::ValueAt(IndId pane, int y) const {
    const Pane* found = FindPane(pane);
    if (found == nullptr) return 0;
    return ValueAtY(found->main, found->rects.plot, y, found->IsPrice() && document_.Chart().LogScale());
}

std::optional<int> HistoricalPlot::XOf(IndId pane, BusinessDay day) const {
    const Pane* found = FindPane(pane);
    return found ? document_.Chart().Grid(*found).X(day) : std::nullopt;
}

int HistoricalPlot::YOf(IndId pane, double value) const {
    const Pane* found = FindPane(pane);
    if (found == nullptr) return 0;
    return PriceY(found->main, found->rects.plot, value, found->IsPrice() && document_.Chart().LogScale());
}

bool HistoricalPlot::StoreDrawings() {
    drawings::TickerAttributes* set = document_.ShownAttributes();
    if (set == nullptr) return false;
    // Asked before SetChanged and Write, so that a file that could not be read is left untouched.
    if (const auto refusal = document_.UnreadableDrawingsRefusal()) {
        // The file is never written over; what was just drawn goes again.
        document_.DiscardUnstoredDrawings();
        if (ChartTool* tool = host_.CurrentTool()) tool->SurfaceChanged(*this);
        stale_ = true;
        update();
        host_.ShowMessage(*refusal);
        return false;
    }
    // Tools change drawings in place through pointers, so the set is told here that it has
    // something to write.
    set->SetChanged();
    const drawings::WriteResult result = set->Write();
    // A Write takes in what other holders stored and deleted, so what a tool held may now stand elsewhere.
    if (ChartTool* tool = host_.CurrentTool()) tool->SurfaceChanged(*this);
    // Done after a failed write too, so that the chart shows the set as Write left it.
    document_.RefreshDrawings();
    stale_ = true;
    update();
    // Unchanged counts as success: the file already holds what the chart shows.
    if (result == drawings::WriteResult::Written || result == drawings::WriteResult::Unchanged) return true;
    host_.ShowMessage("The drawings of " + set->Symbol() + " could not be saved: " + set->FilePath().string());
    return false;
}

bool HistoricalPlot::TakesDrawings(IndId pane) const {
    return FindPane(pane) != nullptr && !document_.Chart().Flags().IsPointAndFigure(pane);
}

DrawingAnchor HistoricalPlot::AnchorAt(IndId pane, BusinessDay day) const {
    return AnchorOf(document_.Chart(), pane, day);
}

// Starts from the plot, one pixel wider to the right and below, and cuts off the empty space
// before the data. With a plot that begins at x 0 and a first bar at x 140, the limit begins at
// 140. When the grid has no x for the first date, the plot's own edge stays.
Rect HistoricalPlot::DrawingLimit(IndId pane) const {
    const Pane* found = FindPane(pane);
    if (found == nullptr) return {};
    Rect limit = found->rects.plot;
    limit.right += 1;
    limit.bottom += 1;
    // Nothing is drawn left of the first bar with data.
    const HistoricalChart& chart = document_.Chart();
    if (chart.HasData() && chart.Grid(*found).BarAt(limit.left) < chart.Shown().FirstDate()) {
        if (const auto first = chart.Grid(*found).X(chart.Shown().FirstDate())) limit.left = *first;
    }
    return limit;
}

Rect HistoricalPlot::ReadoutRect(IndId pane) const {
    const Pane* found = FindPane(pane);
    return found ? found->rects.readout : Rect{};
}

// Outside the bars both texts are empty. ReadoutValue is told whether the value is a price and
// whether it belongs to an indicator placed in its own pane, since the way the number is written
// depends on these.
std::pair<std::string, std::string> HistoricalPlot::ReadoutAt(IndId pane, QPoint point) const {
    const HistoricalChart& chart = document_.Chart();
    const BusinessDay day = DayAt(pane, point.x());
    if (day == marketdb::kNoDate) return {};
    const ChartIndicators* indicators = chart.ShownIndicators();
    // The price pane has no indicator of its own, and At is asked only when the chart has
    // indicators.
    const ChartIndicator* indicator = pane == kPricePaneId || !indicators ? nullptr : indicators->At(pane);
    const bool whole = indicator != nullptr && indicator->Placement() == IndicatorPlacement::OwnPane;
    return {marketdb::bdate2str(day),
            ReadoutValue(ValueAt(pane, point.y()), pane == kPricePaneId, whole, chart.Shown().Facts().storage)};
}

SurfaceLook HistoricalPlot::Look() const {
    const ChartStyle& style = host_.Style();
    return {style.Item(platform::ColorItem::Background), style.Item(platform::ColorItem::ScalesText), style.font};
}

void HistoricalPlot::SettleEdited(drawings::Attribute& drawing) const {
    SettleEditedDrawing(drawing, document_.Chart(), document_.ShownDaily());
}

// The pane is found from the line itself. When PaneOf names none, or FindPane does not find it,
// the line is left untouched and the answer is false.
bool HistoricalPlot::ExtendTrendLine(drawings::Attribute& line) const {
    const HistoricalChart& chart = document_.Chart();
    const auto pane = PaneOf(chart, line);
    const Pane* found = pane ? FindPane(*pane) : nullptr;
    return found != nullptr && ExtendToNewestBar(line, chart, *found);
}

// Text sizes come from the host's present font, so a font change has to go through Redraw, which
// clears laidOut_; marking the image stale alone would keep the old strip widths.
void HistoricalPlot::Relayout() {
    const ChartStyle& style = host_.Style();
    document_.Chart().Layout({0, 0, width(), height()}, MeasureText(style.font), host_.Settings());
    laidOut_ = true;
}

// Brings layout, image size, scales and painting up to date in this order, since each step needs
// the one before it.
void HistoricalPlot::Rebuild() {
    if (!laidOut_) Relayout();
    const qreal ratio = devicePixelRatioF();
    // The image has device pixels: a widget of 401 by 300 at ratio 1.5 gets 602 by 450.
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (cache_.size() != pixels) cache_ = QImage(pixels, QImage::Format_RGB32);
    // A new QImage starts at ratio 1. With the ratio set, the painter works in widget coordinates,
    // the same that layout and mouse use.
    cache_.setDevicePixelRatio(ratio);
    // Fitted at each rebuild, because a scroll brings other bars into view without a new layout.
    FitScales(document_.Chart());
    QPainter painter(&cache_);
    ChartRenderer renderer(document_.Chart(), host_.Settings(), host_.Style());
    // Must come before Paint, which then notes where each drawing lands; PlacedDrawings hands that
    // list to the tools.
    renderer.RecordDrawings(placed_);
    renderer.Paint(painter);
    stale_ = false;
}

void HistoricalPlot::paintEvent(QPaintEvent*) {
    if (stale_ || !laidOut_) Rebuild();
    QPainter painter(this);
    painter.drawImage(0, 0, cache_);
    if (document_.HasData()) ChartRenderer(document_.Chart(), host_.Settings(), host_.Style()).PaintCursor(painter);
    if (ChartTool* tool = host_.CurrentTool()) tool->PaintOver(*this, painter);
}

// Qt sends ShortcutOverride before it matches a key against the window's shortcuts. A tool that
// claims it gets the key as an ordinary press, so typing does not set off commands.
bool HistoricalPlot::event(QEvent* event) {
    // Tab moves through the control panel's lists, not through the window's focus chain.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // Passed on by hand, because QWidget::event tries Tab as a change of focus before it calls
        // keyPressEvent.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    // The host is asked only then: other events come also while the window that hosts the view goes.
    if (event->type() == QEvent::ShortcutOverride && ToolTakesShortcut(host_.CurrentTool(), *event)) return true;
    return QWidget::event(event);
}

void HistoricalPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (ChartTool* tool = host_.CurrentTool()) tool->SurfaceChanged(*this);
    // Laid out at once and not at the next paint, because CursorX below must answer for the new
    // width.
    Relayout();
    stale_ = true;
    HistoricalChart& chart = document_.Chart();
    // A cursor that the new width hides becomes the right edge's bar.
    if (chart.HasData() && !chart.CursorX()) chart.SetCursorBar(chart.CurrentBar());
}

void HistoricalPlot::keyPressEvent(QKeyEvent* event) {
    if (ChartTool* tool = host_.CurrentTool(); tool != nullptr && tool->KeyPressed(*this, event->key(), event->text()))
        return;
    switch (event->key()) {
        case Qt::Key_Left:
            StepCursor(-1);
            return;
        case Qt::Key_Right:
            StepCursor(+1);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

// The tool comes first, and a press that it takes opens no news. Clicks on the scales are not
// handled here but on release.
void HistoricalPlot::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const auto button = ToolButtonOf(event->button());
    if (ChartTool* tool = host_.CurrentTool(); tool != nullptr && button && tool->MousePressed(*this, point, *button))
        return;
    if (event->button() == Qt::LeftButton) OpenNewsAt(point);
    QWidget::mousePressEvent(event);
}

void HistoricalPlot::mouseMoveEvent(QMouseEvent* event) {
    if (ChartTool* tool = host_.CurrentTool(); tool != nullptr && tool->MouseMoved(*this, event->position().toPoint()))
        return;
    QWidget::mouseMoveEvent(event);
}

void HistoricalPlot::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = ToolButtonOf(event->button());
    if (ChartTool* tool = host_.CurrentTool();
        tool != nullptr && button && tool->MouseReleased(*this, event->position().toPoint(), *button))
        return;
    if (button && ClickOnScales(event->position().toPoint(), *button == ToolButton::Right)) return;
    QWidget::mouseReleaseEvent(event);
}

// Tells more broadly than ScaleZoneAt: both price scales count, with or without an overlay. A
// strip takes its left edge and not its right one, so one from 700 to 760 holds x 700 but not 760,
// and it has no lower bound.
bool HistoricalPlot::OnScales(QPoint point) const {
    const HistoricalChart& chart = document_.Chart();
    const Pane* pane = chart.CursorPane();
    if (pane != nullptr && chart.Flags().hScale && pane->rects.bottomStrip.Contains(point.x(), point.y())) return true;
    const Pane* price = FindPane(kPricePaneId);
    if (price == nullptr || point.y() < price->rects.plot.top) return false;
    const auto within = [&](const Rect& strip) {
        return !strip.IsEmpty() && point.x() >= strip.left && point.x() < strip.right;
    };
    return within(price->rects.rightScale) || within(price->rects.leftScale);
}

bool HistoricalPlot::ClickOnScales(QPoint point, bool right) {
    HistoricalChart& chart = document_.Chart();
    const Pane* pane = chart.CursorPane();
    if (!chart.HasData() || pane == nullptr) return false;
    if (chart.Flags().hScale && pane->rects.bottomStrip.Contains(point.x(), point.y())) {
        const BusinessDay day = chart.Grid(*pane).BarAt(point.x());
        // Left of the first bar with data a click is not taken, so the cursor cannot leave the
        // data.
        if (day == marketdb::kNoDate || day < chart.Shown().FirstDate()) return false;
        // A right click sets the right edge here and the cursor below, so both land on the same
        // bar.
        if (right) chart.SetCurrentBar(day);
        // The cursor is already there: the click counts as taken, but nothing is painted or
        // reported.
        if (!right && day == chart.CursorBar()) return true;
        chart.SetCursorBar(day);
        AfterMove(right ? Moved::Scrolled : Moved::Cursor);
        return true;
    }
    const ScaleZone zone = ScaleZoneAt(point);
    if (right || (zone != ScaleZone::SwitchLeft && zone != ScaleZone::SwitchRight)) return false;
    SwitchShownPanes();
    return true;
}

// The date strip is tested before the scales, so the corner where both meet counts as date strip.
// Without an overlay there is nothing to switch and the price scales give None. Otherwise just one
// scale answers at a time: the right one while the overlay's panes are up, the left one while they
// are not.
ScaleZone HistoricalPlot::ScaleZoneAt(QPoint point) const {
    const HistoricalChart& chart = document_.Chart();
    const Pane* pane = chart.CursorPane();
    if (!chart.HasData() || pane == nullptr) return ScaleZone::None;
    if (chart.Flags().hScale && pane->rects.bottomStrip.Contains(point.x(), point.y())) return ScaleZone::DateStrip;
    const Pane* price = FindPane(kPricePaneId);
    if (chart.Overlay() == nullptr || price == nullptr) return ScaleZone::None;
    // Each scale strip reaches from the plot's top to the bottom of the chart.
    const auto inStrip = [&](const Rect& strip) {
        return !strip.IsEmpty() && point.x() >= strip.left && point.x() < strip.right &&
               point.y() >= price->rects.plot.top;
    };
    if (chart.OverlayPanesUp()) return inStrip(price->rects.rightScale) ? ScaleZone::SwitchRight : ScaleZone::None;
    return inStrip(price->rects.leftScale) ? ScaleZone::SwitchLeft : ScaleZone::None;
}

// Looks through the drawings of the ticker whose panes are up. Both dates go through OnGrid before
// they are compared, and the host gets the drawing's own date, not the bar's. Several news
// drawings on one bar each reach the host.
void HistoricalPlot::OpenNewsAt(QPoint point) {
    const HistoricalChart& chart = document_.Chart();
    const Pane* pane = chart.CursorPane();
    if (!chart.HasData() || pane == nullptr || !pane->rects.eventStrip.Contains(point.x(), point.y())) return;
    const PriceSeries& shown = chart.Shown();
    const BusinessDay day = chart.Grid(*pane).BarAt(point.x());
    // A marker stands on its own bar, also on a weekly chart.
    for (const drawings::Attribute& drawing : chart.Drawings(!chart.OverlayPanesUp())) {
        if (drawing.Kind() == drawings::AttributeKind::News && shown.OnGrid(drawing.Date(0)) == shown.OnGrid(day))
            host_.ShowNews(drawing.Date(0));
    }
}

bool HistoricalPlot::SetPeriod(ChartPeriod period) {
    if (!document_.SetPeriod(period)) return false;
    Changed();
    return true;
}

void HistoricalPlot::ToggleWeekly() {
    (void)SetPeriod(IsWeekly() ? ChartPeriod::Daily : ChartPeriod::Weekly);
}

void HistoricalPlot::ToggleLogScale() {
    HistoricalChart& chart = document_.Chart();
    chart.SetLogScale(!chart.LogScale());
    Redraw();
}

// The position is asked from the system, as the command comes without a mouse event. A pointer
// outside the chart stops only zooming in, since no pane lies under it; zooming out works from
// anywhere.
void HistoricalPlot::ToggleZoom() {
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    HistoricalChart& chart = document_.Chart();
    if (!chart.ZoomMode() && !rect().contains(mouse)) return;
    chart.ToggleZoom(mouse.x(), mouse.y());
    Redraw();
}

// Look and scale mode are set before the ticker is loaded, and messages wait until the panes are
// settled.
void HistoricalPlot::ApplyOverlay(const OverlaySettings& look) {
    document_.Chart().SetOverlayLook(look);
    document_.Chart().SetSeparateScales(look.scales == OverlayScales::Separate);
    const OverlayOutcome outcome = document_.SetOverlay(ChartKey(look.ticker));
    // Also when the ticker was refused and the old overlay stays: its panes follow the new scale mode.
    document_.Chart().ResetOverlayPanes();
    if (!outcome.message.empty()) host_.ShowMessage(outcome.message);
    if (const auto notice = document_.TakeUnreadableDrawingsNotice()) host_.ShowMessage(*notice);
    Changed();
}

void HistoricalPlot::SwitchShownPanes() {
    if (!document_.Chart().Overlay()) return;
    document_.Chart().ToggleShownPanes();
    Changed();
}

void HistoricalPlot::CopyToClipboard() {
    // What the screen shows, cursor and the tool's lines included.
    const QImage shown = grab().toImage();
    QClipboard* clipboard = QApplication::clipboard();
    if (shown.isNull() || clipboard == nullptr) {
        QApplication::beep();
        return;
    }
    clipboard->setImage(shown);
}

void HistoricalPlot::PageBy(int direction) {
    AfterMove(document_.Chart().Page(direction));
}

// Slider positions are day numbers, so a thumb dropped between two trading days goes through
// GoToDate to the bar that follows.
void HistoricalPlot::ThumbDroppedAt(int position) {
    GoToDate(BusinessDay(position));
}

}  // namespace tickvane::chart
