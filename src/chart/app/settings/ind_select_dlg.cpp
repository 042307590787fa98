/*
 * Moves indicators between available and selected lists, in two pairs: one for indicators over the
 * prices, one for the others. The buttons change the model in selection_, and Show() then rebuilds
 * both lists of that pair from it, so the widgets never hold a state of their own beyond what is
 * chosen. Rows in a list equal positions in the model, except for the end marker that follows the
 * last selected indicator. Nothing reaches the library's store until accept().
 */
#include "chart/app/settings/ind_select_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/help_menu.h"

namespace tickvane::chart {
namespace {

constexpr std::string_view kHelpPage = "plotwise";  // the chart program's own page

// The last item of a selected list: where an insert goes with nothing chosen. Never moved or stored.
const QString kEndMarker(32, QLatin1Char(' '));

// Rows come back in ascending order, and the callers rely on rows.back() being the highest.
// `limit` cuts off the end marker: with 3 indicators and the marker in row 3, a limit of 3 looks
// at rows 0 to 2.
std::vector<int> SelectedRows(const QListWidget& list, int limit) {
    std::vector<int> rows;
    for (int row = 0; row < std::min(list.count(), limit); ++row)
        if (list.item(row)->isSelected()) rows.push_back(row);
    return rows;
}

}  // namespace

CDlgIndSelect::CDlgIndSelect(QWidget* parent, indicators::Selection which)
    : QDialog(parent), which_(which), selection_(ReadSelection(library_, which)) {
    setWindowTitle(QStringLiteral("Indicator Library") + (which == indicators::Selection::Printing
                                                              ? QStringLiteral(" - Printing")
                                                              : QStringLiteral(" - Charting")));
    shared::FitCaption(*this);
    auto* grid = new QGridLayout;
    auto* availableLabel = new QLabel(QStringLiteral("&Available Indicators"), this);
    auto* selectedLabel = new QLabel(QStringLiteral("&Selected Indicators"), this);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(selectedLabel, 0, 2);
    for (int pair = 0; pair < 2; ++pair) {
        PairWidgets& widgets = pairs_[static_cast<std::size_t>(pair)];
        widgets.available = new QListWidget(this);
        widgets.selected = new QListWidget(this);
        widgets.insert = new QToolButton(this);
        widgets.remove = new QToolButton(this);
        widgets.insert->setArrowType(Qt::RightArrow);
        widgets.remove->setArrowType(Qt::LeftArrow);
        widgets.insert->setToolTip(QStringLiteral("Insert the chosen indicators before the selected one"));
        widgets.remove->setToolTip(QStringLiteral("Remove the chosen indicators"));
        for (QListWidget* list : {widgets.available, widgets.selected}) {
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            // The lambda captures `pair` by value, as the loop variable is gone when the signal
            // arrives.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, pair] { UpdateButtons(pair); });
        }
        connect(widgets.insert, &QToolButton::clicked, this, [this, pair] { InsertSelected(pair); });
        connect(widgets.remove, &QToolButton::clicked, this, [this, pair] { RemoveSelected(pair); });
        auto* buttons = new QVBoxLayout;
        buttons->addStretch();
        buttons->addWidget(widgets.insert);
        buttons->addWidget(widgets.remove);
        buttons->addStretch();
        grid->addWidget(widgets.available, 1 + pair, 0);
        grid->addLayout(buttons, 1 + pair, 1);
        grid->addWidget(widgets.selected, 1 + pair, 2);
        // The size of the selected list is the row of its end marker, so a first insert appends.
        Show(pair, static_cast<int>(Model(pair).selected.size()), 0);
    }
    availableLabel->setBuddy(pairs_[0].available);
    selectedLabel->setBuddy(pairs_[0].selected);
    // An empty available list has nothing to choose: the selected list then takes the keys.
    (pairs_[0].available->count() > 0 ? pairs_[0].available : pairs_[0].selected)->setFocus();
    auto* box = shared::OkCancelButtons(*this);
    QPushButton* help = box->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] { shared::ShowHelpPage(this, kHelpPage); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(box);
}

SelectionPair& CDlgIndSelect::Model(int pair) {
    // Pair 0 is the upper row of lists. Each move works on one pair, so an indicator cannot cross
    // into the other.
    return pair == 0 ? selection_.overPrices : selection_.others;
}

void CDlgIndSelect::Show(int pair, int selectedRow, int availableRow) {
    PairWidgets& widgets = pairs_[static_cast<std::size_t>(pair)];
    const SelectionPair& model = Model(pair);
    // Clearing and filling would otherwise run UpdateButtons() on half-filled lists; it is called
    // once at the end instead.
    const QSignalBlocker blockAvailable(widgets.available);
    const QSignalBlocker blockSelected(widgets.selected);
    widgets.available->clear();
    widgets.selected->clear();
    for (const IndicatorItem& item : model.available) widgets.available->addItem(shared::ToQString(item.name));
    for (const IndicatorItem& item : model.selected) widgets.selected->addItem(shared::ToQString(item.name));
    widgets.selected->addItem(kEndMarker);
    // std::clamp needs an upper bound not below the lower one, which an empty list would break
    // with -1. The selected list needs no such check, as it has at least its marker.
    if (widgets.available->count() > 0)
        widgets.available->setCurrentRow(std::clamp(availableRow, 0, widgets.available->count() - 1));
    widgets.selected->setCurrentRow(std::clamp(selectedRow, 0, widgets.selected->count() - 1));
    UpdateButtons(pair);
}

void CDlgIndSelect::UpdateButtons(int pair) {
    PairWidgets& widgets = pairs_[static_cast<std::size_t>(pair)];
    widgets.insert->setEnabled(!widgets.available->selectedItems().isEmpty());
    // Choosing the end marker alone leaves the remove button off.
    widgets.remove->setEnabled(!SelectedRows(*widgets.selected, widgets.selected->count() - 1).empty());
}

void CDlgIndSelect::InsertSelected(int pair) {
    PairWidgets& widgets = pairs_[static_cast<std::size_t>(pair)];
    const std::vector<int> rows = SelectedRows(*widgets.available, widgets.available->count());
    if (rows.empty()) return;
    const int marker = widgets.selected->count() - 1;
    // In an extended selection a row can stay current with nothing chosen, so the current row
    // counts only if something is selected. The marker's row equals the number of selected
    // indicators, and inserting there appends.
    const int caret = widgets.selected->selectedItems().isEmpty() ? marker : widgets.selected->currentRow();
    const int position = Model(pair).Insert(rows, caret < 0 ? marker : caret);
    // Set by any move, even if a later one undoes it.
    changed_ = true;
    // The item that followed the last one moved.
    Show(pair, position, rows.back() - static_cast<int>(rows.size()) + 1);
}

void CDlgIndSelect::RemoveSelected(int pair) {
    PairWidgets& widgets = pairs_[static_cast<std::size_t>(pair)];
    const std::vector<int> rows = SelectedRows(*widgets.selected, widgets.selected->count() - 1);
    if (rows.empty()) return;
    // The place, after the removal, of the item that followed the last removed one. With rows 1
    // and 3 removed, 3 - 2 + 1 = 2, where the former row 4 now stands.
    const int next = rows.back() - static_cast<int>(rows.size()) + 1;
    const int added = Model(pair).Remove(rows);
    changed_ = true;
    // Stops at the last real indicator instead of the marker. Removing row 2 of 3 gives next = 2,
    // but two remain, so row 1 is chosen. When none remain, row 0 is the marker itself.
    Show(pair, std::min(next, std::max(static_cast<int>(Model(pair).selected.size()) - 1, 0)), added);
}

void CDlgIndSelect::accept() {
    // With nothing moved, OK ends like Cancel, so a caller of exec() sees Rejected and the store
    // is not written.
    if (!changed_) {
        QDialog::reject();
        return;
    }
    // A failed store is reported, but the dialog still closes as accepted.
    if (!StoreSelection(library_, selection_, which_))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The indicator selection could not be stored."));
    QDialog::accept();
}

}  // namespace tickvane::chart
