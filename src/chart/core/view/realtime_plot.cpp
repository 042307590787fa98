/*
 * Shows the bars of one live ticker with indicators, follows new quotes, and paints the panes to
 * screen, image and paper. OpenTicker connects, waits for history, then builds the window over the
 * bars and the drawing set; a failure drops ticker, window and drawings together. Quote signals
 * pass through a timer into BarsChanged, which a dialog, a busy tool or a hold puts off. The price
 * pane has index 0 in modes_ and regions_, and indicator k of panes_ has k + 1, so these lists
 * must change together. Printing reads the same state while RealtimePages holds updates.
 */
#include "chart/core/view/realtime_plot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "chart/core/view/chart_tool.h"
#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/price_text.h"
#include "quotes/ui/quote_setup_dialog.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

namespace {

using realtime::LayoutMode;

// WaitForHistory wakes at least this often, so that its time-out is noticed even when no quote
// arrives.
constexpr int kWaitPollMs = 50;
// Compared by "greater than" with whole seconds, so the box comes up once the clock reads 2.
constexpr int kBoxAfterSeconds = 1;
// Either bit is enough for ComputeIndicators to treat the ticker as rated.
constexpr int kRatedBits = 0xC0;

// QRect's right() is the last pixel inside, while this Rect's right and bottom lie one past it: a
// QRect at 0, 0 of 200 by 100 becomes {0, 0, 200, 100}.
Rect ToRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

// Copies the live bars into the form that the indicator library computes on. The index runs from
// high to low, which turns the order round: of three bars, 2 is appended first and 0 last. Day and
// seconds together identify a bar, and CursorRating asks by the same pair.
indicators::BarSeries LiveIndicatorBars(const quotes::LiveSeries& series) {
    indicators::BarSeries bars(indicators::BarPeriod::Live,
                               {.highLow = (series.GetAttributes() & 0x02) != 0, .volume = true});
    bars.Reserve(static_cast<std::size_t>(series.BarCount()));
    for (int i = series.BarCount() - 1; i >= 0; --i) {
        const auto bar = series.GetBar(i);
        bars.Append({.day = marketdb::ctbday(bar->time.Day()),
                     .time = bar->time.Seconds(),
                     .open = static_cast<float>(bar->open),
                     .high = static_cast<float>(bar->high),
                     .low = static_cast<float>(bar->low),
                     .close = static_cast<float>(bar->close),
                     .volume = static_cast<float>(bar->volume)});
    }
    return bars;
}

// The setup prompt runs later, from OpenTicker, and so asks for the top-level window of that
// moment. BuildIntervalBar comes last because it reads intervals_ and currentInterval_.
RealtimePlot::RealtimePlot(quotes::QuoteService& service, ChartHost& host, QWidget* parent)
    : QWidget(parent),
      service_(service),
      host_(host),
      setupPrompt_([this] { return quotes::ui::RTServiceSetup(window(), service_); }) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    intervals_ = host_.Settings().intervals;
    // A stored setting may lie outside the buttons; it is brought to the nearest one, so -1
    // becomes 0.
    currentInterval_ = std::clamp(host_.Settings().currentInterval, 0, kIntervalButtons - 1);
    updateTimer_ = new QTimer(this);
    updateTimer_->setSingleShot(true);
    updateTimer_->setInterval(kUpdateMs);
    connect(updateTimer_, &QTimer::timeout, this, &RealtimePlot::BarsChanged);
    BuildIntervalBar();
}

RealtimePlot::~RealtimePlot() = default;

// Gathers a burst of quotes into one update. A running timer is not started again, so a steady
// stream cannot put the update off: it comes one interval after the first signal.
void RealtimePlot::BarsArrived() {
    if (!updateTimer_->isActive()) updateTimer_->start();
}

// Ends a failed opening with an empty chart. An empty message shows nothing, for outcomes that
// need no words here. The window goes before the ticker because it was built over it.
RealtimeOpen RealtimePlot::Fail(RealtimeOpen outcome, const std::string& message) {
    if (!message.empty()) host_.ShowMessage(message);
    window_.reset();
    ticker_.reset();
    attributes_.reset();
    return outcome;
}

