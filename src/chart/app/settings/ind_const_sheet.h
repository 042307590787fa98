#pragma once

#include "chart/app/settings/chart_refresh.h"
#include "chart/app/settings/color_entries.h"
#include "indicators/indicator_library.h"
#include "shared/controls/property_sheet.h"

class QTabWidget;

// "%s indicator properties": the constants and the line colours of one indicator of a chart. Each page keeps what
// the indicator had when the sheet was made; OK stores the page's values as the preferences of the chart's kind of
// ticker, Cancel stores the kept ones again, and both reload the charts.
namespace tickvane::chart {

class ConstantsEditor;
class PaletteEditor;

class CIndConstPage : public shared::PropertyPage {
    Q_OBJECT

public:
    // `indicator` must outlive the page.
    CIndConstPage(indicators::Indicator& indicator, indicators::IndicatorLibrary& library, const ChartRefresh& refresh,
                  QWidget* parent = nullptr);

    [[nodiscard]] bool Apply() override;
    void Cancel() override;
    [[nodiscard]] ConstantsEditor& Editor() { return *editor_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void WatchLeaving();
    void Leave();

    indicators::Indicator& indicator_;
    indicators::IndicatorLibrary& library_;
    const ChartRefresh& refresh_;
    indicators::ConstantArray saved_;
    ConstantsEditor* editor_;
    QTabWidget* tabs_ = nullptr;
    bool shown_ = false;
};

class CIndColorPage : public shared::PropertyPage {
    Q_OBJECT

public:
    CIndColorPage(indicators::Indicator& indicator, indicators::IndicatorLibrary& library, const ChartRefresh& refresh,
                  QWidget* parent = nullptr);

    [[nodiscard]] bool Apply() override;
    void Cancel() override;
    [[nodiscard]] PaletteEditor& Editor() { return *editor_; }

private:
    void SetColors(const std::vector<ChartColorEntry>& entries);
    void Store();

    indicators::Indicator& indicator_;
    indicators::IndicatorLibrary& library_;
    const ChartRefresh& refresh_;
    std::vector<ChartColorEntry> saved_;
    PaletteEditor* editor_;
};

class CIndConstPropertySheet : public shared::PropertySheet {
    Q_OBJECT

public:
    // The constants page only when the indicator has constants. `refresh` must outlive the sheet.
    CIndConstPropertySheet(indicators::IndicatorLibrary& library, indicators::IndId id, const ChartRefresh& refresh,
                           QWidget* parent);
};

}  // namespace tickvane::chart
