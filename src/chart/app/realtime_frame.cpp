/*
 * Puts a live plot and its slider bar into a chart window and passes the window's commands on to
 * the plot. Control comes back through the plot's signals: a moved cursor refreshes the slider bar
 * and is announced as cursorChanged, and a new title goes to the window. Bars count from the
 * newest, index 0, while slider positions count from the oldest, so the two run in opposite
 * directions. The plot can be without a window or a ticker, so the methods that read them check
 * for null first.
 */
#include "chart/app/realtime_frame.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QToolTip>
#include <utility>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/days.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;

RealtimeChartWindow::RealtimeChartWindow(ChartProgram& program, quotes::QuoteService& service,
                                         const std::string& symbol, QWidget* parent)
    : ChartWindow(parent), program_(program) {
    plot_ = new RealtimePlot(service, *this, this);
    // The plot has to exist by now, because building the bar ends with UpdateSliderBar, which asks
    // the plot for its window and ticker. PlacePlot in turn needs the finished bar.
    BuildSliderBar();
    PlacePlot(*plot_, *bar_, symbol);
    connect(plot_, &RealtimePlot::cursorMoved, this, [this] {
        UpdateSliderBar();
        emit cursorChanged();
    });
    connect(plot_, &RealtimePlot::titleChanged, this,
            [this](const QString& title) { TitleChanged(shared::ToStdString(title)); });
}

RealtimeChartWindow::~RealtimeChartWindow() = default;

void RealtimeChartWindow::BuildSliderBar() {
    bar_ = NewSliderBar(*this);
    stepLeft_ =
        AddSliderButton(*bar_, "slider-left", QStringLiteral("Cursor one bar left"), [this] { plot_->StepLeft(); });
    slider_ = new CHSlider(bar_);
    bar_->addWidget(slider_);
    stepRight_ =
        AddSliderButton(*bar_, "slider-right", QStringLiteral("Cursor one bar right"), [this] { plot_->StepRight(); });
    connect(slider_, &CHSlider::pageLeft, this, [this] { plot_->PageBy(-1); });
    connect(slider_, &CHSlider::pageRight, this, [this] { plot_->PageBy(+1); });
    connect(slider_, &CHSlider::thumbDropped, this, [this](int position) {
        QToolTip::hideText();
        plot_->ThumbDroppedAt(position);
    });
    connect(slider_, &CHSlider::thumbTracked, this, [this](int position) {
        // The bar that the thumb stands for: position 0 is the oldest.
        const quotes::LiveTicker* ticker = std::as_const(*plot_).Ticker();
        // With a maximum of 99, position 0 asks for bar 99 and position 99 for bar 0, the newest.
        // Without a ticker or such a bar no date is shown.
        const auto bar = ticker != nullptr ? ticker->GetBar(slider_->Maximum() - position) : std::nullopt;
        if (!bar) return;
        const QString moment =
            ToQString(marketdb::jdate2str(bar->time.Day()) + " " + marketdb::time2str(bar->time.Seconds()));
        QToolTip::showText(slider_->mapToGlobal(QPoint(slider_->width() - 40, -24)), moment, slider_);
    });
    UpdateSliderBar();
}

void RealtimeChartWindow::UpdateSliderBar() {
    const realtime::RealtimeWindow* window = plot_->Window();
    const quotes::LiveTicker* ticker = std::as_const(*plot_).Ticker();
    // Later lines use both pointers without a check of their own, so each relies on bars being
    // true.
    const bool bars = window != nullptr && ticker != nullptr && ticker->BarCount() > 0;
    slider_->setEnabled(bars);
    // Left leads to older bars and higher indexes. With 100 bars the left button goes grey at
    // index 99 and the right one at index 0; without a cursor both are grey.
    stepLeft_->setEnabled(bars && window->HasCursor() && window->CursorIndex() < ticker->BarCount() - 1);
    stepRight_->setEnabled(bars && window->HasCursor() && window->CursorIndex() > 0);
    if (!bars) return;
    slider_->SetRange(0, window->SliderMaximum());
    // Without a cursor the thumb stands for the plot's first index instead.
    slider_->SetPos(window->SliderPosition(window->HasCursor() ? window->CursorIndex() : window->FirstIndex()));
}

