/*
 * Builds the modal dialogs that display a report's stored criteria. The base class lays out a
 * criteria list, a form and the buttons; each derived constructor then fills them from recordsets
 * opened on the catalogue database. The folder number steers everything: which dialog opens, which
 * selection row is read and which fields appear. All the data is read during construction, so a
 * dialog doesn't follow later changes in the catalogue.
 */
#include "reports/viewer/criteria_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "reports/db/catalogue.h"
#include "reports/db/criteria_recordsets.h"
#include "reports/db/trend_score_sets.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::reports::viewer {
namespace {

using db::IsStockFolder;

// The first column takes the width left over. Stretching of the last section has to be switched
// off, as a tree's header has it on by default and the number column would then grow as well.
QTreeWidget* MakeList(QWidget* parent, const QStringList& headings) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headings);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Numbers stand right, under headings that stand right too.
    for (int i = 1; i < headings.size(); ++i)
        list->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    return list;
}

// The item is made without a parent; the list owns it from the moment it is added. A negative `at`
// appends, while 0 or more inserts before the row now at that place.
void AddRow(QTreeWidget* list, const std::vector<std::string>& cells, int at = -1) {
    auto* item = new QTreeWidgetItem;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        item->setText(static_cast<int>(i), shared::ToQString(cells[i]));
        if (i > 0) item->setTextAlignment(static_cast<int>(i), Qt::AlignRight | Qt::AlignVCenter);
    }
    if (at < 0) {
        list->addTopLevelItem(item);
    } else {
        list->insertTopLevelItem(at, item);
    }
}

// Gives a short list the height of all its rows, so that the list above it takes the room left.
void ShowEveryRow(QTreeWidget& list) {
    // Counts the rows present now, so call it after the list is filled. The frame is added twice,
    // for the top and bottom edges.
    int height = list.header()->sizeHint().height() + 2 * list.frameWidth();
    for (int i = 0; i < list.topLevelItemCount(); ++i) height += list.sizeHintForRow(i);
    list.setFixedHeight(height);
}

}  // namespace

// The order of the layout matters to derived classes: the criteria list is item 0, the form item 1
// and the buttons last, and the stock dialog inserts its own list by index.
CCriteriaDlg::CCriteriaDlg(db::CRptDatabases& databases, int code, int folder, const QString& caption, QWidget* parent)
    : QDialog(parent),
      databases_(databases),
      code_(code),
      folder_(folder),
      criteria_(MakeList(this, {QStringLiteral("Report Criteria"), QString()})),
      fields_(new QFormLayout) {
    setWindowTitle(caption);
    auto* buttons = shared::OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteria_);
    // The form layout was created without a parent; adding it here hands it to the dialog's
    // layout, which deletes it.
    layout->addLayout(fields_);
    layout->addWidget(buttons);
    resize(480, 420);
}

// Takes the code as a parameter, so one dialog can list the criteria of more than one report. If a
// first call added 5 rows and a second adds 2, the new ones take places 0 and 1 and the older ones
// move down to 2 to 6.
void CCriteriaDlg::FillCriteria(int code) {
    db::CCurrentCriteriaSet set;
    set.SetDatabase(databases_.GetCatalogDb());
    std::vector<db::CriteriaListRow> rows;
    (void)set.FillCriteriaList(databases_.GetShowErrors(), rows, code, folder_);
    // Rows go in from the top, so a later fill stands above an earlier one.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        AddRow(criteria_, {rows[i].description, rows[i].value}, static_cast<int>(i));
    }
}

void CCriteriaDlg::AddField(const QString& label, const QString& value, FieldKind kind) {
    auto* edit = new QLineEdit(value, this);
    edit->setReadOnly(true);
    if (kind == FieldKind::Number) edit->setAlignment(Qt::AlignRight);
    fields_->addRow(label, edit);
}

// The row is chosen by the period that the folder belongs to, not by the folder itself, so folders
// of the same period show the same selection.
db::GlobalCriteria CCriteriaDlg::SelectionRow() const {
    db::CGlobalSet set;
    set.SetDatabase(databases_.GetCatalogDb());
    db::GlobalCriteria row;
    (void)set.LoadRow(databases_.GetShowErrors(), db::PeriodOfFolder(folder_), row);
    return row;
}

