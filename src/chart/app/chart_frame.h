/*
 * Declares a window that plays three parts at once: the chart window that the main window holds,
 * the host that its plot calls back, and the set of historical commands. Most short methods
 * forward to one of three places: the document for what is charted, the plot for what changes the
 * view, and the program for settings shared by all charts. Explore and tag state belong to the
 * single window.
 */
#pragma once

#include <QToolBar>
#include <QWidget>
#include <memory>

#include "chart/app/chart_program.h"
#include "chart/app/chart_window.h"
#include "chart/app/h_slider.h"
#include "chart/app/historical_commands.h"
#include "chart/core/model/chart_document.h"
#include "chart/core/model/explore_state.h"
#include "chart/core/model/tag_list.h"
#include "chart/core/view/chart_host.h"
#include "chart/core/view/historical_plot.h"

// The window of one historical chart: the view above its slider bar (expert-rating scans, cursor steps, the date
// slider and the log scale button). It answers what the view asks of its host, and offers the main window the
// commands of a historical chart.
namespace tickvane::chart {

class CGraphonMDIWnd : public ChartWindow, public ChartHost, public HistoricalCommands {
    Q_OBJECT

public:
    // `program` must outlive the window.
    CGraphonMDIWnd(ChartProgram& program, const std::string& symbol, QWidget* parent = nullptr);
    ~CGraphonMDIWnd() override;

    // ChartWindow
    [[nodiscard]] ChartView& View() override { return *plot_; }
    [[nodiscard]] bool Open(std::string_view symbol) override;
    // Checks for a ticker first, so a window whose Open failed gives an empty name, not the symbol
    // it was constructed with.
    [[nodiscard]] std::string ChartName() const override {
        return document_->HasTicker() ? document_->Symbol() : std::string();
    }
    [[nodiscard]] std::optional<TickerNames> MainTicker() const override;
    [[nodiscard]] indicators::IndicatorLibrary& Library() override { return document_->Library(); }
    [[nodiscard]] ExploreState& Explore() override { return explore_; }
    [[nodiscard]] TagState& Tags() override { return tags_; }
    [[nodiscard]] bool ShowsOverlayPanes() const override;
    [[nodiscard]] bool MoveOverlay(const std::string& symbol) override;
    // Returning the window itself, where the base returns null, is what makes the historical
    // commands available for this chart.
    [[nodiscard]] HistoricalCommands* Historical() override { return this; }

    // HistoricalCommands
    [[nodiscard]] HistoricalPlot& Plot() override { return *plot_; }
    [[nodiscard]] ChartDocument& Document() override { return *document_; }
    [[nodiscard]] bool LogScale() const override { return document_->Chart().LogScale(); }
    // Changes the plot and the button's check mark together; calling the plot directly would leave
    // the button behind.
    void ToggleLogScale() override;
    [[nodiscard]] bool HasOverlay() const override { return document_->Chart().Overlay() != nullptr; }
    [[nodiscard]] OverlaySettings OverlayLook() const override;
    [[nodiscard]] std::string OverlaySymbol() const override { return document_->OverlaySymbol(); }
    void ApplyOverlay(const OverlaySettings& look) override { plot_->ApplyOverlay(look); }
    void SwitchShownPanes() override { plot_->SwitchShownPanes(); }
    [[nodiscard]] bool CanSplit() const override;
    [[nodiscard]] bool Split(QWidget* parent) override;
    [[nodiscard]] bool IsStock() const override;
    [[nodiscard]] bool Rated() const override;
    // Negative scans left and positive scans right; the slider buttons pass -1 and +1.
    void ScanRatings(int direction) override;
    [[nodiscard]] std::optional<CursorRating> RatingAtCursor() const override;

    // ChartHost
    [[nodiscard]] const ChartSettings& Settings() const override { return program_.Settings(); }
    [[nodiscard]] const ChartStyle& Style() const override { return program_.Style(); }
    [[nodiscard]] ChartTool* CurrentTool() const override { return program_.CurrentTool(); }
    // Nothing while the program has no quote source, so the plot must cope without a quote.
    [[nodiscard]] std::optional<ChartQuote> Quote(std::string_view symbol) const override {
        return program_.Quote(symbol);
    }
    void SetSlider(SliderRange range, BusinessDay position) override;
    void ShowStatus(std::string_view text) override;
    void ShowMessage(std::string_view text) override;
    void CursorMoved() override;
    void TitleChanged(std::string_view title) override;
    void ShowNews(BusinessDay day) override { emit newsRequested(day); }

private:
    void BuildSliderBar();
    // The cursor and scan buttons, enabled only where they can move the cursor.
    void UpdateSliderButtons();

    ChartProgram& program_;
    // Owned here and created before the plot, which is constructed with a reference to it. The
    // pointer is not replaced after construction, and a new one would leave the plot with the old
    // document.
    std::unique_ptr<ChartDocument> document_;
    // The widgets below are plain pointers because Qt's parent and child tree owns them; they must
    // not be deleted here. They are null only until the constructor has built the plot and the
    // bar.
    HistoricalPlot* plot_ = nullptr;
    QToolBar* bar_ = nullptr;
    CHSlider* slider_ = nullptr;
    QAction* logScale_ = nullptr;
    QAction* stepLeft_ = nullptr;
    QAction* stepRight_ = nullptr;
    QAction* scanLeft_ = nullptr;
    QAction* scanRight_ = nullptr;
    // Handed out by reference through Explore() and Tags(), so the commands change this window's
    // state in place.
    ExploreState explore_;
    TagState tags_;
};

}  // namespace tickvane::chart