bool RealtimeChartWindow::Open(std::string_view symbol) {
    // The time limit comes from the program's settings. Any outcome other than Opened counts as
    // failure here, so the caller cannot tell the reasons apart.
    return plot_->OpenTicker(symbol, program_.Settings().realtimeTimeOut) == RealtimeOpen::Opened;
}

// The period is ignored: a request for another one just opens the symbol again.
bool RealtimeChartWindow::ShowTicker(std::string_view symbol, ChartPeriod /*period*/) {
    return Open(symbol);
}

bool RealtimeChartWindow::Reload(ChartPeriod /*period*/) {
    // A refresh that succeeds but leaves the plot without data also returns false, yet the window
    // stays open; only a failed refresh closes it.
    if (plot_->RefreshData()) return plot_->HasData();
    // The service cannot be reached: the user was told, and the chart closes.
    if (parentWidget() != nullptr)
        parentWidget()->close();
    else
        close();
    return false;
}

void RealtimeChartWindow::RefreshTicker() {
    if (quotes::LiveTicker* ticker = plot_->Ticker()) ticker->Refresh();
}

std::string RealtimeChartWindow::Symbol() const {
    const quotes::LiveTicker* ticker = std::as_const(*plot_).Ticker();
    return ticker != nullptr ? ticker->Symbol() : std::string();
}

std::optional<TickerNames> RealtimeChartWindow::MainTicker() const {
    const std::string symbol = Symbol();
    // An empty symbol means that no ticker is open, which callers get as no value rather than as
    // empty names.
    if (symbol.empty()) return std::nullopt;
    return TickerNames{.symbol = symbol, .code = {}};
}

bool RealtimeChartWindow::MoveOverlay(const std::string& /*symbol*/) {
    ShowMessage("A realtime chart shows no overlay.");
    return false;
}

BusinessDay RealtimeChartWindow::CursorDate() const {
    const realtime::RealtimeWindow* window = plot_->Window();
    // Without a cursor the result is a default BusinessDay; CursorBar is read only once HasCursor
    // has confirmed one.
    if (window == nullptr || !window->HasCursor()) return {};
    return marketdb::ctbday(window->CursorBar().Day());
}

void RealtimeChartWindow::ShowLastBar() {
    plot_->ShowNewestBar();
}

void RealtimeChartWindow::StepCursor(int direction) {
    // Only the sign counts: -5 calls StepLeft once, just as -1 does, and 0 leaves the cursor where
    // it is.
    if (direction < 0)
        plot_->StepLeft();
    else if (direction > 0)
        plot_->StepRight();
}

std::vector<IndId> RealtimeChartWindow::ShownIndicators() const {
    return plot_->ShownIndicators();
}

void RealtimeChartWindow::RefreshLayout() {
    plot_->LayoutCharts();
    plot_->update();
}

void RealtimeChartWindow::ToggleZoom() {
    // Only the pane under the mouse zooms; with the mouse elsewhere nothing happens.
    plot_->ZoomAt(plot_->mapFromGlobal(QCursor::pos()));
}

void RealtimeChartWindow::CopyToClipboard() {
    // What the window shows, bars or not; a picture that cannot be made is only beeped at.
    const QImage image = plot_->Render(plot_->size());
    if (image.isNull()) {
        QApplication::beep();
        return;
    }
    QGuiApplication::clipboard()->setImage(image);
}

void RealtimeChartWindow::ShowStatus(std::string_view text) {
    emit statusText(ToQString(text));
}

void RealtimeChartWindow::ShowMessage(std::string_view text) {
    QMessageBox::information(this, ToQString(kMessageCaption), ToQString(text));
}

void RealtimeChartWindow::TitleChanged(std::string_view title) {
    setWindowTitle(ToQString(title));
    // A parent gets the same title as this window; it is also what Reload closes when there is
    // one.
    if (parentWidget() != nullptr) parentWidget()->setWindowTitle(ToQString(title));
}

}  // namespace tickvane::chart
