#pragma once

#include <QTreeWidget>

#include "reports/viewer/rpt_tree_view.h"

namespace tickvane::test {

// The list `list` (counted from 1) of the report whose code is `code`, in lectern's report tree; null when the tree
// holds no such report.
inline QTreeWidgetItem* ReportList(QTreeWidget& tree, int code, int list) {
    QTreeWidgetItem* root = tree.topLevelItem(0);
    for (int f = 0; f < root->childCount(); ++f) {
        for (int r = 0; r < root->child(f)->childCount(); ++r) {
            QTreeWidgetItem* report = root->child(f)->child(r);
            if (reports::viewer::CRptTreeView::ItemData(report) == code) return report->child(list - 1);
        }
    }
    return nullptr;
}

}  // namespace tickvane::test
