/*
 * Fills the tree of folders, reports and lists from the catalogue, and turns a selection into a
 * report in the list view. Each item carries one number whose range tells its kind: 0 is the root,
 * 1 to 10 a list under a report, 11 to 999 a report, and 1000 upwards a folder. Most methods here
 * branch on these ranges and climb to the parent for the rest. A selection passes through
 * OnSelectionChanged and ShowCurrent to ShowItem, or to ShowListChoice when a list must be picked
 * first. The property dialogs work on the same items and update the print icons afterwards.
 */
#include "reports/viewer/rpt_tree_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include "reports/db/catalogue.h"
#include "reports/db/catalogue_recordsets.h"
#include "reports/viewer/criteria_dialogs.h"
#include "reports/viewer/global_property_sheet.h"
#include "reports/viewer/lectern_doc.h"
#include "reports/viewer/rpt_list_view.h"
#include "reports/viewer/rpt_property_sheet.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_icons.h"

namespace tickvane::reports::viewer {
namespace {

constexpr int kDataRole = Qt::UserRole;
// Keeps the print mark as data, because an icon cannot be asked what it stands for.
constexpr int kMarkedRole = Qt::UserRole + 1;
constexpr int kFirstReport = 11;
constexpr int kFirstFolder = 1000;
constexpr int kWidthMargin = 6;
constexpr int kTextGapLetters = 3;

QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const std::string& text, int data) {
    auto* item = new QTreeWidgetItem(parent, QStringList{shared::ToQString(text)});
    item->setData(0, kDataRole, data);
    // The tooltip repeats the text, so a long name can be read in a narrow tree.
    item->setToolTip(0, item->text(0));
    return item;
}

}  // namespace

CRptTreeView::CRptTreeView(CLecternDoc& document, CRptListView& list, QWidget* parent)
    : QTreeWidget(parent), document_(document), list_(list) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setDragEnabled(false);
    header()->setStretchLastSection(true);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CRptTreeView::OnSelectionChanged);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int data = ItemData(item);
        // Double-clicking the item that is already selected changes no selection, so ShowCurrent
        // does not run. For a market log report this opens the date choice again, also after it
        // was declined.
        if (item->childCount() == 0 && db::ReadsMarketLog(data)) ShowItem(item);
    });
    connect(&document_, &CLecternDoc::Refreshing, this, &CRptTreeView::Refill);
}

int CRptTreeView::ItemData(const QTreeWidgetItem* item) {
    // A missing item gives 0, the same as the root, so callers may pass parent() without a check.
    return item == nullptr ? 0 : item->data(0, kDataRole).toInt();
}

bool CRptTreeView::IsMarked(const QTreeWidgetItem* item) {
    return item != nullptr && item->data(0, kMarkedRole).toBool();
}

