/*
 * Joins a historical plot to the slider bar below it and passes events between them. Bar buttons
 * and slider signals call into the plot; the plot answers through the host methods, which move the
 * slider, refresh the buttons and emit the signals that the main window hears. Both sides read the
 * one document that the window owns, so button states are worked out from the chart each time and
 * not stored. The constructor makes the document first, then the plot, then the bar, as each step
 * uses the one before.
 */
#include "chart/app/chart_frame.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStyle>
#include <QToolTip>

#include "chart/app/chart_dialogs.h"
#include "chart/core/model/chart_requests.h"
#include "marketdb/calendar/date_text.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;
CGraphonMDIWnd::CGraphonMDIWnd(ChartProgram& program, const std::string& symbol, QWidget* parent)
    : ChartWindow(parent), program_(program), document_(std::make_unique<ChartDocument>(symbol)) {
    plot_ = new HistoricalPlot(*document_, *this, this);
    BuildSliderBar();
    PlacePlot(*plot_, *bar_, symbol);
}

CGraphonMDIWnd::~CGraphonMDIWnd() = default;

// Runs once, from the constructor. The handlers look up plot_ when they fire, and the order of the
// add calls is the order on the bar, with the slider between the two pairs of buttons.
void CGraphonMDIWnd::BuildSliderBar() {
    bar_ = NewSliderBar(*this);
    const auto add = [&](std::string_view icon, const QString& tip, std::function<void()> handler) {
        return AddSliderButton(*bar_, icon, tip, std::move(handler));
    };
    scanLeft_ = add("slider-scan-left", QStringLiteral("Expert-rating scan to the left"), [this] { ScanRatings(-1); });
    stepLeft_ = add("slider-left", QStringLiteral("Cursor one bar left"), [this] { plot_->StepCursor(-1); });
    slider_ = new CHSlider(bar_);
    bar_->addWidget(slider_);
    stepRight_ = add("slider-right", QStringLiteral("Cursor one bar right"), [this] { plot_->StepCursor(+1); });
    scanRight_ =
        add("slider-scan-right", QStringLiteral("Expert-rating scan to the right"), [this] { ScanRatings(+1); });
    // Uses all four step and scan actions, so it has to come after the last of them is made.
    UpdateSliderButtons();
    bar_->addSeparator();
    // The frame's menus hear of it as of any change they show.
    logScale_ = add("slider-log", QStringLiteral("Logarithmic price scale"), [this] {
        ToggleLogScale();
        emit cursorChanged();
    });
    logScale_->setCheckable(true);
    connect(slider_, &CHSlider::pageLeft, this, [this] { plot_->PageBy(-1); });
    connect(slider_, &CHSlider::pageRight, this, [this] { plot_->PageBy(+1); });
    connect(slider_, &CHSlider::thumbDropped, this, [this](int position) {
        QToolTip::hideText();
        plot_->ThumbDroppedAt(position);
    });
    // Slider positions are business day numbers, as SetSlider sets them, so a position turns
    // straight into the date under the thumb. The tip stays near the right end of the slider: at a
    // width of 600 it is placed at x 560, 24 pixels above the top edge. Dropping the thumb hides
    // it before the plot moves.
    connect(slider_, &CHSlider::thumbTracked, this, [this](int position) {
        const QString date = ToQString(marketdb::bdate2str(BusinessDay(position)));
        QToolTip::showText(slider_->mapToGlobal(QPoint(slider_->width() - 40, -24)), date, slider_);
    });
}

// On failure it returns before any indicator is chosen, so no default panes are added. The period
// is the program's current one, which means a later Daily or Weekly choice affects the next Open.
bool CGraphonMDIWnd::Open(std::string_view symbol) {
    const bool opened = plot_->ShowTicker(symbol, program_.Period());
    if (!opened) return false;
    // A new chart shows the indicators charted in new charts, in the user's order.
    std::vector<IndId> ids;
    // Walks the chart's own order and keeps the ids that the settings select: an order of 5, 2, 9
    // with 2 and 5 selected gives 5, 2. Without main indicators the list stays empty and
    // AddDefaultPanes is still called.
    if (const ChartIndicators* indicators = document_->Chart().MainIndicators()) {
        for (const IndId id : indicators->ChartOrder())
            if (std::ranges::count(program_.Settings().indicators, id)) ids.push_back(id);
    }
    plot_->AddDefaultPanes(ids);
    return true;
}

