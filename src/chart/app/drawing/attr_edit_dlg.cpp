/*
 * Lists a ticker's drawings in a dialog and deletes or edits them in place. Each row carries a
 * pointer to its drawing, and the buttons work on the selected rows. A change goes through the
 * same steps: alter the drawing set, call StoreDrawings() on the view, then rebuild the rows with
 * Fill(). That order matters, since the rows' pointers hold good only for the set they were filled
 * from. UpdateButtons() follows the selection and decides which commands can be used.
 */
#include "chart/app/drawing/attr_edit_dlg.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include "chart/core/model/drawing_edit.h"
#include "shared/controls/caption_width.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/help_menu.h"

namespace tickvane::chart {
namespace {

constexpr int kVisibleRows = 12;
// Four columns of 15 characters, as in the headings' format, make 60.
constexpr int kRowCharacters = 60;
constexpr int kRowIndent = 3;

}  // namespace

// The pointer is tested before IsEmpty(), since a view may have no drawing set. DrawingCommandSet
// asks this both to enable its Edit command and again before it opens the dialog.
bool CAttrEditDlg::CanOpen(HistoricalPlot& view) {
    const drawings::TickerAttributes* set = view.Drawings();
    return view.Document().HasTicker() && set != nullptr && !set->IsEmpty();
}

CAttrEditDlg::CAttrEditDlg(QWidget* parent, HistoricalPlot& view, DrawingCommands& commands)
    : QDialog(parent),
      view_(view),
      commands_(commands),
      list_(new QListWidget(this)),
      delete_(new QPushButton(QStringLiteral("&Delete"), this)),
      deleteAll_(new QPushButton(QStringLiteral("Delete &All"), this)),
      edit_(new QPushButton(QStringLiteral("&Edit..."), this)) {
    setWindowTitle(shared::ToQString(fmt::sprintf("Edit Attributes for Ticker %s", view.Symbol())));
    shared::FitCaption(*this);
    // Headings and rows share one fixed-width font, so columns padded with blanks line up.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* headings = new QLabel(
        shared::ToQString(fmt::sprintf("%-15s%-15s%-15s%-15s", "Indicator", "Type", "Date", "Price/Value")), this);
    headings->setFont(fixed);
    // Over the rows' text, which starts inside the list's frame.
    headings->setIndent(list_->frameWidth() + kRowIndent);
    headings->setBuddy(list_);
    list_->setFont(fixed);
    // Several rows can be deleted together, while editing asks for exactly one.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorted as it is filled, so that an edited row can keep its place.
    list_->setSortingEnabled(false);
    const QFontMetrics metrics(fixed);
    // In a fixed-width font 'M' is as wide as any other character, so this holds a 60-character
    // row and two more.
    list_->setMinimumSize(metrics.horizontalAdvance(QString(kRowCharacters + 2, QLatin1Char('M'))),
                          metrics.height() * kVisibleRows);

