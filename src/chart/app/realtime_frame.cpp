#include "chart/app/realtime_frame.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QVBoxLayout>
#include <utility>

#include "marketdb/calendar/days.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;

RealtimeChartWindow::RealtimeChartWindow(ChartProgram& program, quotes::QuoteService& service,
                                         const std::string& symbol, QWidget* parent)
    : ChartWindow(parent), program_(program) {
    setAttribute(Qt::WA_DeleteOnClose);
    plot_ = new RealtimePlot(service, *this, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot_, 1);
    setFocusProxy(plot_);
    setWindowTitle(ToQString(symbol));
    connect(plot_, &RealtimePlot::cursorMoved, this, [this] { emit cursorChanged(); });
    connect(plot_, &RealtimePlot::titleChanged, this,
            [this](const QString& title) { TitleChanged(title.toStdString()); });
}

RealtimeChartWindow::~RealtimeChartWindow() = default;

bool RealtimeChartWindow::Open(std::string_view symbol) {
    return plot_->OpenTicker(symbol, program_.Settings().realtimeTimeOut) == RealtimeOpen::Opened;
}

bool RealtimeChartWindow::ShowTicker(std::string_view symbol, ChartPeriod /*period*/) {
    return Open(symbol);
}

bool RealtimeChartWindow::Reload(ChartPeriod /*period*/) {
    RefreshTicker();
    return plot_->HasData();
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
    if (symbol.empty()) return std::nullopt;
    return TickerNames{.symbol = symbol, .code = {}};
}

bool RealtimeChartWindow::MoveOverlay(const std::string& /*symbol*/) {
    ShowMessage("A realtime chart shows no overlay.");
    return false;
}

BusinessDay RealtimeChartWindow::CursorDate() const {
    const realtime::RealtimeWindow* window = plot_->Window();
    if (window == nullptr || !window->HasCursor()) return {};
    return marketdb::ctbday(window->CursorBar().Day());
}

void RealtimeChartWindow::ShowLastBar() {
    plot_->ShowNewestBar();
}

void RealtimeChartWindow::StepCursor(int direction) {
    if (direction < 0)
        plot_->StepLeft();
    else if (direction > 0)
        plot_->StepRight();
}

std::vector<int> RealtimeChartWindow::ShownIndicators() const {
    return plot_->ShownIndicators();
}

void RealtimeChartWindow::RefreshLayout() {
    plot_->LayoutCharts();
    plot_->update();
}

void RealtimeChartWindow::ToggleZoom() {
    const QPoint under = plot_->mapFromGlobal(QCursor::pos());
    plot_->ZoomAt(plot_->rect().contains(under) ? under : plot_->rect().center());
    plot_->update();
}

void RealtimeChartWindow::CopyToClipboard() {
    if (!plot_->HasData()) return;
    QGuiApplication::clipboard()->setImage(plot_->Render(plot_->size()));
}

void RealtimeChartWindow::ShowStatus(std::string_view text) {
    emit statusText(ToQString(text));
}

void RealtimeChartWindow::ShowMessage(std::string_view text) {
    QMessageBox::information(this, ToQString(kMessageCaption), ToQString(text));
}

void RealtimeChartWindow::TitleChanged(std::string_view title) {
    setWindowTitle(ToQString(title));
    if (parentWidget() != nullptr) parentWidget()->setWindowTitle(ToQString(title));
}

}  // namespace tickvane::chart
