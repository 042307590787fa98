#pragma once

#include <QDialog>

#include "chart/app/settings/interval_tabs.h"
#include "chart/core/model/chart_settings.h"

// "Default Intraday Intervals": the six interval buttons that new realtime charts take. OK writes them into the
// settings; Cancel leaves the settings as they were.
namespace tickvane::chart {

class CIntervals : public QDialog {
    Q_OBJECT

public:
    // `settings` must outlive the dialog.
    CIntervals(QWidget* parent, ChartSettings& settings);

    [[nodiscard]] IntervalTabs& Tabs() { return *tabs_; }

    void accept() override;

private:
    ChartSettings& settings_;
    IntervalTabs* tabs_;
};

}  // namespace tickvane::chart