void CGraphonMDIWnd::SetSlider(SliderRange range, BusinessDay position) {
    // The range goes in before the position, so that the position is set against the new limits
    // and not those of the previous ticker.
    slider_->SetRange(range.first.Number(), range.last.Number());
    slider_->SetPos(position.Number());
}

void CGraphonMDIWnd::ShowStatus(std::string_view text) {
    emit statusText(ToQString(text));
}

void CGraphonMDIWnd::ShowMessage(std::string_view text) {
    QMessageBox::information(this, ToQString(kMessageCaption), ToQString(text));
}

void CGraphonMDIWnd::UpdateSliderButtons() {
    const HistoricalChart& chart = document_->Chart();
    stepLeft_->setEnabled(chart.CanMoveCursor(-1));
    stepRight_->setEnabled(chart.CanMoveCursor(+1));
    // HasData is tested first, so Shown() is not asked on a chart without data. A scan button also
    // needs its step button enabled: at the last bar, scanning right is off even for a rated
    // ticker.
    const bool rated = chart.HasData() && chart.Shown().Facts().rated;
    scanLeft_->setEnabled(rated && stepLeft_->isEnabled());
    scanRight_->setEnabled(rated && stepRight_->isEnabled());
}

void CGraphonMDIWnd::CursorMoved() {
    // The buttons are brought up to date before the signal, so listeners find the bar already
    // matching the new cursor.
    UpdateSliderButtons();
    emit cursorChanged();
}

void CGraphonMDIWnd::TitleChanged(std::string_view title) {
    setWindowTitle(ToQString(title));
    // The parent, when there is one, gets the same title, since a container around this window
    // shows a caption of its own.
    if (parentWidget() != nullptr) parentWidget()->setWindowTitle(ToQString(title));
}

void CGraphonMDIWnd::ScanRatings(int direction) {
    // The scan runs to its end inside this call, so the wait cursor covers all of it. Each
    // override must be paired with one restore, because Qt keeps them on a stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    plot_->ScanRatings(direction);
    QApplication::restoreOverrideCursor();
}

std::optional<TickerNames> CGraphonMDIWnd::MainTicker() const {
    const marketdb::Ticker* ticker = document_->MainTicker();
    if (ticker == nullptr) return std::nullopt;
    return TickerNames{.symbol = ticker->GetSymbol(), .code = ticker->GetURC()};
}

void CGraphonMDIWnd::ToggleLogScale() {
    plot_->ToggleLogScale();
    // The check mark is set from the chart's state after the toggle. A click on a checkable action
    // flips the mark by itself while a call from elsewhere does not, and this makes both end the
    // same.
    logScale_->setChecked(LogScale());
}

OverlaySettings CGraphonMDIWnd::OverlayLook() const {
    // The program's overlay settings are handed over as the base from which the chart gives its
    // look.
    return document_->Chart().OverlayLook(program_.Settings().overlay);
}

bool CGraphonMDIWnd::CanSplit() const {
    // The namespace is needed: a plain CanSplit would find this member, which takes no document.
    return chart::CanSplit(*document_);
}

bool CGraphonMDIWnd::Split(QWidget* parent) {
    return SplitTicker(parent, *document_);
}

bool CGraphonMDIWnd::IsStock() const {
    const marketdb::Ticker* ticker = document_->ShownTicker();
    return ticker != nullptr && ticker->GetClass() == marketdb::ClassType::Stock;
}

bool CGraphonMDIWnd::Rated() const {
    return document_->Chart().Shown().Facts().rated;
}

std::optional<CursorRating> CGraphonMDIWnd::RatingAtCursor() const {
    auto rating = document_->Rating();
    const marketdb::Ticker* ticker = document_->ShownTicker();
    // Both a rating and a shown ticker are needed; with either one absent the result is nothing,
    // not a half-filled entry.
    if (!rating || ticker == nullptr) return std::nullopt;
    return CursorRating{.description = ticker->GetDescription(), .rating = std::move(*rating)};
}

bool CGraphonMDIWnd::ShowsOverlayPanes() const {
    return document_->Chart().Overlay() != nullptr && document_->Chart().OverlayPanesUp();
}

bool CGraphonMDIWnd::MoveOverlay(const std::string& symbol) {
    OverlaySettings look = OverlayLook();
    look.ticker = symbol;
    plot_->ApplyOverlay(look);
    // Success is read from the document after the attempt, not from ApplyOverlay. The symbol goes
    // through ChartKey first, so that it is compared in the form the document keeps.
    return document_->OverlaySymbol() == ChartKey(symbol);
}

}  // namespace tickvane::chart