// The old ticker goes before the connection is tried, so a failed opening leaves no earlier chart
// behind. The tool is told first, while the drawings it may hold still exist.
RealtimeOpen RealtimePlot::OpenTicker(std::string_view symbol, int timeOutSeconds) {
    if (ChartTool* tool = host_.CurrentTool()) tool->SurfaceChanged(*this);
    window_.reset();
    ticker_.reset();
    attributes_.reset();
    placed_.clear();
    if (service_.ShouldRunSetup() && !setupPrompt_()) return Fail(RealtimeOpen::NoConnection, kUnableToConnect);
    // Tries again after each completed setup dialog and ends when a connection stands or the user
    // gives up the dialog.
    while (!service_.Connect(true))
        if (!setupPrompt_()) return Fail(RealtimeOpen::NoConnection, kUnableToConnect);
    ticker_ = std::make_unique<quotes::LiveTicker>(service_);
    // Refused carries no message from here.
    if (!ticker_->Open(symbol)) return Fail(RealtimeOpen::Refused, {});
    // WaitForHistory has already gone through Fail for every outcome but Opened, so its answer is
    // only passed on.
    if (const RealtimeOpen waited = WaitForHistory(timeOutSeconds); waited != RealtimeOpen::Opened) return waited;
    ShowOpenedTicker();
    return RealtimeOpen::Opened;
}

