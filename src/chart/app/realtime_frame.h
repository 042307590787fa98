#pragma once

#include <QToolBar>
#include <memory>
#include <string>

#include "chart/app/chart_program.h"
#include "chart/app/chart_window.h"
#include "chart/app/h_slider.h"
#include "chart/app/print/chart_printing.h"
#include "chart/core/model/explore_state.h"
#include "chart/core/model/tag_list.h"
#include "chart/core/view/chart_host.h"
#include "chart/core/view/chart_view.h"
#include "chart/core/view/realtime_plot.h"
#include "quotes/quote_service.h"

// The window of one realtime chart: a live ticker's view with its interval buttons. It answers what the view asks of
// its host and what the main window asks of any chart.
namespace tickvane::chart {

class RealtimeChartWindow : public ChartWindow, public ChartHost, public ChartView, public SelfPrintingChart {
    Q_OBJECT

public:
    // `program` and `service` must outlive the window.
    RealtimeChartWindow(ChartProgram& program, quotes::QuoteService& service, const std::string& symbol,
                        QWidget* parent = nullptr);
    ~RealtimeChartWindow() override;

    [[nodiscard]] RealtimePlot& Plot() { return *plot_; }
    // Asks the service to send the ticker's bars again, after a reconnection.
    void RefreshTicker();

    // ChartWindow
    [[nodiscard]] ChartView& View() override { return *this; }
    [[nodiscard]] bool Open(std::string_view symbol) override;
    [[nodiscard]] bool ToldWhyOpenFailed() const override { return true; }
    [[nodiscard]] std::string ChartName() const override { return Symbol(); }
    [[nodiscard]] std::optional<TickerNames> MainTicker() const override;
    [[nodiscard]] indicators::IndicatorLibrary& Library() override { return plot_->Library(); }
    [[nodiscard]] ExploreState& Explore() override { return explore_; }
    [[nodiscard]] TagState& Tags() override { return tags_; }
    [[nodiscard]] bool ShowsOverlayPanes() const override { return false; }
    [[nodiscard]] bool MoveOverlay(const std::string& symbol) override;

    // ChartView
    [[nodiscard]] ChartType Kind() const override { return ChartType::Realtime; }
    [[nodiscard]] QWidget& Widget() override { return *plot_; }
    [[nodiscard]] std::string Symbol() const override;
    [[nodiscard]] bool HasData() const override { return plot_->HasData(); }
    [[nodiscard]] bool IsWeekly() const override { return false; }
    [[nodiscard]] BusinessDay CursorDate() const override;
    [[nodiscard]] bool ShowTicker(std::string_view symbol, ChartPeriod period) override;
    [[nodiscard]] bool Reload(ChartPeriod period) override;
    // Realtime charts have no date command.
    bool GoToDate(BusinessDay) override { return false; }
    void ShowLastBar() override;
    void StepCursor(int direction) override;
    [[nodiscard]] std::vector<IndId> ShownIndicators() const override;
    void RefreshLayout() override;
    void Redraw() override { plot_->update(); }
    // A realtime chart has its intervals instead of periods.
    [[nodiscard]] bool SetPeriod(ChartPeriod) override { return false; }
    void ToggleZoom() override;
    void CopyToClipboard() override;

    // SelfPrintingChart
    [[nodiscard]] std::string PrintTitle() const override { return Symbol(); }
    [[nodiscard]] bool HasPrintData() const override { return plot_->HasData(); }
    [[nodiscard]] int PrintedPages() const override { return plot_->PrintedPages(); }
    [[nodiscard]] std::unique_ptr<shared::PageSource> PrintPages(bool monochrome) override {
        return std::make_unique<RealtimePages>(*plot_, monochrome);
    }

    // ChartHost
    [[nodiscard]] const ChartSettings& Settings() const override { return program_.Settings(); }
    [[nodiscard]] const ChartStyle& Style() const override { return program_.Style(); }
    [[nodiscard]] ChartTool* CurrentTool() const override { return program_.CurrentTool(); }
    [[nodiscard]] std::optional<ChartQuote> Quote(std::string_view symbol) const override {
        return program_.Quote(symbol);
    }
    void SetSlider(SliderRange, BusinessDay) override {}
    void ShowStatus(std::string_view text) override;
    void ShowMessage(std::string_view text) override;
    void CursorMoved() override { emit cursorChanged(); }
    void TitleChanged(std::string_view title) override;
    void ShowNews(BusinessDay day) override { emit newsRequested(day); }

private:
    void AddDefaultPanes();
    // The slider bar under the view: a bar older, the slider over the bars, a bar newer.
    void BuildSliderBar();
    void UpdateSliderBar();

    ChartProgram& program_;
    RealtimePlot* plot_ = nullptr;
    QToolBar* bar_ = nullptr;
    QAction* stepLeft_ = nullptr;
    QAction* stepRight_ = nullptr;
    CHSlider* slider_ = nullptr;
    ExploreState explore_;
    TagState tags_;
};

}  // namespace tickvane::chart
