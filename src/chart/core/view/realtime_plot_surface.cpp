// The realtime view as the drawing tools' surface: its panes, the bars and values under a point, and the ticker's
// realtime drawings, painted and stored.
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "chart/core/model/drawing_edit.h"
#include "chart/core/view/chart_tool.h"
#include "chart/core/view/realtime_plot.h"
#include "drawings/trend_line_fit.h"
#include "marketdb/calendar/date_text.h"

namespace tickvane::chart {
namespace {

// The live readout's date keeps its month and day.
constexpr std::size_t kReadoutDateLength = 5;
// ReadoutAt appends these six blanks to the value text, never to the date and time.
constexpr std::string_view kReadoutPadding = "      ";

// Middle and extra buttons map to nothing, so the press and release handlers below never offer
// them to a tool and pass them on to QWidget.
std::optional<ToolButton> ToolButtonOf(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return ToolButton::Left;
    if (button == Qt::RightButton) return ToolButton::Right;
    return std::nullopt;
}

}  // namespace

// Index 0 is the price pane and the indicator panes follow in the order of panes_, so the id at
// panes_[2] has index 3. The price pane has no index while regions_ is empty, and an id not in
// panes_ has none either.
std::optional<std::size_t> RealtimePlot::PaneIndexOf(IndId paneId) const {
    if (paneId == kPricePaneId) return regions_.empty() ? std::nullopt : std::optional<std::size_t>(0);
    const auto found = std::find(panes_.begin(), panes_.end(), paneId);
    if (found == panes_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - panes_.begin()) + 1;
}

// The inverse of PaneIndexOf. The index is not checked, so it must be at most panes_.size().
IndId RealtimePlot::PaneIdOf(std::size_t index) const {
    return index == 0 ? kPricePaneId : panes_[index - 1];
}

// The number under which drawings belong to the pane at this index; PaintDrawingsOf passes it
// along with the pane. An indicator that cannot be found gives the price pane's number, the same
// fallback that PaneOfDrawing uses in the other direction.
IndNumber RealtimePlot::DrawingNumberOf(std::size_t index) const {
    const IndNumber price(drawings::kPricePane);
    if (index == 0) return price;
    const ChartIndicator* indicator = indicators_.At(panes_[index - 1]);
    return indicator != nullptr ? indicator->Number() : price;
}

IndId RealtimePlot::PaneOfDrawing(const drawings::Attribute& drawing) const {
    if (drawing.GetIndClass() == drawings::kPricePane) return kPricePaneId;
    // A number that no indicator has any longer falls to the price pane.
    return indicators_.IdOf(IndNumber(drawing.GetIndClass())).value_or(kPricePaneId);
}

// Takes the value range from painted_, so pixels convert with the range recorded for the pane
// there. A result also proves that ticker_ and window_ are set and that the index fits regions_;
// BarNear, XOf and the release handler use those pointers on the strength of it.
std::optional<realtime::Mapping> RealtimePlot::MappingOf(std::size_t index) const {
    if (!ticker_ || !window_ || index >= regions_.size() || index >= painted_.size()) return std::nullopt;
    const realtime::PaintedPane& painted = painted_[index];
    return realtime::Mapping(regions_[index].data, painted.range.high, painted.range.low, ticker_->PriceFormat(),
                             host_.Settings().BarStep(), window_->FirstIndex());
}

// Bars count from the newest, which is 0. The result is -1 only without a mapping or without bars.
int RealtimePlot::BarNear(std::size_t index, int x) const {
    const auto mapping = MappingOf(index);
    if (!mapping || !ticker_->HasBars()) return -1;
    const Rect& data = mapping->Region();
    // The right edge is exclusive: with data from 10 to 200, an x of 250 becomes 199 and an x of 3
    // becomes 10, so a point on the scales still finds a bar.
    const int inside = std::clamp(x, data.left, data.right - 1);
    const int bar = mapping->BarAt(inside, ticker_->BarCount());
    // Left of the oldest bar there is nothing: the oldest one is nearest.
    return bar >= 0 ? bar : ticker_->BarCount() - 1;
}

std::optional<IndId> RealtimePlot::PaneAt(QPoint point) const {
    const auto index = PaneIndexAt(point);
    // The bounds test must come before modes_ is read.
    if (!index || *index >= modes_.size() || modes_[*index] == realtime::LayoutMode::Hidden) return std::nullopt;
    const auto kind = realtime::HitTest(regions_[*index], *index == 0, point.x(), point.y());
    // Drawings go on the data regions only; titles and scales take clicks of their own.
    if (kind != realtime::RegionKind::PriceData && kind != realtime::RegionKind::IndicatorData) return std::nullopt;
    return PaneIdOf(*index);
}

// Snaps sideways to the nearest bar, whose day and time it takes, but leaves the height free: the
// price is the value at the pixel row, not one of the bar's prices. Without a bar the point is
// empty, which ReadoutAt recognises by its default day.
drawings::AttributePoint RealtimePlot::PointAt(IndId pane, QPoint point) const {
    const auto index = PaneIndexOf(pane);
    const int bar = index ? BarNear(*index, point.x()) : -1;
    // A bar of 0 or more comes only from a successful mapping, so ticker_ is set here.
    const auto found = bar >= 0 ? ticker_->GetBar(bar) : std::nullopt;
    if (!found) return {};
    return {.day = marketdb::ctbday(found->time.Day()),
            .time = found->time.Seconds(),
            .price = static_cast<float>(ValueAt(pane, point.y()))};
}

BusinessDay RealtimePlot::DayAt(IndId pane, int x) const {
    // The row of 0 does not matter, since the day depends on x alone.
    return PointAt(pane, {x, 0}).day;
}

// Gives 0.0 without a mapping, which a caller cannot tell from a real value of zero.
double RealtimePlot::ValueAt(IndId pane, int y) const {
    const auto index = PaneIndexOf(pane);
    const auto mapping = index ? MappingOf(*index) : std::nullopt;
    return mapping ? mapping->ValueAt(y) : 0.0;
}

std::optional<int> RealtimePlot::XOf(IndId pane, BusinessDay day) const {
    const auto index = PaneIndexOf(pane);
    const auto mapping = index ? MappingOf(*index) : std::nullopt;
    if (!mapping) return std::nullopt;
    // The day's last bar, the first met from the newest.
    const marketdb::CalendarDay calendar = marketdb::cfbday(day);
    // Days only go back as i grows, so the search can stop at the first older day. With bars of
    // days 12, 12, 11 and 9, day 11 is found at bar 2, while day 10 ends at bar 3 with no result.
    for (int i = 0; i < ticker_->BarCount(); ++i) {
        const auto bar = ticker_->GetBar(i);
        if (bar->time.Day() == calendar) return mapping->CentreX(i);
        if (bar->time.Day() < calendar) break;
    }
    return std::nullopt;
}

// Without a mapping the result is 0, which is also a valid pixel row.
int RealtimePlot::YOf(IndId pane, double value) const {
    const auto index = PaneIndexOf(pane);
    const auto mapping = index ? MappingOf(*index) : std::nullopt;
    return mapping ? static_cast<int>(mapping->DeviceYOf(value)) : 0;
}

DrawingAnchor RealtimePlot::AnchorAt(IndId pane, BusinessDay day) const {
    // AnchorAtPoint reads only the day and the time, so the price of 0 has no effect.
    return AnchorAtPoint(pane, {.day = day, .time = 0, .price = 0});
}

// The anchor ties a drawing to its pane's number and to a reference value at the point's moment:
// the close of the bar there in the price pane, or 0 without one, and the indicator's own value
// elsewhere. An id whose indicator is not found is treated as the price pane.
DrawingAnchor RealtimePlot::AnchorAtPoint(IndId pane, const drawings::AttributePoint& point) const {
    const quotes::CDateTime moment{marketdb::cfbday(point.day), point.time};
    const ChartIndicator* indicator = pane == kPricePaneId ? nullptr : indicators_.At(pane);
    if (indicator == nullptr) {
        const auto bar = ticker_ ? ticker_->GetBarAt(moment) : std::nullopt;
        return {.indicatorNumber = IndNumber(drawings::kPricePane),
                .refPrice = bar ? static_cast<float>(bar->close) : 0.0F,
                .dataClass = 1};
    }
    return {.indicatorNumber = indicator->Number(),
            .refPrice = indicator->ValueAt(0, point.day, point.time),
            .dataClass = static_cast<int>(indicator->Placement())};
}

Rect RealtimePlot::DrawingLimit(IndId pane) const {
    const auto index = PaneIndexOf(pane);
    return index ? regions_[*index].data : Rect{};
}

Rect RealtimePlot::ReadoutRect(IndId pane) const {
    const auto index = PaneIndexOf(pane);
    return index ? regions_[*index].readout : Rect{};
}

std::pair<std::string, std::string> RealtimePlot::ReadoutAt(IndId pane, QPoint point) const {
    const drawings::AttributePoint at = PointAt(pane, point);
    // Past this test the day came from a bar of ticker_, so ticker_ can be used below without a
    // check of its own.
    if (at.day == BusinessDay{}) return {};
    const std::string date = marketdb::jdate2str(marketdb::cfbday(at.day)).substr(0, kReadoutDateLength);
    const ChartIndicator* indicator = pane == kPricePaneId ? nullptr : indicators_.At(pane);
    const bool whole = indicator != nullptr && indicator->Placement() == IndicatorPlacement::OwnPane;
    const std::string value =
        ReadoutValue(at.price, indicator == nullptr, whole, static_cast<StorageCode>(ticker_->PriceFormat()));
    return {date + " " + marketdb::time2str(at.time), value + std::string(kReadoutPadding)};
}

SurfaceLook RealtimePlot::Look() const {
    const ChartStyle& style = host_.Style();
    return {style.Item(platform::ColorItem::Background), style.Item(platform::ColorItem::ScalesText), style.font};
}

// The anchor is taken after normalising, so that its reference value belongs to the first point
// the line ends up with. The drawing is only changed in memory; StoreDrawings writes it.
void RealtimePlot::SettleEdited(drawings::Attribute& drawing) const {
    if (drawing.IsTrendLine()) drawings::NormalizeRTTrendLine(drawing);
    SetAnchor(drawing, AnchorAtPoint(PaneOfDrawing(drawing), drawing.Point(0)));
}

// Refits the line to the visible bars and the pane's painted value range, and moves only its
// second point. When it returns false the line is as it was.
bool RealtimePlot::ExtendTrendLine(drawings::Attribute& line) const {
    const auto index = PaneIndexOf(PaneOfDrawing(line));
    if (!index || !ticker_ || !window_ || *index >= painted_.size()) return false;
    const realtime::PaintedPane& painted = painted_[*index];
    // The fit gets the oldest visible bar first and the newest second. With a first index of 20
    // and 100 visible bars these are 119 and 20.
    const auto fitted = drawings::FitRTTrendLine(
        line, window_->FirstIndex() + painted.visibleBars - 1, window_->FirstIndex(), realtime::LiveBarKeys(*ticker_),
        static_cast<float>(painted.range.high), static_cast<float>(painted.range.low), true);
    if (!fitted) return false;
    line.SetPoint(1, fitted->second);
    return true;
}

bool RealtimePlot::OnScales(QPoint point) const {
    return ScaleZoneAt(point) != ScaleZone::None;
}

// Only the time scale counts as a scale zone here; a point on a value scale gives None, and so
// OnScales is false there too.
ScaleZone RealtimePlot::ScaleZoneAt(QPoint point) const {
    const auto index = PaneIndexAt(point);
    if (!index) return ScaleZone::None;
    switch (realtime::HitTest(regions_[*index], *index == 0, point.x(), point.y())) {
        case realtime::RegionKind::TimeScale:
            return ScaleZone::DateStrip;
        default:
            return ScaleZone::None;
    }
}

// The pointers are borrowed from attributes_, in its own order, and the caller must not delete
// them.
std::vector<const drawings::Attribute*> RealtimePlot::DrawingList() const {
    std::vector<const drawings::Attribute*> list;
    if (!attributes_) return list;
    for (const drawings::Attribute* drawing : attributes_->All()) list.push_back(drawing);
    return list;
}

// Each pane is given the whole list, together with its own number and id, and all of them add to
// the same placed list. The panes must stand in the order of PaneIdOf, price pane first, because k
// also looks up the number and the id. If the two lists differ in length, the shorter one ends the
// loop.
void RealtimePlot::PaintDrawingsOf(QPainter& painter, const std::vector<realtime::PaneToPaint>& panes,
                                   const std::vector<realtime::PaintedPane>& painted,
                                   const realtime::PaintOptions& options, std::vector<PlacedDrawing>* placed) const {
    if (!attributes_ || attributes_->IsEmpty()) return;
    const std::vector<const drawings::Attribute*> list = DrawingList();
    for (std::size_t k = 0; k < panes.size() && k < painted.size(); ++k)
        realtime::PaintLiveDrawings(painter, panes[k], painted[k], options,
                                    {.drawings = list,
                                     .indicatorNumber = DrawingNumberOf(k),
                                     .paneId = PaneIdOf(k),
                                     .color = options.style.Item(platform::ColorItem::Trendlines),
                                     .placed = placed});
}

bool RealtimePlot::StoreDrawings() {
    if (!attributes_) return false;
    // Marked before Write, so that the edit just made counts as something to be written.
    attributes_->SetChanged();
    const drawings::WriteResult result = attributes_->Write();
    // A Write takes in what other holders stored and deleted, so what a tool held may now stand elsewhere.
    if (ChartTool* tool = host_.CurrentTool()) tool->SurfaceChanged(*this);
    update();
    // Unchanged counts as success; any other result shows the message and returns false.
    if (result == drawings::WriteResult::Written || result == drawings::WriteResult::Unchanged) return true;
    host_.ShowMessage("The drawings of " + attributes_->Symbol() +
                      " could not be saved: " + attributes_->FilePath().string());
    return false;
}

bool RealtimePlot::ToolHoldsChart() const {
    const ChartTool* tool = host_.CurrentTool();
    return tool != nullptr && tool->HoldsKeys();
}

void RealtimePlot::ToolLetGo() {
    // An update held back while the tool held the chart comes now.
    if (heldUpdate_ && holds_ == 0 && !ToolHoldsChart())
        QMetaObject::invokeMethod(this, &RealtimePlot::BarsChanged, Qt::QueuedConnection);
}

bool RealtimePlot::event(QEvent* event) {
    // The host is asked only then: other events come also while the window that hosts the view goes.
    if (event->type() == QEvent::ShortcutOverride && ToolTakesShortcut(host_.CurrentTool(), *event)) return true;
    return QWidget::event(event);
}

void RealtimePlot::mousePressEvent(QMouseEvent* event) {
    // Focus is taken for every button and before the tool is asked, so that key presses after a
    // click come to this view.
    setFocus(Qt::MouseFocusReason);
    const auto button = ToolButtonOf(event->button());
    // A press goes to QWidget when no tool is active, there is no data, the button is unmapped or
    // the tool declines it.
    if (ChartTool* tool = host_.CurrentTool();
        tool != nullptr && HasData() && button && tool->MousePressed(*this, event->position().toPoint(), *button))
        return;
    QWidget::mousePressEvent(event);
}

void RealtimePlot::mouseMoveEvent(QMouseEvent* event) {
    if (ChartTool* tool = host_.CurrentTool();
        tool != nullptr && HasData() && tool->MouseMoved(*this, event->position().toPoint()))
        return;
    QWidget::mouseMoveEvent(event);
}

void RealtimePlot::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = ToolButtonOf(event->button());
    const bool taken = [&] {
        ChartTool* tool = host_.CurrentTool();
        return tool != nullptr && HasData() && button &&
               tool->MouseReleased(*this, event->position().toPoint(), *button);
    }();
    // Runs even when the tool took the release, because that release may be what ended its hold on
    // the chart. It must therefore come after the tool's MouseReleased and before the return.
    ToolLetGo();
    if (taken) return;
    if (button == ToolButton::Left && ScaleZoneAt(event->position().toPoint()) == ScaleZone::DateStrip) {
        // A click on the time scale moves the cursor to the bar there.
        const auto index = PaneIndexAt(event->position().toPoint());
        const int bar = index ? BarNear(*index, event->position().toPoint().x()) : -1;
        // A bar of 0 or more means MappingOf succeeded, so ticker_ and window_ are both set.
        if (const auto found = bar >= 0 ? ticker_->GetBar(bar) : std::nullopt) {
            window_->SetCursorBar(found->time);
            emit cursorMoved();
            update();
        }
        // The click ends here even if no bar was found, and QWidget does not get it.
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace tickvane::chart