// Each turn of the loop tests the ticker, then the clock, then the Cancel button, and sleeps until
// a quote, the poll timer or the button wakes it. Data is tested first, so history that comes in
// together with the time-out still opens the chart. A status below zero settles nothing and the
// wait goes on. Time counts in whole seconds: a limit of 30 gives up when the clock reads 31.
RealtimeOpen RealtimePlot::WaitForHistory(int timeOutSeconds) {
    // The socket must be served while we wait; user input waits too until the box is up, and then only the box
    // takes it.
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kWaitPollMs);
    connect(&poll, &QTimer::timeout, &loop, &QEventLoop::quit);
    // New bars wake the loop at once instead of at the next poll.
    connect(ticker_.get(), &quotes::LiveTicker::barsChanged, &loop, &QEventLoop::quit);
    poll.start();
    std::unique_ptr<QProgressDialog> box;
    bool cancelled = false;
    const std::string shown = ticker_->Symbol();
    for (;;) {
        const qint64 elapsed = clock.elapsed() / 1000;
        if (ticker_->HasData() && ticker_->Status() > 0) return RealtimeOpen::Opened;
        if (ticker_->Status() == 0) return Fail(RealtimeOpen::NoSuchTicker, shown + kInvalidTicker);
        if (elapsed > timeOutSeconds) return Fail(RealtimeOpen::NoData, kNoDataFor + shown);
        if (cancelled) return Fail(RealtimeOpen::Cancelled, {});
        if (!box && elapsed > kBoxAfterSeconds) {
            // A range from 0 to 0 makes the bar show activity without a known end.
            box = std::make_unique<QProgressDialog>(QStringLiteral("Waiting for data..."), QStringLiteral("Cancel"), 0,
                                                    0, this);
            box->setWindowTitle(QStringLiteral("Waiting for data..."));
            box->setWindowModality(Qt::ApplicationModal);
            // Qt would hold the box back for its own default delay, but the wait before it has
            // already passed.
            box->setMinimumDuration(0);
            // Only notes the wish and wakes the loop; the test at the loop's top does the cleaning
            // up, outside the box's own signal.
            connect(box.get(), &QProgressDialog::canceled, &loop, [&] {
                cancelled = true;
                loop.quit();
            });
            box->show();
        }
        loop.exec(box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
}

// Takes an opened ticker with history and builds all that painting needs. The interval is set
// before window and indicators are made, since both work on the bars it yields.
void RealtimePlot::ShowOpenedTicker() {
    ticker_->SetInterval(intervals_[static_cast<std::size_t>(currentInterval_)].seconds);
    window_ = std::make_unique<realtime::RealtimeWindow>(*ticker_);
    // The realtime drawings are the ticker's own set, apart from its historical chart's.
    attributes_ = std::make_unique<drawings::TickerAttributes>(ticker_->Symbol(), "rta");
    ComputeIndicators();
    // The default indicators are added only to a chart without any, so opening another ticker
    // keeps the panes that are already there.
    if (panes_.empty() && overlays_.empty()) {
        for (const IndId id : host_.Settings().indicators) {
            const ChartIndicator* indicator = indicators_.At(id);
            if (!indicator || !indicators_.IsCharted(id)) continue;
            if (indicator->Placement() == IndicatorPlacement::PricePane)
                AddPriceOverlay(id);
            else if (indicator->Placement() == IndicatorPlacement::OwnPane)
                AddIndicatorPane(id);
        }
    }
    // Connected only now, so that quotes that arrive during the wait start no update of a chart
    // that is not built yet.
    connect(ticker_.get(), &quotes::LiveTicker::barsChanged, this, &RealtimePlot::BarsArrived);
    // Counts the bar slots from the width; only then is the window placed on the newest bar.
    LayoutCharts();
    if (const auto newest = ticker_->GetNewestBar()) {
        window_->SetWindowStart(newest->time);
        window_->SetCursorBar(newest->time);
    }
    ShowIntervalButtons();
    emit titleChanged(shared::ToQString(ticker_->Symbol()));
    emit cursorMoved();
    update();
}

// A lost connection is first closed on this side and then opened again. Unlike OpenTicker, this
// offers no setup dialog: one failed attempt ends with a message and false.
bool RealtimePlot::RefreshData() {
    if (!ticker_) return false;
    if (!service_.IsConnected()) {
        service_.Disconnect(false);
        if (!service_.Connect(true)) {
            host_.ShowMessage(kUnableToConnect);
            return false;
        }
    }
    return ticker_->Refresh();
}

const IntervalButton& RealtimePlot::Interval(int index) const {
    return intervals_[static_cast<std::size_t>(std::clamp(index, 0, kIntervalButtons - 1))];
}

// Changes label and length of a button and builds the bar anew. An open ticker keeps the interval
// it runs in until SetInterval is called.
void RealtimePlot::SetIntervalButton(int index, IntervalButton button) {
    intervals_[static_cast<std::size_t>(std::clamp(index, 0, kIntervalButtons - 1))] = std::move(button);
    BuildIntervalBar();
}

void RealtimePlot::SetIntervalButtons(const std::array<IntervalButton, kIntervalButtons>& buttons) {
    intervals_ = buttons;
    BuildIntervalBar();
}

// Without a ticker the choice is only kept, and ShowOpenedTicker applies it later. With one, the
// bars change first, then the indicators computed from them, then the window that points into
// them.
void RealtimePlot::SetInterval(int index) {
    currentInterval_ = std::clamp(index, 0, kIntervalButtons - 1);
    ShowIntervalButtons();
    if (!ticker_ || !window_) return;
    ticker_->SetInterval(Interval(currentInterval_).seconds);
    ComputeIndicators();
    window_->IntervalChanged();
    emit cursorMoved();
    update();
}

// Takes new quotes into the chart, or notes that it could not. The two ways of waiting differ: a
// hold leaves the restart to ReleaseUpdates, while a tool or dialog has no such call, so the timer
// is started again to look later.
void RealtimePlot::BarsChanged() {
    if (!ticker_ || !window_) return;
    if (holds_ > 0) {
        heldUpdate_ = true;
        return;
    }
    // While a dialog is open, or a tool holds a drawing, draws a line or types, the bars under them stay as they
    // are; the update is looked at again shortly.
    if (ToolHoldsChart() || QApplication::activeModalWidget() != nullptr) {
        heldUpdate_ = true;
        updateTimer_->start();
        return;
    }
    heldUpdate_ = false;
    // The bars first, then the indicators over them, then the window that shows them.
    ticker_->UpdateBars();
    ComputeIndicators();
    window_->BarsChanged();
    emit cursorMoved();
    update();
}

// Holds are counted, so several pages objects can hold the chart at once. Each call needs one
// ReleaseUpdates.
void RealtimePlot::HoldUpdates() {
    ++holds_;
}

// With two holds, the first release leaves one and does nothing more; the last one asks for an
// update if one was missed. That update is queued, so that it runs after the caller, such as a
// destructor, has finished. A release without a hold is ignored.
void RealtimePlot::ReleaseUpdates() {
    if (holds_ == 0 || --holds_ > 0) return;
    if (std::exchange(heldUpdate_, false))
        QMetaObject::invokeMethod(this, &RealtimePlot::BarsChanged, Qt::QueuedConnection);
}

// Starts from an empty library and hands over the whole series each time, so it has to follow
// every change of bars or interval. Without a ticker the library stays empty.
void RealtimePlot::ComputeIndicators() {
    library_.Reset();
    if (!ticker_) return;
    const bool rated = (ticker_->GetAttributes() & kRatedBits) != 0;
    library_.SetBars(LiveIndicatorBars(*ticker_), {.type = "STOCK", .rated = rated, .symbol = ticker_->Symbol()});
    indicators_.Refresh();
}

// Refuses duplicates and ids without an indicator; Panes relies on the latter. panes_ and modes_
// grow together here, but regions_ follows only in LayoutCharts, which therefore has to run before
// the next paint.
void RealtimePlot::AddIndicatorPane(IndId id) {
    if (HasIndicatorPane(id) || indicators_.At(id) == nullptr) return;
    panes_.push_back(id);
    // A pane added while another is zoomed starts hidden.
    const bool zoomed = std::find(modes_.begin(), modes_.end(), LayoutMode::Zoomed) != modes_.end();
    modes_.push_back(zoomed ? LayoutMode::Hidden : LayoutMode::Normal);
}

// Runs from the back, so that erasing does not shift entries still to be looked at. The mode's
// index is one higher because modes_ begins with the price pane: removing the second indicator
// takes i = 1 and mode 2.
void RealtimePlot::RemoveIndicatorPane(IndId id) {
    for (std::size_t i = panes_.size(); i-- > 0;) {
        if (panes_[i] != id) continue;
        panes_.erase(panes_.begin() + static_cast<std::ptrdiff_t>(i));
        modes_ = realtime::AfterRemoval(modes_, i + 1);
    }
}

bool RealtimePlot::HasIndicatorPane(IndId id) const {
    return std::find(panes_.begin(), panes_.end(), id) != panes_.end();
}

// An overlay is painted inside the price pane and has no region or mode, so adding one needs no
// new layout. Unknown ids and duplicates are ignored.
void RealtimePlot::AddPriceOverlay(IndId id) {
    if (indicators_.At(id) == nullptr) return;
    if (std::find(overlays_.begin(), overlays_.end(), id) == overlays_.end()) overlays_.push_back(id);
}

void RealtimePlot::RemovePriceOverlay(IndId id) {
    std::erase(overlays_, id);
}

// Measures template texts, so that the strips for scales and readouts are sized by the font and
// not by the present values. The metrics are passed in because paper uses another font than the
// screen.
realtime::LayoutTexts RealtimePlot::TextsOf(const QFontMetrics& metrics) {
    const auto size = [&](const char* text) {
        return realtime::TextSize{metrics.horizontalAdvance(QString::fromLatin1(text)), metrics.height()};
    };
    return {.scale = size(realtime::kScaleTemplate),
            .priceReadout = size(realtime::kPriceReadoutTemplate),
            .indicatorReadout = size(realtime::kIndicatorReadoutTemplate)};
}

realtime::LayoutTexts RealtimePlot::Texts() const {
    return TextsOf(QFontMetrics(host_.Style().font));
}

// Places the interval bar and the panes, then fits the window to the new width. It has to run
// after changes of size, panes or zoom, as painting and hit tests read regions_. Before a ticker
// is open only the rectangles are set.
void RealtimePlot::LayoutCharts() {
    const ChartSettings& settings = host_.Settings();
    const realtime::LayoutTexts texts = Texts();
    QRect client = rect();
    if (intervalBar_) {
        // The interval bar takes the bottom strip: with a height of 400 and a bar of 24, the panes
        // end at 376.
        client.setBottom(client.bottom() - intervalBar_->height());
        intervalBar_->setGeometry(0, height() - intervalBar_->height(), width(), intervalBar_->height());
    }
    const realtime::PaneStack stack =
        realtime::StackPanes(ToRect(client), static_cast<int>(panes_.size()), texts.scale.height);
    regions_.assign(1 + panes_.size(), {});
    regions_[0] = realtime::LayoutPane({.pane = stack.price,
                                        .full = stack.area,
                                        .mode = modes_[0],
                                        .vScale = settings.vScale,
                                        .hScale = settings.hScale},
                                       texts);
    for (std::size_t k = 0; k < panes_.size(); ++k)
        regions_[k + 1] = realtime::LayoutPane({.pane = stack.indicators[k],
                                                .full = stack.area,
                                                .pricePane = false,
                                                .mode = modes_[k + 1],
                                                .vScale = settings.vScale,
                                                .hScale = settings.hScale},
                                               texts);
    if (ChartTool* tool = host_.CurrentTool()) tool->SurfaceChanged(*this);
    if (!window_) return;
    // The slots are the price pane's, or the zoomed pane's while another is zoomed.
    int slotsWidth = regions_[0].data.Width();
    for (std::size_t k = 0; k < modes_.size(); ++k)
        if (modes_[k] == LayoutMode::Zoomed) slotsWidth = regions_[k].data.Width();
    window_->SetBarSlots(realtime::CountBarSlots(slotsWidth, settings.BarStep()));
    // Asks the window to keep its first visible bar with the new number of slots.
    window_->SetWindowStart(window_->FirstVisible());
    // A cursor that is missing, or older than the bars that now fit, goes to the window's first
    // bar, so that it stays in sight.
    if (!window_->HasCursor() || window_->CursorBar() < window_->OldestVisible())
        window_->SetCursorBar(window_->FirstVisible());
}

// The result indexes regions_ and modes_, with 0 for the price pane; for panes_ it is one too
// high.
std::optional<std::size_t> RealtimePlot::PaneIndexAt(QPoint point) const {
    for (std::size_t k = 0; k < regions_.size(); ++k)
        if (realtime::HitTest(regions_[k], k == 0, point.x(), point.y()) != realtime::RegionKind::None) return k;
    return std::nullopt;
}

// A point outside the panes changes nothing. Zoom computes a whole new set of modes, so the layout
// must follow before the repaint.
void RealtimePlot::ZoomAt(QPoint point) {
    const auto under = PaneIndexAt(point);
    if (!under) return;
    modes_ = realtime::Zoom(modes_, *under);
    LayoutCharts();
    update();
}

std::vector<IndId> RealtimePlot::ShownIndicators() const {
    std::vector<IndId> ids = overlays_;
    ids.insert(ids.end(), panes_.begin(), panes_.end());
    return ids;
}

// The rating is looked up by day and time of day, the pair under which LiveIndicatorBars stored
// the bar. Without data, a cursor or a rated ticker there is none.
std::optional<indicators::ExpertRating> RealtimePlot::CursorRating() const {
    if (!HasData() || !window_ || !window_->HasCursor()) return std::nullopt;
    if ((ticker_->GetAttributes() & (quotes::LiveTicker::kRatedUp | quotes::LiveTicker::kRatedDown)) == 0)
        return std::nullopt;
    // The cursor's bar may have left the series; no rating is read from nothing.
    const quotes::CDateTime cursor = window_->CursorBar();
    if (ticker_->IndexOf(cursor) < 0) return std::nullopt;
    return library_.Expert_Rating(marketdb::ctbday(cursor.Day()), cursor.Seconds());
}

// The window moves first and the cursor after it, so that the cursor lands on a visible bar.
void RealtimePlot::ShowNewestBar() {
    if (!ticker_ || !window_) return;
    const auto newest = ticker_->GetNewestBar();
    if (!newest) return;
    window_->SetWindowStart(newest->time);
    window_->SetCursorBar(newest->time);
    emit cursorMoved();
    update();
}

// Reports and repaints only when the window says that the cursor moved; at the end of the data the
// key does nothing.
void RealtimePlot::StepLeft() {
    if (window_ && window_->StepLeft()) {
        emit cursorMoved();
        update();
    }
}

// A negative direction pages left; zero counts as right.
void RealtimePlot::PageBy(int direction) {
    if (!window_) return;
    if (direction < 0)
        window_->PageLeft();
    else
        window_->PageRight();
    emit cursorMoved();
    update();
}

void RealtimePlot::ThumbDroppedAt(int position) {
    if (!window_) return;
    window_->ThumbReleased(position);
    emit cursorMoved();
    update();
}

void RealtimePlot::StepRight() {
    if (window_ && window_->StepRight()) {
        emit cursorMoved();
        update();
    }
}

// Gives month/day, time and closing price of the cursor's bar; a bar of 5 March begins with
// "03/05". Without a known price format the plain number is written instead.
std::string RealtimePlot::Readout() const {
    if (!ticker_ || !window_ || !window_->HasCursor()) return "No Data";
    const auto bar = ticker_->GetBar(window_->CursorIndex());
    if (!bar) return "No Data";
    const auto format = marketdb::ToPriceFormat(ticker_->PriceFormat());
    const std::string price = format ? marketdb::dbl2str(bar->close, *format) : std::to_string(bar->close);
    const marketdb::Date date = marketdb::j_to_dmy(bar->time.Day());
    return fmt::format("{:02}/{:02} {} {}", date.month, date.day, realtime::TimeOfDayText(bar->time.Seconds()), price);
}

// Describes the panes for one paint, in the order of regions_: the price pane first with its
// overlays, then the indicators. It needs a layout made since the last change of panes_.
std::vector<realtime::PaneToPaint> RealtimePlot::Panes() const {
    std::vector<realtime::PaneToPaint> panes;
    if (!ticker_ || !window_) return panes;
    // An offset of -1 stands for no cursor, and printing uses it too.
    const int cursor = window_->HasCursor() ? window_->CursorOffset() : -1;
    realtime::PaneToPaint price{.series = *ticker_,
                                .regions = regions_[0],
                                .mode = modes_[0],
                                .firstVisible = window_->FirstIndex(),
                                .cursorOffset = cursor,
                                .readout = Readout()};
    for (const IndId id : overlays_)
        if (const ChartIndicator* overlay = indicators_.At(id)) price.overlays.push_back(overlay);
    panes.push_back(std::move(price));
    for (std::size_t k = 0; k < panes_.size(); ++k) {
        // Every pane's indicator exists: AddIndicatorPane takes no other.
        const ChartIndicator* indicator = indicators_.At(panes_[k]);
        panes.push_back({.series = *ticker_,
                         .indicator = indicator,
                         .regions = regions_[k + 1],
                         .mode = modes_[k + 1],
                         .firstVisible = window_->FirstIndex(),
                         .cursorOffset = cursor});
    }
    return panes;
}

// Paints all panes before the drawings, because PaintDrawingsOf needs the results in painted_.
// placed_ is filled anew each time, so tools find drawings where this paint put them.
void RealtimePlot::PaintPanes(QPainter& painter, QSize size) {
    const ChartStyle& style = host_.Style();
    painter.fillRect(QRect(QPoint(0, 0), size), style.Item(platform::ColorItem::Background));
    const realtime::PaintOptions options{.settings = host_.Settings(), .style = style};
    const std::vector<realtime::PaneToPaint> panes = Panes();
    painted_.clear();
    for (const realtime::PaneToPaint& pane : panes) painted_.push_back(realtime::PaintPane(painter, pane, options));
    placed_.clear();
    PaintDrawingsOf(painter, panes, painted_, options, &placed_);
}

// Gives the chart as an image with the interval bar at the bottom. Another size resizes the widget
// itself, which keeps that size afterwards.
QImage RealtimePlot::Render(QSize size) {
    const QSize old = this->size();
    if (size != old) {
        resize(size);
        // Called directly, because Qt may deliver the resize event of a hidden widget only when it
        // is shown.
        LayoutCharts();
    }
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintPanes(painter, size);
    if (intervalBar_) intervalBar_->render(&painter, QPoint(0, size.height() - intervalBar_->height()));
    return image;
}

namespace {

constexpr int kPrintedSpacing = 12;
constexpr int kPrintedFontPoints = 10;
constexpr int kPrintedDotsPerInch = 300;
constexpr double kPointsPerInch = 72.0;

std::string MomentText(const std::optional<quotes::LiveBar>& bar) {
    if (!bar) return {};
    return fmt::format("{} {}", marketdb::jdate2str(bar->time.Day()), marketdb::time2str(bar->time.Seconds()));
}

}  // namespace

// Lays out a page of made-up size and takes only the page count from it, so a print dialog can ask
// before a printer is chosen.
int RealtimePlot::PrintedPages() const {
    // The count follows from the panes and the zoom alone, not from the paper.
    constexpr int kAnyPage = 1000;
    constexpr int kAnyDotsPerInch = 100;
    constexpr int kAnyTextHeight = 10;
    return realtime::LayoutPrintPages({0, 0, kAnyPage, kAnyPage}, kAnyDotsPerInch, kAnyDotsPerInch, kAnyTextHeight,
                                      modes_)
        .pages;
}

void RealtimePlot::Print(QPagedPaintDevice& device) {
    if (!HasData() || !window_) return;
    // Holds updates until the end of this method, so that every page shows the same bars.
    RealtimePages pages(*this, !host_.Settings().colorPrint);
    QPainter painter(&device);
    const QRectF area(0, 0, device.width(), device.height());
    pages.Begin(painter, area);
    for (int index = 0;; ++index) {
        // A new page is begun only once the one before has said that more follow, so no blank page
        // ends the print. With two pages, index 0 answers true and index 1 answers false.
        if (index > 0) device.newPage();
        if (!pages.PaintPage(painter, area, index)) break;
    }
}

// Works on a copy of the host's style, so the screen keeps its own colours and font.
ChartStyle RealtimePlot::PaperStyle(bool monochrome) const {
    ChartStyle style = host_.Style();
    style.printing = true;
    // Text that would be white on white paper prints black.
    constexpr int kPaperIndex = 15;
    QColor& text = style.items[static_cast<std::size_t>(platform::ColorItem::ScalesText)];
    if (text == style.Palette(kPaperIndex)) text = style.Palette(0);
    if (monochrome) {
        style.monochrome = true;
        // Replaces every colour, also the text colour chosen above, so kMonochromeColors needs an
        // entry for each item.
        for (std::size_t i = 0; i < style.items.size(); ++i) style.items[i] = style.Palette(kMonochromeColors[i]);
    }
    style.font = QFont(style.font.family(), kPrintedFontPoints);
    // The size is given in pixels of the 300 dots per inch layout, whatever the device: 10 points
    // make 10 * 300 / 72 = 41.67, rounded to 42.
    style.font.setPixelSize(static_cast<int>(std::lround(kPrintedFontPoints * kPrintedDotsPerInch / kPointsPerInch)));
    return style;
}

// Writes the period and page number on the top line, description and price on the bottom line. The
// price belongs to the first bar of the paper's window, not to the ticker's newest bar, and stays
// empty without a bar or a known format.
void RealtimePlot::PaintPageHeader(QPainter& painter, const Rect& area, const realtime::RealtimeWindow& paper,
                                   int number) const {
    const auto format = marketdb::ToPriceFormat(ticker_->PriceFormat());
    const auto newest = ticker_->GetBar(paper.FirstIndex());
    const std::string lastPrice = newest && format ? marketdb::dbl2str(newest->close, *format, 16) : std::string();
    const QRect header(area.left, area.top, area.Width(), area.Height());
    painter.drawText(
        header, Qt::AlignLeft | Qt::AlignTop,
        shared::ToQString(fmt::format("QOR Charts - {} to {}", MomentText(ticker_->GetBar(paper.OldestIndex())),
                                      MomentText(newest))));
    painter.drawText(header, Qt::AlignRight | Qt::AlignTop, QStringLiteral("page %1").arg(number));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignBottom,
                     shared::ToQString(fmt::format("{} - Last Price {}", ticker_->Description(), lastPrice)));
}

