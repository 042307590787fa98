#pragma once

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QObject>
#include <QToolBar>
#include <functional>
#include <string>

#include "chart/app/chart_program.h"
#include "chart/app/chart_window.h"
#include "chart/app/lists/heir_list.h"
#include "chart/app/lists/list_combo.h"
#include "chart/core/model/explore_state.h"

// The commands that move a chart through the explore list and keep the tag list: Right, Left, Up, Down, Tag, Untag
// and Set Tag List, the explore list's box on the toolbar, the tag button, and the tree of the explore list.
namespace tickvane::chart {

class ExploreCommands : public QObject {
    Q_OBJECT

public:
    // What the commands ask of the main window.
    struct Frame {
        std::function<ChartWindow*()> activeChart;
        // Charts the symbol in place of the active chart's ticker.
        std::function<void(const std::string& symbol)> chart;
        std::function<void(const std::string& tickers, bool newWindows)> chartMany;
        // The tag list changed: its status pane shows it.
        std::function<void()> tagListChanged;
        // The active chart shows another ticker in place: the control panel takes it again.
        std::function<void()> chartChanged;
    };

    // `program` must outlive the commands; their actions and widgets are children of `parent`.
    ExploreCommands(QWidget& parent, ChartProgram& program, Frame frame);

    void AddExploreMenu(QMenu& menu);
    void AddTagMenu(QMenu& menu);
    void AddToToolBar(QToolBar& toolbar);
    [[nodiscard]] QAction& ViewTreeAction() { return *viewTree_; }
    // The tree of the explore list, for the window that shows it; ViewTreeAction, checkable, asks that window to.
    [[nodiscard]] CHeirList& Tree() { return *tree_; }

    // Recomputes the chart's neighbours and tag state, as after every change of its ticker.
    void Refresh(ChartWindow& chart);
    // Enables the commands for the active chart.
    void UpdateCommands();
    // The explore list named in the settings changed.
    void ExploreListChanged();
    // The tag list changed, in this program or another: the active chart's tag state follows.
    void TagListChanged();
    // Another chart became active: the tree shows its ticker.
    void FollowActiveChart();

private:
    void BuildActions();
    void BuildListBox();
    void BuildTree();
    void Move(ExploreDirection direction);
    void Tag();
    void Untag();
    void AfterTagging(ChartWindow& chart);
    void TellListNotChanged(const std::string& list);
    // Shows `symbol` as the chart's overlay; false when it cannot be overlaid.
    bool SetOverlayAndRefresh(ChartWindow& chart, const std::string& symbol);
    void SetTagList();
    void ChooseExploreList(const QString& name);
    QAction* Add(const QString& text, const QKeySequence& key, const QString& tip, const std::function<void()>& run);

    QWidget& parent_;
    ChartProgram& program_;
    Frame frame_;
    QAction* right_;
    QAction* left_;
    QAction* up_;
    QAction* down_;
    QAction* tag_;
    QAction* untag_;
    QAction* setTagList_;
    QAction* tagButton_;
    QAction* viewTree_;
    ListCombo* lists_;
    CHeirList* tree_;
};

}  // namespace tickvane::chart
