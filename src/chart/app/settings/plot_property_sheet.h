#pragma once

#include <QPointer>
#include <array>

#include "chart/app/settings/chart_refresh.h"
#include "chart/app/settings/interval_tabs.h"
#include "chart/app/settings/settings_form.h"
#include "platform/colors.h"
#include "shared/controls/property_sheet.h"

class QSpinBox;

// "Plot properties": the settings, colours and expert-rating scan thresholds that all charts share, or the interval
// buttons of the active realtime chart. Each page keeps the values it found when the sheet was made and puts them
// back on Cancel.
namespace tickvane::chart {

class PaletteEditor;
class RealtimePlot;

class CPlotSettingsPage : public shared::PropertyPage {
    Q_OBJECT

public:
    // `settings` and `refresh` must outlive the page.
    CPlotSettingsPage(ChartSettings& settings, bool newsAvailable, const ChartRefresh& refresh);

    [[nodiscard]] bool Apply() override;
    void Cancel() override;

private:
    ChartSettings& settings_;
    const ChartRefresh& refresh_;
    DisplaySettings saved_;
    SettingsForm* form_;
};

class CPlotColorPage : public shared::PropertyPage {
    Q_OBJECT

public:
    explicit CPlotColorPage(const ChartRefresh& refresh);

    [[nodiscard]] bool Apply() override;
    void Cancel() override;
    [[nodiscard]] PaletteEditor& Editor() { return *editor_; }

private:
    const ChartRefresh& refresh_;
    std::array<int, platform::kColorItemCount> saved_;
    PaletteEditor* editor_;
};

class CPlotERPage : public shared::PropertyPage {
    Q_OBJECT

public:
    explicit CPlotERPage(ChartSettings& settings);

    [[nodiscard]] bool Apply() override;
    void Cancel() override;

private:
    ChartSettings& settings_;
    int savedUp_;
    int savedDown_;
    QSpinBox* up_;
    QSpinBox* down_;
};

// The interval buttons of one realtime chart. Apply gives the chart the edited buttons and shows its bars in the
// selected interval anew; a button writes them into the settings as the defaults of new realtime charts.
class CPlotScalingPage : public shared::PropertyPage {
    Q_OBJECT

public:
    // `settings` must outlive the page.
    CPlotScalingPage(RealtimePlot& view, ChartSettings& settings);

    [[nodiscard]] bool Apply() override;
    void Cancel() override;
    [[nodiscard]] IntervalTabs& Tabs() { return *tabs_; }
    void UseForNewCharts();

private:
    QPointer<RealtimePlot> view_;
    ChartSettings& settings_;
    IntervalButtons saved_;
    bool applied_ = false;
    IntervalTabs* tabs_;
};

class CPlotPropertySheet : public shared::PropertySheet {
    Q_OBJECT

public:
    // With a realtime chart active its Scaling page takes the place of the expert-rating scan's.
    CPlotPropertySheet(ChartSettings& settings, bool newsAvailable, const ChartRefresh& refresh, QWidget* parent,
                       RealtimePlot* realtime = nullptr);
};

}  // namespace tickvane::chart