// Paints one page, counted from 1, and returns whether more follow. The layout is made from the
// paper's size on each call, and the screen's regions_, window_ and placed_ are only read or left
// alone.
bool RealtimePlot::PaintPrintedPage(QPainter& painter, const QRectF& area, int number, bool monochrome) const {
    if (!HasData() || !window_) return false;
    ChartSettings settings = host_.Settings();
    settings.spacing = kPrintedSpacing;
    const ChartStyle style = PaperStyle(monochrome);
    // Paper is laid out at 300 dots per inch whatever the device, as historical charts print, so that a bar step
    // of 12 dots has the same width on any printer.
    const double dpi = painter.device() != nullptr ? painter.device()->logicalDpiX() : kPrintedDotsPerInch;
    // At 600 dots per inch the scale is 2, so an area 4800 dots wide is laid out as 2400 and the
    // painter enlarges it.
    const double scale = dpi / kPrintedDotsPerInch;
    painter.save();
    painter.scale(scale, scale);
    painter.setFont(style.font);
    const QFontMetrics metrics(style.font);
    const realtime::LayoutTexts texts = TextsOf(metrics);
    const Rect page{0, 0, static_cast<int>(area.width() / scale), static_cast<int>(area.height() / scale)};
    const realtime::PrintLayout layout =
        realtime::LayoutPrintPages(page, kPrintedDotsPerInch, kPrintedDotsPerInch, metrics.height(), modes_);

    std::vector<realtime::Regions> regions;
    for (std::size_t k = 0; k < layout.panes.size(); ++k)
        regions.push_back(realtime::LayoutPane({.pane = layout.panes[k].rect,
                                                .full = layout.area,
                                                .pricePane = k == 0,
                                                .mode = modes_[k],
                                                .vScale = settings.vScale,
                                                .hScale = settings.hScale},
                                               texts));
    // The printed panes are wider or narrower than the screen's: the window keeps its first bar and takes the
    // paper's width.
    realtime::RealtimeWindow paper(*ticker_);
    // Follows the same rule as LayoutCharts: the price pane's width counts, or the zoomed pane's
    // when there is one.
    int slotsWidth = regions[0].data.Width();
    for (std::size_t k = 0; k < modes_.size(); ++k)
        if (modes_[k] == LayoutMode::Zoomed) slotsWidth = regions[k].data.Width();
    paper.SetBarSlots(realtime::CountBarSlots(slotsWidth, settings.BarStep()));
    paper.SetWindowStart(window_->FirstVisible());

    painter.setPen(style.Item(platform::ColorItem::ScalesText));
    PaintPageHeader(painter, layout.header, paper, number);
    const realtime::PaintOptions options{.settings = settings, .style = style, .printing = true};
    std::vector<realtime::PaneToPaint> onPage;
    std::vector<realtime::PaintedPane> painted;
    std::vector<realtime::PaneToPaint> panes = Panes();
    for (std::size_t k = 0; k < panes.size() && k < regions.size(); ++k) {
        // A copy of the screen's pane gets the paper's rectangle and first bar, and loses cursor
        // and readout, which belong to the screen.
        realtime::PaneToPaint pane = panes[k];
        pane.regions = regions[k];
        pane.firstVisible = paper.FirstIndex();
        pane.cursorOffset = -1;
        pane.readout.clear();
        // Panes of other pages are left out, drawings included.
        if (layout.panes[k].page != number) pane.mode = LayoutMode::Hidden;
        painted.push_back(realtime::PaintPane(painter, pane, options));
        onPage.push_back(std::move(pane));
    }
    // No list of places is handed over, since positions on paper would mislead the tools that read
    // placed_.
    PaintDrawingsOf(painter, onPage, painted, options, nullptr);
    painter.restore();
    return number < layout.pages;
}