// Stock folders get two value columns and the price and volume fields; other folders get one value
// column and only the list name and change period. The base constructor has to finish first, as it
// makes the layout and the form used here.
CStockCriteriaDlg::CStockCriteriaDlg(db::CRptDatabases& databases, int code, int folder, QWidget* parent)
    : CCriteriaDlg(databases, code, folder,
                   IsStockFolder(folder) ? QStringLiteral("Current Stock Report Criteria ")
                                         : QStringLiteral("Current Group Report Criteria"),
                   parent) {
    const bool stock = IsStockFolder(folder);
    QTreeWidget* trend = MakeList(
        this, stock ? QStringList{QStringLiteral("Trend Score Constants"), QStringLiteral("Stk"), QStringLiteral("Grp")}
                    : QStringList{QStringLiteral("Trend Score Constants"), QString()});
    // The cast holds because the base constructor installed a QVBoxLayout. Index 1 puts the
    // constants between the criteria list and the form.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, trend);
    FillCriteria(code);
    db::CTrndScoreConSet constants;
    constants.SetDatabase(databases_.GetCatalogDb());
    std::vector<std::vector<std::string>> rows;
    (void)constants.FillConstantsList(databases_.GetShowErrors(), rows, folder);
    for (const auto& row : rows) AddRow(trend, row);
    ShowEveryRow(*trend);
    const db::GlobalCriteria selection = SelectionRow();
    AddField(QStringLiteral("Using"), shared::ToQString(stock ? selection.stockList : selection.groupList));
    if (stock) {
        AddField(QStringLiteral("Price >="), QString::number(selection.priceFloor), FieldKind::Number);
        AddField(QStringLiteral("Price <="), QString::number(selection.priceCeiling), FieldKind::Number);
        AddField(QStringLiteral("Volume >=  (x100)"), QString::number(selection.volume), FieldKind::Number);
    }
    AddField(QStringLiteral("%Chg Period"), QString::number(selection.percentChg), FieldKind::Number);
}

CMutualCriteriaDlg::CMutualCriteriaDlg(db::CRptDatabases& databases, int code, int folder, QWidget* parent)
    : CCriteriaDlg(databases, code, folder, QStringLiteral("Current Mututal Fund Report Criteria "), parent) {
    FillCriteria(code);
    const db::GlobalCriteria selection = SelectionRow();
    AddField(QStringLiteral("Using"), shared::ToQString(selection.mutualList));
    AddField(QStringLiteral("% Chg Period"), QString::number(selection.percentChg), FieldKind::Number);
    // The index and the interest rate appear for weekly folders only; other mutual fund folders
    // end with the change period.
    if (db::IsWeeklyFolder(folder)) {
        AddField(QStringLiteral("RS Index"), shared::ToQString(selection.secIndex));
        AddField(QStringLiteral("Risk-Free Interest Rate"), QString::number(selection.interest), FieldKind::Number);
    }
}

CSummaryCriteriaDlg::CSummaryCriteriaDlg(db::CRptDatabases& databases, int code, int folder, QWidget* parent)
    : CCriteriaDlg(databases, code, folder, QStringLiteral("Current Summary Report Criteria "), parent) {
    FillCriteria(code);
    // Must come second: each fill goes in at the top, which is what puts the access constants
    // above the log's own criteria.
    if (code == db::kMarketLogCode) FillCriteria(db::kAccessConstantsCode);
}

// Each dialog is a temporary that lives until exec() returns, so it is gone once the user closes
// it. The result of OK or Cancel is dropped, as the fields are read-only. A folder that is neither
// mutual nor summary gets the stock dialog.
void ShowCurrentCriteria(db::CRptDatabases& databases, int code, int folder, QWidget* parent) {
    if (db::IsMutualFolder(folder)) {
        CMutualCriteriaDlg(databases, code, folder, parent).exec();
    } else if (folder == static_cast<int>(db::Folder::Summary)) {
        CSummaryCriteriaDlg(databases, code, folder, parent).exec();
    } else {
        CStockCriteriaDlg(databases, code, folder, parent).exec();
    }
}

}  // namespace tickvane::reports::viewer
