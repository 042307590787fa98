#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include "chart/core/view/historical_plot.h"
#include "chart/core/view/tools/drawing_commands.h"

// Every drawing of a historical chart's shown ticker but its news markers, one row each, to delete or to edit by
// their numbers. Each change is stored at once.
namespace tickvane::chart {

class CAttrEditDlg : public QDialog {
    Q_OBJECT

public:
    // `view` and `commands` must outlive the dialog.
    CAttrEditDlg(QWidget* parent, HistoricalPlot& view, DrawingCommands& commands);

    // Whether the chart has a ticker with drawings; without, the dialog has nothing to show.
    [[nodiscard]] static bool CanOpen(HistoricalPlot& view);

    [[nodiscard]] QListWidget& List() { return *list_; }

private:
    // Lists the drawings again and selects `keep`, else the first row.
    void Fill(const drawings::Attribute* keep);
    void UpdateButtons();
    void DeleteSelected();
    void DeleteAll();
    void EditSelected();
    [[nodiscard]] static drawings::Attribute* DrawingOf(const QListWidgetItem* item);

    HistoricalPlot& view_;
    DrawingCommands& commands_;
    QListWidget* list_;
    QPushButton* delete_;
    QPushButton* deleteAll_;
    QPushButton* edit_;
};

}  // namespace tickvane::chart
