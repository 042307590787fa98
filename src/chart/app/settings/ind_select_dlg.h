#pragma once

#include <QDialog>
#include <array>

#include "chart/app/settings/ind_selection.h"

class QListWidget;
class QToolButton;

// "Indicator Library": which indicators the charts show or print, and in which order. It edits the stored
// preferences, not a chart's, and ends with OK only when something moved, so callers refresh only then.
namespace tickvane::chart {

class CDlgIndSelect : public QDialog {
    Q_OBJECT

public:
    CDlgIndSelect(QWidget* parent, indicators::Selection which);

    void accept() override;

    // The upper pair (over the prices) is 0, the lower 1.
    [[nodiscard]] QListWidget& Available(int pair) { return *pairs_[static_cast<std::size_t>(pair)].available; }
    [[nodiscard]] QListWidget& Selected(int pair) { return *pairs_[static_cast<std::size_t>(pair)].selected; }
    void InsertSelected(int pair);
    void RemoveSelected(int pair);

private:
    struct PairWidgets {
        QListWidget* available = nullptr;
        QListWidget* selected = nullptr;
        QToolButton* insert = nullptr;
        QToolButton* remove = nullptr;
    };

    [[nodiscard]] SelectionPair& Model(int pair);
    void Show(int pair, int selectedRow, int availableRow);
    void UpdateButtons(int pair);

    indicators::Selection which_;
    indicators::IndicatorLibrary library_;
    IndicatorSelection selection_;
    std::array<PairWidgets, 2> pairs_{};
    bool changed_ = false;
};

}  // namespace tickvane::chart
