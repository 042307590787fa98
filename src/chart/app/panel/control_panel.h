#pragma once

#include <QDockWidget>
#include <QPointer>
#include <array>
#include <functional>
#include <string>

#include "chart/app/panel/panel_chart.h"
#include "chart/app/settings/chart_refresh.h"
#include "chart/core/model/chart_settings.h"
#include "chart/core/view/historical_plot.h"
#include "chart/core/view/realtime_plot.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QGroupBox;
class QMainWindow;
class QMenu;
class QVBoxLayout;

// The control panel beside the charts: the quote of the active chart's cursor bar and the indicators it charts, in
// two lists whose selection is the chart's set of indicator panes. Only the user's clicks change a chart; filling
// the lists never does. Docked left or right, or floating.
namespace tickvane::chart {

class CCtrlPanel : public QDockWidget {
    Q_OBJECT

public:
    // `refresh` and `settings` must outlive the panel; the rating values are coloured by the settings' scan
    // thresholds as they are when the quote is shown.
    CCtrlPanel(const ChartRefresh& refresh, const ChartSettings& settings, QWidget* parent);

    // Shows this chart, or nothing. A chart that goes while attached leaves the panel empty.
    void SetPlot(HistoricalPlot* plot);
    void SetPlot(RealtimePlot* plot);
    // The attached chart of that kind; null when none is.
    [[nodiscard]] HistoricalPlot* Plot() const { return plot_; }
    [[nodiscard]] RealtimePlot* Realtime() const { return realtime_; }
    // After the attached chart's cursor moved or its data changed.
    void ShowQuote();

    [[nodiscard]] QListWidget& PriceList() { return *lists_[0]; }
    [[nodiscard]] QListWidget& PaneList() { return *lists_[1]; }
    [[nodiscard]] QString Caption() const { return caption_; }

    // Where the panel floats, also while docked, so that floating again puts it back; invalid before it first
    // floated. While floating only its height can be changed.
    [[nodiscard]] QRect FloatingRect() const { return floatingRect_; }
    void SetFloatingRect(const QRect& rect) { floatingRect_ = rect; }
    // Floats the panel at its floating rectangle, in front of the frame.
    void Float();
    // The explore list, which the panel can show in place of its indicator lists. The panel takes the tree.
    struct ExploreList {
        QWidget* tree = nullptr;
        std::function<void(const std::string& name)> load;      // the user list of that name
        std::function<void(const std::string& symbol)> select;  // its entry, without charting it
    };
    void SetExploreList(ExploreList list);
    // Shows the explore list, loaded afresh, or the indicator lists again; nothing without an explore list.
    void ToggleExploreList();
    // Loads the explore list the settings name and selects the attached chart's ticker in it.
    void RefreshExploreList();
    [[nodiscard]] bool ExploreListShown() const { return exploreShown_; }

    // The menu of a right click on the caption: the frame's commands that show and place the panel.
    [[nodiscard]] QMenu& CaptionMenu() { return *captionMenu_; }
    [[nodiscard]] QString DateText() const;
    [[nodiscard]] std::array<QString, 8> QuoteFieldTexts() const;

signals:
    // The lists changed the attached chart's panes.
    void panesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Attach(std::unique_ptr<PanelChart> chart);
    void BuildQuoteGroup(QWidget* body);
    void FillLists();
    void ClearQuote(const QString& date = {});
    void SelectChartInExploreList();
    void FloatingChanged(bool floating);
    void ShowField(QLabel& field, const QString& text);
    void ListChanged(int list);
    void EditConstants(QListWidgetItem* item);
    void ShowProperties(QListWidget& list, QPoint at);

    const ChartRefresh& refresh_;
    const ChartSettings& settings_;
    QPointer<HistoricalPlot> plot_;
    QPointer<RealtimePlot> realtime_;
    std::unique_ptr<PanelChart> chart_;  // what the panel shows of the attached one
    bool listsOverlay_ = false;          // the lists show the overlay's panes
    QString caption_;
    QGroupBox* quote_ = nullptr;
    QGroupBox* rating_ = nullptr;
    QLabel* date_ = nullptr;
    std::array<QLabel*, 8> fields_{};  // close, its change, high, its change, low, its change, open, its change
    QLabel* up_ = nullptr;
    QLabel* down_ = nullptr;
    std::array<QListWidget*, 2> lists_{};
    int fieldWidth_ = 0;  // of the close value
    QRect floatingRect_;
    ExploreList explore_;
    bool exploreShown_ = false;
    QVBoxLayout* body_ = nullptr;
    QMenu* captionMenu_;
};

// "Control Panel" commands: shown, docked left, docked right, allowed to float.
void AddPanelCommands(QMenu& menu, QMainWindow& frame, CCtrlPanel& panel);

}  // namespace tickvane::chart
