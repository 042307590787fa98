#pragma once

#include <QButtonGroup>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/core/model/library_indicators.h"
#include "chart/core/model/realtime_window.h"
#include "chart/core/render/realtime_drawings.h"
#include "chart/core/render/realtime_painter.h"
#include "chart/core/view/chart_host.h"
#include "chart/core/view/chart_view.h"
#include "drawings/ticker_attributes.h"
#include "indicators/indicator_library.h"
#include "quotes/live_ticker.h"
#include "quotes/quote_service.h"
#include "shared/printing/page_source.h"

// The view of a realtime chart: a live ticker's bars in a price pane and indicator panes, over six interval buttons.
// It paints through a back buffer, follows new bars while the newest is in view, and holds updates while asked to.
namespace tickvane::chart {

// How opening a ticker on the quote service ended; each but Opened has told the user why, as the texts below say.
enum class RealtimeOpen { Opened, NoConnection, Refused, NoSuchTicker, NoData, Cancelled };

inline constexpr const char* kUnableToConnect = "Unable to connect to your Realtime Service Provider.";
inline constexpr const char* kNoDataFor = "No data available for ticker ";
inline constexpr const char* kInvalidTicker = " - No data or invalid ticker name";

// Indicators compute over the live bars as they stand: business days, times, prices and volume.
[[nodiscard]] indicators::BarSeries LiveIndicatorBars(const quotes::LiveSeries& series);

class RealtimePlot : public QWidget, public ChartSurface {
    Q_OBJECT

public:
    // `service` and `host` must outlive the view.
    RealtimePlot(quotes::QuoteService& service, ChartHost& host, QWidget* parent = nullptr);
    ~RealtimePlot() override;

    // Connects when not connected, subscribes and waits up to `timeOutSeconds` for the history, with a box once a
    // second has passed. Any earlier ticker of the view is closed first.
    RealtimeOpen OpenTicker(std::string_view symbol, int timeOutSeconds);
    // Asks for the ticker's bars again. A service that is down is connected first; when that fails the user is told
    // and the result is false (the chart has nothing left to show).
    bool RefreshData();

    // Asked when the service was never set up or cannot be reached: true when the user set it up anew. The quote
    // service's setup dialog by default.
    void SetSetupPrompt(std::function<bool()> prompt) { setupPrompt_ = std::move(prompt); }

    [[nodiscard]] quotes::LiveTicker* Ticker() { return ticker_.get(); }
    [[nodiscard]] const quotes::LiveTicker* Ticker() const { return ticker_.get(); }
    [[nodiscard]] bool HasData() const { return ticker_ && ticker_->HasData(); }
    [[nodiscard]] const realtime::RealtimeWindow* Window() const { return window_.get(); }
    [[nodiscard]] indicators::IndicatorLibrary& Library() { return library_; }

    // The interval buttons, copied from the settings at construction; an index outside 0 to 5 is clamped.
    [[nodiscard]] const IntervalButton& Interval(int index) const;
    void SetIntervalButton(int index, IntervalButton button);
    void SetIntervalButtons(const std::array<IntervalButton, kIntervalButtons>& buttons);
    [[nodiscard]] int CurrentInterval() const { return currentInterval_; }
    void SetInterval(int index);

    // Panes by indicator id; the callers lay out and repaint.
    void AddIndicatorPane(IndId id);
    void RemoveIndicatorPane(IndId id);
    [[nodiscard]] bool HasIndicatorPane(IndId id) const;
    void AddPriceOverlay(IndId id);
    void RemovePriceOverlay(IndId id);
    [[nodiscard]] const std::vector<IndId>& IndicatorPanes() const { return panes_; }
    [[nodiscard]] std::vector<realtime::LayoutMode> LayoutModes() const { return modes_; }
    // The indicators charted, over the price pane and in panes of their own.
    [[nodiscard]] std::vector<IndId> ShownIndicators() const;

    void LayoutCharts();
    // The pane under a point: 0 the price pane, k the k-th indicator pane.
    [[nodiscard]] std::optional<std::size_t> PaneIndexAt(QPoint point) const;
    // The first zoom shows the pane under the point alone, the next restores them all.
    void ZoomAt(QPoint point);

