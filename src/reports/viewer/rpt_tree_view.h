#pragma once

#include <QTreeWidget>
#include <optional>

#include "reports/db/report_loader.h"

namespace tickvane::reports::viewer {

class CLecternDoc;
class CRptListView;

// The report catalogue as a tree: the root, the nine folders, their reports and the two lists of a report that has
// them. Selecting a report or a list shows it in the report list; items marked for printing carry the print icon.
class CRptTreeView : public QTreeWidget {
    Q_OBJECT

public:
    // Both must outlive the tree.
    CRptTreeView(CLecternDoc& document, CRptListView& list, QWidget* parent = nullptr);

    void Refill();
    // Shows the selected report or list again, as read from the databases now; after a generator run.
    void ShowCurrent();

    // The width that shows the longest name in the tree, its folders open.
    [[nodiscard]] int PreferredWidth() const;

    // The folder of the selection; 0 for none or the root.
    [[nodiscard]] int GetSelectedFolder() const;

    struct SelectedReport {
        int code = 0;
        db::ListChoice choice = db::ListChoice::Report;
    };
    // A report that shows without choosing a list: a report of one list, or one of the two lists.
    [[nodiscard]] std::optional<SelectedReport> GetSelectedReport() const;
    // Whether the root, a report or a list is selected.
    [[nodiscard]] bool IsReportSelected() const;

    // While busy the generator holds the databases: no sheet or dialog that reads or writes them opens.
    void SetBusy(bool busy) { busy_ = busy; }

    void OnGlobalProperties();
    void OnReportProperties();
    void OnCurrentCriteria();

    // The data of an item: 0 the root, 1 and 2 a report's lists, 11 to 999 a report, 1000 to 1008 a folder.
    [[nodiscard]] static int ItemData(const QTreeWidgetItem* item);
    // Whether the item carries the print icon: it, or a list in it, is printed by Print All.
    [[nodiscard]] static bool IsMarked(const QTreeWidgetItem* item);

signals:
    void SelectionMoved();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnSelectionChanged();
    void ShowItem(QTreeWidgetItem* item);
    // A report of two lists shows its name, opens to show them, and asks which one to show.
    void ShowListChoice(QTreeWidgetItem& report);
    void OpenReportProperties(QTreeWidgetItem* item);
    void UpdatePrintIcons(QTreeWidgetItem* report, bool upper, bool lower);
    void SetMarked(QTreeWidgetItem* item, bool marked);
    // The report item and its folder for an item of a report or of one of its lists.
    [[nodiscard]] std::pair<QTreeWidgetItem*, int> ReportAndFolder(QTreeWidgetItem* item) const;

    CLecternDoc& document_;
    CRptListView& list_;
    bool filling_ = false;
    bool busy_ = false;
};

}  // namespace tickvane::reports::viewer