// Holds the plot's updates as long as this object lives, so that bars do not change between pages.
RealtimePages::RealtimePages(RealtimePlot& plot, bool monochrome) : plot_(&plot), monochrome_(monochrome) {
    plot.HoldUpdates();
}

// The plot may be destroyed first; plot_ is then null and there is no hold to give back. The other
// methods answer with 0 or false in that case.
RealtimePages::~RealtimePages() {
    if (!plot_.isNull()) plot_->ReleaseUpdates();
}

int RealtimePages::PageCount() const {
    return plot_.isNull() ? 0 : plot_->PrintedPages();
}

// Callers count pages from 0 and PaintPrintedPage from 1. The sheet is filled white here, because
// the printed page paints no background over the whole area.
bool RealtimePages::PaintPage(QPainter& painter, const QRectF& page, int index) {
    if (plot_.isNull()) return false;
    painter.fillRect(page, Qt::white);
    return plot_->PaintPrintedPage(painter, page, index + 1, monochrome_);
}

void RealtimePlot::paintEvent(QPaintEvent*) {
    // Through a back buffer, so that a repaint never flickers.
    QImage buffer(size(), QImage::Format_RGB32);
    {
        // The block ends this painter before the finished buffer is drawn to the widget.
        QPainter painter(&buffer);
        PaintPanes(painter, size());
    }
    QPainter painter(this);
    painter.drawImage(0, 0, buffer);
    if (ChartTool* tool = host_.CurrentTool(); tool != nullptr && HasData()) tool->PaintOver(*this, painter);
}