    // The window ends at the newest bar, which takes the cursor.
    void ShowNewestBar();
    void StepLeft();
    void StepRight();
    // The slider's commands: a window older (-1) or newer (+1), and the thumb dropped at a slider position.
    void PageBy(int direction);
    void ThumbDroppedAt(int position);

    // The expert rating of the cursor bar, for a ticker whose attributes say it is rated; nothing otherwise.
    [[nodiscard]] std::optional<indicators::ExpertRating> CursorRating() const;

    // While held, live updates wait; the last release delivers one.
    void HoldUpdates();
    void ReleaseUpdates();

    // The chart as it is painted on screen.
    [[nodiscard]] QImage Render(QSize size);

    // Prints the panes in rows on as many pages as they need (one when a pane is zoomed), each page headed by the
    // bars it shows, with bars 12 pixels apart and the chart font at 10 points. Nothing without data.
    void Print(QPagedPaintDevice& device);
    [[nodiscard]] int PrintedPages() const;
    // Page `number`, from 1, into `area` of the painter's device; true if another page follows.
    bool PaintPrintedPage(QPainter& painter, const QRectF& area, int number, bool monochrome) const;

    // ChartSurface: the drawing tools on the panes, whose drawings are the ticker's realtime ones. A pane is named by
    // its indicator id, kPricePaneId for the price pane.
    [[nodiscard]] std::optional<IndId> PaneAt(QPoint point) const override;
    [[nodiscard]] BusinessDay DayAt(IndId pane, int x) const override;
    [[nodiscard]] double ValueAt(IndId pane, int y) const override;
    [[nodiscard]] std::optional<int> XOf(IndId pane, BusinessDay day) const override;
    [[nodiscard]] int YOf(IndId pane, double value) const override;
    [[nodiscard]] QWidget& SurfaceWidget() override { return *this; }
    [[nodiscard]] std::span<const PlacedDrawing> PlacedDrawings() const override { return placed_; }
    [[nodiscard]] drawings::TickerAttributes* Drawings() override { return attributes_.get(); }
    bool StoreDrawings() override;
    [[nodiscard]] bool TakesDrawings(IndId pane) const override { return PaneIndexOf(pane).has_value(); }
    [[nodiscard]] DrawingAnchor AnchorAt(IndId pane, BusinessDay day) const override;
    [[nodiscard]] Rect DrawingLimit(IndId pane) const override;
    [[nodiscard]] Rect ReadoutRect(IndId pane) const override;
    [[nodiscard]] std::pair<std::string, std::string> ReadoutAt(IndId pane, QPoint point) const override;
    [[nodiscard]] SurfaceLook Look() const override;
    void SettleEdited(drawings::Attribute& drawing) const override;
    bool ExtendTrendLine(drawings::Attribute& line) const override;
    [[nodiscard]] bool OnScales(QPoint point) const override;
    [[nodiscard]] ScaleZone ScaleZoneAt(QPoint point) const override;
    void UpdateOverlay() override { update(); }
    [[nodiscard]] bool RealtimeDrawings() const override { return true; }
    [[nodiscard]] drawings::AttributePoint PointAt(IndId pane, QPoint point) const override;
    [[nodiscard]] DrawingAnchor AnchorAtPoint(IndId pane, const drawings::AttributePoint& point) const override;
    // Delete leaves a realtime chart's drawings alone; their menu deletes them.
    [[nodiscard]] bool DeleteKeyDeletes() const override { return false; }

signals:
    // The cursor bar moved or the bars under it changed: the control panel's quote follows.
    void cursorMoved();
    void titleChanged(const QString& title);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Live updates are taken at most this often, so that a fast feed costs a chart no more than that many repaints.
    static constexpr int kUpdateMs = 20;
    void BarsArrived();
    void BarsChanged();
    void ComputeIndicators();
    void BuildIntervalBar();
    void ShowIntervalButtons();
    void PaintPanes(QPainter& painter, QSize size);
    [[nodiscard]] std::vector<realtime::PaneToPaint> Panes() const;
    [[nodiscard]] std::string Readout() const;
    [[nodiscard]] realtime::LayoutTexts Texts() const;
    [[nodiscard]] static realtime::LayoutTexts TextsOf(const QFontMetrics& metrics);
    // The chart's look on paper: the printed font, text that shows on white, and the black-and-white set if asked.
    [[nodiscard]] ChartStyle PaperStyle(bool monochrome) const;
    // The two lines over a printed page: the bars it shows, its number, the ticker and its last price.
    void PaintPageHeader(QPainter& painter, const Rect& area, const realtime::RealtimeWindow& paper, int number) const;
    RealtimeOpen Fail(RealtimeOpen outcome, const std::string& message);
    // Serves the socket until the opened ticker's history is in, the service says there is no such ticker, the
    // time runs out or the user cancels; anything but Opened was told and leaves the view without a ticker.
    RealtimeOpen WaitForHistory(int timeOutSeconds);
    // The newly opened ticker's bars, drawings, indicators and panes, the window on its newest bar.
    void ShowOpenedTicker();
    // The position in the panes of the pane with that id; nothing for a pane not shown.
    [[nodiscard]] std::optional<std::size_t> PaneIndexOf(IndId paneId) const;
    [[nodiscard]] IndId PaneIdOf(std::size_t index) const;
    // The indicator number that the pane's drawings carry, kPricePane for prices.
    [[nodiscard]] IndNumber DrawingNumberOf(std::size_t index) const;
    [[nodiscard]] IndId PaneOfDrawing(const drawings::Attribute& drawing) const;
    // The pane's values and bars as its last paint laid them out.
    [[nodiscard]] std::optional<realtime::Mapping> MappingOf(std::size_t index) const;
    // The bar under x in the pane, the nearest one for an x beside the bars; -1 without bars.
    [[nodiscard]] int BarNear(std::size_t index, int x) const;
    [[nodiscard]] std::vector<const drawings::Attribute*> DrawingList() const;
    void PaintDrawingsOf(QPainter& painter, const std::vector<realtime::PaneToPaint>& panes,
                         const std::vector<realtime::PaintedPane>& painted, const realtime::PaintOptions& options,
                         std::vector<PlacedDrawing>* placed) const;
    // The current tool selects, types or draws: live updates wait until it lets go.
    [[nodiscard]] bool ToolHoldsChart() const;
    void ToolLetGo();

