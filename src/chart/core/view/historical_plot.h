#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "chart/core/model/chart_document.h"
#include "chart/core/view/chart_host.h"
#include "chart/core/view/chart_view.h"

// The view of a historical chart. It keeps the painted chart as an image and paints only the cursor over it, so a
// cursor move costs a line; scrolling, resizing and settings paint the image anew.
namespace tickvane::chart {

class HistoricalPlot : public QWidget, public ChartView, public ChartSurface {
    Q_OBJECT

public:
    // `document` and `host` must outlive the view.
    HistoricalPlot(ChartDocument& document, ChartHost& host, QWidget* parent = nullptr);

    [[nodiscard]] ChartDocument& Document() { return document_; }

    // ChartView
    [[nodiscard]] ChartType Kind() const override { return ChartType::Historical; }
    [[nodiscard]] QWidget& Widget() override { return *this; }
    [[nodiscard]] std::string Symbol() const override;
    [[nodiscard]] bool HasData() const override { return document_.HasData(); }
    [[nodiscard]] bool IsWeekly() const override { return document_.Period() == ChartPeriod::Weekly; }
    [[nodiscard]] BusinessDay CursorDate() const override { return document_.Chart().CursorBar(); }
    [[nodiscard]] bool ShowTicker(std::string_view symbol, ChartPeriod period) override;
    [[nodiscard]] bool Reload(ChartPeriod period) override;
    bool GoToDate(BusinessDay day) override;
    void ShowLastBar() override;
    void StepCursor(int direction) override;
    // The cursor to the next bar whose expert rating reaches the scan thresholds of the settings.
    void ScanRatings(int direction);
    [[nodiscard]] std::vector<IndId> ShownIndicators() const override;
    void RefreshLayout() override;
    void Redraw() override;

    // ChartSurface
    [[nodiscard]] std::optional<IndId> PaneAt(QPoint point) const override;
    [[nodiscard]] BusinessDay DayAt(IndId pane, int x) const override;
    [[nodiscard]] double ValueAt(IndId pane, int y) const override;
    [[nodiscard]] std::optional<int> XOf(IndId pane, BusinessDay day) const override;
    [[nodiscard]] int YOf(IndId pane, double value) const override;
    [[nodiscard]] QWidget& SurfaceWidget() override { return *this; }
    [[nodiscard]] std::span<const PlacedDrawing> PlacedDrawings() const override { return placed_; }
    [[nodiscard]] drawings::TickerAttributes* Drawings() override { return document_.ShownAttributes(); }
    bool StoreDrawings() override;
    [[nodiscard]] bool TakesDrawings(IndId pane) const override;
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

    // ChartView commands
    bool SetPeriod(ChartPeriod period) override;
    void ToggleZoom() override;
    void CopyToClipboard() override;

    // Commands of a historical chart.
    void ToggleLogScale();
    void ToggleWeekly();
    // Makes `look` this chart's overlay settings and loads its ticker; an empty ticker removes the overlay.
    void ApplyOverlay(const OverlaySettings& look);
    void SwitchShownPanes();
    // The slider's notifications: page left and right, a thumb dropped at a position.
    void PageBy(int direction);
    void ThumbDroppedAt(int position);
    // Panes for the indicators charted in new charts.
    void AddDefaultPanes(std::span<const IndId> ids);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] const Pane* FindPane(IndId id) const;
    void Changed();  // after a new ticker or period: slider, title, image
    void Relayout();
    void Rebuild();
    void AfterMove(Moved moved);
    void OpenNewsAt(QPoint point);
    // A click on the date strip moves the cursor there, a right click also scrolls that bar to the right edge; a
    // click on the scale of the ticker whose panes are not up brings them up. False elsewhere.
    bool ClickOnScales(QPoint point, bool right);

    ChartDocument& document_;
    ChartHost& host_;
    QImage cache_;
    std::vector<PlacedDrawing> placed_;  // by the last paint of the cache
    bool stale_ = true;
    bool laidOut_ = false;
};

}  // namespace tickvane::chart