// Sets the mark and the icon together, so that IsMarked agrees with what the tree shows. An
// unmarked item gets its icon back from its number: a folder from 1000, otherwise a file.
void CRptTreeView::SetMarked(QTreeWidgetItem* item, bool marked) {
    item->setData(0, kMarkedRole, marked);
    const int data = ItemData(item);
    if (marked) {
        item->setIcon(0, shared::ProgramIcon("print"));
    } else if (data >= kFirstFolder) {
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    } else {
        item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
}

void CRptTreeView::Refill() {
    // Clearing and refilling can change the selection. The flag keeps OnSelectionChanged from
    // loading a report out of a half-built tree.
    filling_ = true;
    clear();
    auto& databases = document_.Databases();
    auto* root = new QTreeWidgetItem(this, QStringList{QStringLiteral("QOR Reports")});
    root->setData(0, kDataRole, 0);
    root->setIcon(0, shared::ProgramIcon("lectern"));
    for (int number = kFirstFolder; number < kFirstFolder + db::kFolderCount; ++number) {
        QTreeWidgetItem* folder = AddItem(root, std::string(db::FolderName(number)), number);
        std::vector<db::ReportTreeItem> reports;
        db::CReportsByType set;
        set.SetDatabase(databases.GetCatalogDb());
        const int marked = set.FillTree(number, reports);
        for (const db::ReportTreeItem& report : reports) {
            QTreeWidgetItem* item = AddItem(folder, report.name, report.code);
            SetMarked(item, report.marked);
            // The list's number becomes the item's data, and ShowItem later casts it to
            // ListChoice, so the two sets of numbers must agree.
            for (const db::ReportTreeList& list : report.lists)
                SetMarked(AddItem(item, list.caption, list.list), list.marked);
        }
        // The folder takes its mark from the count that FillTree returned, not from its items;
        // UpdatePrintIcons later works it out from the items.
        SetMarked(folder, marked > 0);
    }
    root->setExpanded(true);
    filling_ = false;
}

// Measures the items of closed folders too, so that opening one needs no wider tree. With an
// indentation of 20, an icon of 16 and a text of 100, an item at depth 3 takes 60 + 16 + 100 = 176
// before the gaps.
int CRptTreeView::PreferredWidth() const {
    const QFontMetrics metrics(font());
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
    int widest = 0;
    // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
    const auto measure = [&](const auto& self, const QTreeWidgetItem* item, int depth) -> void {
        widest = std::max(widest, depth * indentation() + icon + metrics.horizontalAdvance(item->text(0)));
        for (int i = 0; i < item->childCount(); ++i) self(self, item->child(i), depth + 1);
    };
    for (int i = 0; i < topLevelItemCount(); ++i) measure(measure, topLevelItem(i), 1);
    // The gaps around the icon and the text, and the scroll bar that the open folders bring.
    const int gaps = 2 * std::max(spacing, kWidthMargin) + kTextGapLetters * metrics.averageCharWidth();
    return widest + gaps + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

// Climbs as far as the number demands: 1003 is the folder itself, 25 is a report whose parent is
// the folder, and 2 is a list whose grandparent is. The root, or no selection, gives 0.
int CRptTreeView::GetSelectedFolder() const {
    const QTreeWidgetItem* item = currentItem();
    if (item == nullptr || !item->isSelected()) return 0;
    const int data = ItemData(item);
    if (data >= kFirstFolder) return data;
    if (data >= kFirstReport) return ItemData(item->parent());
    if (data > 0 && item->parent() != nullptr) return ItemData(item->parent()->parent());
    return 0;
}

std::optional<CRptTreeView::SelectedReport> CRptTreeView::GetSelectedReport() const {
    const QTreeWidgetItem* item = currentItem();
    if (item == nullptr || !item->isSelected()) return std::nullopt;
    const int data = ItemData(item);
    // A report with lists under it is not an answer on its own, since it leaves open which list is
    // meant; one of its lists has to be selected.
    if (data >= kFirstReport && data < kFirstFolder && item->childCount() == 0) return SelectedReport{data};
    if (data > 0 && data < kFirstReport && item->parent() != nullptr) {
        return SelectedReport{ItemData(item->parent()), static_cast<db::ListChoice>(data)};
    }
    return std::nullopt;
}

bool CRptTreeView::IsReportSelected() const {
    const QTreeWidgetItem* item = currentItem();
    return item != nullptr && item->isSelected() && ItemData(item) < kFirstFolder;
}

void CRptTreeView::OnSelectionChanged() {
    if (filling_) return;
    // Sent before the report loads; ShowItem sends it again afterwards, when the list view holds
    // the new report.
    emit SelectionMoved();
    ShowCurrent();
}

void CRptTreeView::ShowCurrent() {
    QTreeWidgetItem* item = currentItem();
    if (item == nullptr) return;
    const int data = ItemData(item);
    // With two lists the user has to pick one, so nothing is loaded yet. An item without children
    // is shown at once.
    if (data >= kFirstReport && data < kFirstFolder && item->childCount() >= 2) {
        ShowListChoice(*item);
    } else if (item->childCount() == 0) {
        ShowItem(item);
    }
}

void CRptTreeView::ShowListChoice(QTreeWidgetItem& report) {
    report.setExpanded(true);
    // Must come before the hint, because ClearList sets a hint of its own.
    list_.ClearList();
    document_.SetTitles({shared::ToStdString(report.text(0))});
    list_.ShowHint(QStringLiteral("This report has two lists. Choose \"%1\" or \"%2\" under it in the tree.")
                       .arg(report.child(0)->text(0), report.child(1)->text(0)));
}

void CRptTreeView::ShowItem(QTreeWidgetItem* item) {
    int data = ItemData(item);
    db::ListChoice choice = db::ListChoice::Report;
    // A number below 11 under a parent is a list: it becomes the choice, and the parent supplies
    // the report's code.
    if (data < kFirstReport && item->parent() != nullptr) {
        choice = static_cast<db::ListChoice>(data);
        data = ItemData(item->parent());
    }
    // The root ends here, as it has no report to show.
    if (data < kFirstReport) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // ShowReport empties the list before it fills it. With updates off, the steps in between are
    // not drawn.
    list_.setUpdatesEnabled(false);
    list_.ShowReport(GetSelectedFolder(), data, choice);
    list_.setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    emit SelectionMoved();
}

void CRptTreeView::contextMenuEvent(QContextMenuEvent* event) {
    QTreeWidgetItem* item = itemAt(event->pos());
    if (item == nullptr) {
        clearSelection();
        return;
    }
    // Comes before the dialogs because OnGlobalProperties looks at the current item. It also
    // selects the item, which shows its report through OnSelectionChanged.
    setCurrentItem(item);
    const int data = ItemData(item);
    if (data >= kFirstFolder) {
        OnGlobalProperties();
    } else if (data > 0) {
        OpenReportProperties(item);
    }
}

// Finds the report and its folder from either a report or one of its lists, so commands work the
// same on both. A folder or the root gives a null report, which callers must check.
std::pair<QTreeWidgetItem*, int> CRptTreeView::ReportAndFolder(QTreeWidgetItem* item) const {
    const int data = ItemData(item);
    if (data >= kFirstReport && data < kFirstFolder) return {item, ItemData(item->parent())};
    if (data > 0 && data < kFirstReport && item->parent() != nullptr) {
        return {item->parent(), ItemData(item->parent()->parent())};
    }
    return {nullptr, 0};
}

void CRptTreeView::OnGlobalProperties() {
    // A report or list selection also passes, since GetSelectedFolder finds the folder above it.
    if (busy_ || GetSelectedFolder() < kFirstFolder) return;
    CGlobalPropertySheet sheet(document_.Databases(), this);
    if (!sheet.Load()) return;
    (void)sheet.exec();
}

void CRptTreeView::OnReportProperties() {
    if (QTreeWidgetItem* item = currentItem(); item != nullptr && item->isSelected()) OpenReportProperties(item);
}

void CRptTreeView::OpenReportProperties(QTreeWidgetItem* item) {
    const auto [report, folder] = ReportAndFolder(item);
    if (busy_ || report == nullptr) return;
    CRptPropertySheet sheet(document_.Databases(), ItemData(report), folder, this);
    if (sheet.exec() != QDialog::Accepted) return;
    const auto [upper, lower] = sheet.PrintFlags();
    // The icons follow the sheet's flags directly, so the tree need not be refilled and keeps its
    // open folders and selection.
    UpdatePrintIcons(report, upper, lower);
}

// Marks the report if either list prints, then its first two children as the upper and the lower
// list. The report comes before the folder, because the folder's mark is read from its reports:
// when the last marked report loses its mark, the folder gets its plain icon back.
void CRptTreeView::UpdatePrintIcons(QTreeWidgetItem* report, bool upper, bool lower) {
    SetMarked(report, upper || lower);
    if (report->childCount() >= 2) {
        SetMarked(report->child(0), upper);
        SetMarked(report->child(1), lower);
    }
    QTreeWidgetItem* folder = report->parent();
    bool any = false;
    for (int i = 0; i < folder->childCount() && !any; ++i) any = IsMarked(folder->child(i));
    SetMarked(folder, any);
}

void CRptTreeView::OnCurrentCriteria() {
    QTreeWidgetItem* item = currentItem();
    if (item == nullptr || !item->isSelected()) return;
    const auto [report, folder] = ReportAndFolder(item);
    if (busy_ || report == nullptr) return;
    ShowCurrentCriteria(document_.Databases(), ItemData(report), folder, this);
}

}  // namespace tickvane::reports::viewer