    // OK merely closes the dialog; there is nothing left to save and so no Cancel button.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {ok, delete_, deleteAll_, edit_, help}) buttons->addWidget(button);
    buttons->addStretch();
    auto* rows = new QVBoxLayout;
    rows->addWidget(headings);
    rows->addWidget(list_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(rows, 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { shared::ShowHelpPage(this, "plotwise"); });
    connect(delete_, &QPushButton::clicked, this, &CAttrEditDlg::DeleteSelected);
    connect(deleteAll_, &QPushButton::clicked, this, &CAttrEditDlg::DeleteAll);
    connect(edit_, &QPushButton::clicked, this, &CAttrEditDlg::EditSelected);
    connect(list_, &QListWidget::itemDoubleClicked, this, &CAttrEditDlg::EditSelected);
    connect(list_, &QListWidget::itemSelectionChanged, this, &CAttrEditDlg::UpdateButtons);

    // Trend lines take the value of their start day as it is now.
    if (drawings::TickerAttributes* set = view_.Drawings()) {
        // This updates the drawings themselves but does not call StoreDrawings(). A line for which
        // PaneOf() finds no pane keeps its price. It comes before Fill(), so the rows are made
        // from the updated drawings.
        const HistoricalChart& chart = view_.Document().Chart();
        const PriceSeries daily = view_.Document().ShownDaily();
        for (drawings::Attribute* drawing : set->All())
            if (drawing->IsTrendLine())
                if (const auto pane = PaneOf(chart, *drawing))
                    drawing->SetRefPrice(AnchorOn(chart, daily, *pane, drawing->Date(0)).refPrice);
    }
    Fill(nullptr);
}

// Reads back the pointer that Fill() put under UserRole. It goes through void* on both sides, so
// the two casts must name the same type.
drawings::Attribute* CAttrEditDlg::DrawingOf(const QListWidgetItem* item) {
    return static_cast<drawings::Attribute*>(item->data(Qt::UserRole).value<void*>());
}

// `keep` is compared by address and not read, so nullptr, or a drawing that is no longer in the
// set, simply leaves the first row selected.
void CAttrEditDlg::Fill(const drawings::Attribute* keep) {
    list_->clear();
    drawings::TickerAttributes* set = view_.Drawings();
    if (set != nullptr) {
        const ChartIndicators* indicators = view_.Document().Chart().ShownIndicators();
        for (drawings::Attribute* drawing : set->All()) {
            // News markers get no row, and so DeleteAll(), which works through the rows, leaves
            // them in the set.
            if (drawing->Kind() == drawings::AttributeKind::News) continue;
            auto* item = new QListWidgetItem(shared::ToQString(DrawingRowText(*drawing, indicators)));
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(drawing)));
            list_->addItem(item);
        }
        // Sorts once by the row text, after the last row is in.
        list_->sortItems();
    }
    QListWidgetItem* current = list_->count() > 0 ? list_->item(0) : nullptr;
    for (int row = 0; row < list_->count(); ++row)
        if (DrawingOf(list_->item(row)) == keep) current = list_->item(row);
    if (current != nullptr) list_->setCurrentItem(current, QItemSelectionModel::ClearAndSelect);
    // Called directly as well, because a list that stays empty need not report a change of
    // selection.
    UpdateButtons();
}

void CAttrEditDlg::UpdateButtons() {
    const auto selected = list_->selectedItems().size();
    edit_->setEnabled(selected == 1);
    delete_->setEnabled(selected >= 1);
    deleteAll_->setEnabled(list_->count() > 0);
}

// The rows of deleted drawings stay in the list until Fill() replaces them, so their pointers must
// not be used after the loop. The whole selection is removed first and then stored with one write.
void CAttrEditDlg::DeleteSelected() {
    drawings::TickerAttributes* set = view_.Drawings();
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (set == nullptr || selected.isEmpty()) return;
    for (const QListWidgetItem* item : selected) set->DelAttribute(DrawingOf(item));
    (void)view_.StoreDrawings();
    Fill(nullptr);
}

// Selecting the rows first lets DeleteSelected() do the work. With an empty list it returns
// without storing.
void CAttrEditDlg::DeleteAll() {
    list_->selectAll();
    DeleteSelected();
}

void CAttrEditDlg::EditSelected() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.size() != 1) return;
    drawings::Attribute* drawing = DrawingOf(selected.front());
    // Taken now, because Fill() destroys the items.
    const int row = list_->row(selected.front());
    // A cancelled or refused edit ends here, with nothing stored and the rows as they were.
    if (!commands_.EditDrawing(view_, *drawing)) return;
    (void)view_.StoreDrawings();
    // The rows are made anew, since the write may have taken drawings that others deleted; the edited one keeps
    // its place.
    Fill(drawing);
    const int now = list_->currentRow();
    // Nothing to move when the list is empty, when sorting left the row where it was, or when the
    // list has become too short for the old place.
    if (now < 0 || now == row || row >= list_->count()) return;
    // takeItem() hands the item to the caller and insertItem() gives it back to the list. If an
    // edit sorts row 4 to row 1, taking it out moves the rows behind it up by one, and inserting
    // at 4 restores its old place. Taking it out also ends its selection, so it is selected again.
    QListWidgetItem* item = list_->takeItem(now);
    list_->insertItem(row, item);
    list_->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

}  // namespace tickvane::chart
