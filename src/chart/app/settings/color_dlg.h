#pragma once

#include <QDialog>
#include <vector>

#include "chart/app/settings/chart_refresh.h"
#include "chart/app/settings/color_entries.h"

// "Colors": a palette editor over a list of entries. Over the chart element items (`live` set) every change is put in
// at once and the charts follow; the caller puts the items back after Cancel. Otherwise only the entries change.
namespace tickvane::chart {

class PaletteEditor;

class CColorDlg : public QDialog {
    Q_OBJECT

public:
    // `entries` are the chart element items, in item order, when `live` is given; `monochromeItem` is the item whose
    // black-and-white colour the first entry takes.
    CColorDlg(QWidget* parent, std::vector<ChartColorEntry> entries, int monochromeItem,
              const ChartRefresh* live = nullptr);

    [[nodiscard]] const std::vector<ChartColorEntry>& Entries() const;
    [[nodiscard]] PaletteEditor& Editor() { return *editor_; }

private:
    void ApplyItem(int row);
    void ApplyAll();

    PaletteEditor* editor_;
    const ChartRefresh* live_;
};

// The chart element items' colours while the dialog runs, put back when it is cancelled.
[[nodiscard]] bool RunChartColors(QWidget* parent, const ChartRefresh& refresh);

}  // namespace tickvane::chart
