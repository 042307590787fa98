#pragma once

#include <array>

#include "chart/app/settings/chart_refresh.h"
#include "chart/app/settings/settings_form.h"
#include "platform/colors.h"
#include "shared/controls/property_sheet.h"

class QSpinBox;

// "Plot properties": the settings, colours and expert-rating scan thresholds that all charts share. Each page keeps
// the values it found when the sheet was made and puts them back on Cancel.
namespace tickvane::chart {

class PaletteEditor;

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

class CPlotPropertySheet : public shared::PropertySheet {
    Q_OBJECT

public:
    CPlotPropertySheet(ChartSettings& settings, bool newsAvailable, const ChartRefresh& refresh, QWidget* parent);
};

}  // namespace tickvane::chart