void RealtimePlot::resizeEvent(QResizeEvent*) {
    LayoutCharts();
}

// With data on the chart the tool has the first choice of keys, so arrows and Z reach the chart
// only when it leaves them.
void RealtimePlot::keyPressEvent(QKeyEvent* event) {
    if (ChartTool* tool = host_.CurrentTool();
        tool != nullptr && HasData() && tool->KeyPressed(*this, event->key(), event->text())) {
        ToolLetGo();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
            StepLeft();
            return;
        case Qt::Key_Right:
            StepRight();
            return;
        case Qt::Key_Z:
            // A key event has no position, so the pane to zoom is the one under the mouse pointer.
            ZoomAt(mapFromGlobal(QCursor::pos()));
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

// Replaces the whole bar whenever the buttons change. Layout, buttons and button group are
// children of the bar and go with it, so intervalButtons_ must be set anew at once.
void RealtimePlot::BuildIntervalBar() {
    delete intervalBar_;
    intervalBar_ = new QWidget(this);
    // The bar lies on the chart's own background: it paints the window's, so that every button shows.
    intervalBar_->setAutoFillBackground(true);
    intervalBar_->setBackgroundRole(QPalette::Window);
    auto* layout = new QHBoxLayout(intervalBar_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    intervalButtons_ = new QButtonGroup(intervalBar_);
    intervalButtons_->setExclusive(true);
    for (int k = 0; k < kIntervalButtons; ++k) {
        auto* button = new QToolButton(intervalBar_);
        button->setText(shared::ToQString(intervals_[static_cast<std::size_t>(k)].label));
        button->setToolTip(QStringLiteral("Bars of %1").arg(button->text()));
        button->setStatusTip(QStringLiteral("Shows the chart in bars of %1").arg(button->text()));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The group's id is the index into intervals_, so idClicked can be connected straight to
        // SetInterval.
        intervalButtons_->addButton(button, k);
        layout->addWidget(button);
    }
    connect(intervalButtons_, &QButtonGroup::idClicked, this, &RealtimePlot::SetInterval);
    // Fixed before LayoutCharts runs, which takes this height off the space for the panes.
    intervalBar_->setFixedHeight(intervalBar_->sizeHint().height());
    // A child added to a widget that is already visible stays hidden until it is shown.
    intervalBar_->show();
    ShowIntervalButtons();
    LayoutCharts();
}

// Checking a button by code does not send idClicked, so SetInterval can call this without being
// called again.
void RealtimePlot::ShowIntervalButtons() {
    if (QAbstractButton* button = intervalButtons_ ? intervalButtons_->button(currentInterval_) : nullptr)
        button->setChecked(true);
}

}  // namespace tickvane::chart