    quotes::QuoteService& service_;
    ChartHost& host_;
    std::function<bool()> setupPrompt_;
    std::unique_ptr<quotes::LiveTicker> ticker_;
    std::unique_ptr<realtime::RealtimeWindow> window_;
    std::unique_ptr<drawings::TickerAttributes> attributes_;  // the ticker's realtime drawings
    std::vector<realtime::PaintedPane> painted_;              // by the last screen paint, one a pane
    std::vector<PlacedDrawing> placed_;                       // likewise
    indicators::IndicatorLibrary library_;
    LibraryIndicators indicators_{library_};
    std::vector<IndId> panes_;     // indicator ids of the indicator panes, top to bottom
    std::vector<IndId> overlays_;  // indicator ids over the price pane
    std::vector<realtime::LayoutMode> modes_{realtime::LayoutMode::Normal};
    std::vector<realtime::Regions> regions_{realtime::Regions{}};
    std::array<IntervalButton, kIntervalButtons> intervals_;
    int currentInterval_ = 1;
    QWidget* intervalBar_ = nullptr;
    QButtonGroup* intervalButtons_ = nullptr;
    QTimer* updateTimer_ = nullptr;
    int holds_ = 0;
    bool heldUpdate_ = false;
};

// A print job's pages of a realtime chart. The chart's live updates wait while the pages exist, so every page shows
// the same bars.
class RealtimePages : public shared::PageSource {
public:
    RealtimePages(RealtimePlot& plot, bool monochrome);
    ~RealtimePages() override;
    RealtimePages(const RealtimePages&) = delete;
    RealtimePages& operator=(const RealtimePages&) = delete;

    [[nodiscard]] int PageCount() const;
    bool PaintPage(QPainter& painter, const QRectF& page, int index) override;

private:
    QPointer<RealtimePlot> plot_;
    bool monochrome_;
};

}  // namespace tickvane::chart
