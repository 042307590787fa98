/*
 * Shows the options of one ticker as rows that index directly into a sorted array. New options
 * enter through SetOptions, which sorts them before it tells the view the row count; painter and
 * cell source then fetch texts by row when asked. The view keeps the selection as row numbers, so
 * a new sort order has to carry it over by name. Column numbers are cast straight to OptionColumn,
 * so the header labels must stand in the order of that enum.
 */
#include "options/app/option_list_box.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPainter>
#include <algorithm>

#include "options/engine/option_commands.h"
#include "platform/text.h"
#include "shared/printing/qt_text.h"

namespace tickvane::options {
namespace {

constexpr int kTextMargin = 2;
constexpr int kExtraLetters = 3;

// Paints a row by the state of its option: an expired one in red (white on red when selected), an inactive one in
// the disabled text colour.
class OptionRowPainter : public QAbstractItemDelegate {
public:
    // Holds the list's date by reference, so a new date needs no call to the painter. The list is
    // its parent and deletes it.
    OptionRowPainter(COptionListBox& list, const marketdb::BusinessDay& today)
        : QAbstractItemDelegate(&list), list_(list), today_(today) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // SetOptions swaps the array before it changes the row count, so the view may still know
        // rows past the new end, and OptionAt does not check its index.
        if (index.row() >= list_.OptionCount()) return;
        const OptionDesc& desc = list_.OptionAt(index.row());
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const bool expired = IsExpired(desc, today_);
        const QPalette::ColorGroup group =
            option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        QColor text = option.palette.color(group, QPalette::Text);
        // The order of the tests decides: expired goes before inactive, so an option that is both
        // shows red. A selected inactive one takes the normal highlight colours, as its grey would
        // be hard to read there.
        if (selected && expired) {
            painter->fillRect(option.rect, Qt::red);
            text = Qt::white;
        } else if (selected) {
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
            text = option.palette.color(group, QPalette::HighlightedText);
        } else if (expired) {
            text = Qt::red;
        } else if (desc.active == 0) {
            text = option.palette.color(QPalette::Disabled, QPalette::Text);
        }
        painter->setPen(text);
        const auto column = static_cast<OptionColumn>(index.column());
        // A right-aligned strike keeps a letter's room from the date beside it.
        const bool right = column == OptionColumn::Strike;
        const int rightMargin = right ? option.fontMetrics.horizontalAdvance(QLatin1Char('X')) : kTextMargin;
        const Qt::Alignment alignment = right ? Qt::AlignRight : Qt::AlignLeft;
        // With an X 8 pixels wide, a strike cell of 100 pixels keeps 90 for its text: 2 go on the
        // left and 8 on the right.
        painter->drawText(option.rect.adjusted(kTextMargin, 0, -rightMargin, 0),
                          static_cast<int>(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                          shared::ToQString(OptionCellText(desc, column)));
    }

    // The width is a token value that ignores the text, since the constructor sets the column
    // widths from the headers. The height is one line of text and 2 pixels.
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.fontMetrics.horizontalAdvance(QLatin1Char('X')), option.fontMetrics.height() + 2};
    }

private:
    COptionListBox& list_;
    const marketdb::BusinessDay& today_;
};

}  // namespace

COptionListBox::COptionListBox(QWidget* parent) : CColumnListBox(parent), today_(marketdb::GetDosDate()) {
    const QString header = shared::ToQString(kOptionHeader);
    SetHeaderText(header);
    // Each column as wide as its header and three letters more.
    std::vector<shared::tagColumnInfo> columns;
    const int letter = fontMetrics().horizontalAdvance(QLatin1Char('X'));
    for (const QString& label : header.split(QLatin1Char('\t'))) {
        // The strike column is found by its label, so this text must match the one in
        // kOptionHeader exactly. The painter goes by the enum value instead.
        const bool right = label == QStringLiteral("Strike Price");
        // A label 60 pixels wide with an X of 8 gives a column of 60 + 3 * 8 = 84 pixels.
        columns.push_back({fontMetrics().horizontalAdvance(label) + kExtraLetters * letter, 0,
                           right ? shared::ColumnAlignment::Right : shared::ColumnAlignment::Left});
    }
    SetColumns(columns);
    SetHeaderButtons(true);
    SetFocusFrame(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    SetCellSource([this](int row, int column) { return Cell(row, column); });
    // The view does not take ownership of a delegate; the painter lives as long as the list
    // because it is its child.
    setItemDelegate(new OptionRowPainter(*this, today_));
    connect(this, &CColumnListBox::HeaderClicked, this,
            [this](int column) { SetSortColumn(static_cast<OptionColumn>(column)); });
}

// A row outside the array gives an empty cell instead of an invalid access.
shared::ColumnCell COptionListBox::Cell(int row, int column) const {
    if (row < 0 || row >= OptionCount()) return {};
    return {shared::ToQString(OptionCellText(OptionAt(row), static_cast<OptionColumn>(column))), std::nullopt};
}

// Only the colours depend on the date, so a repaint is enough and the rows stay in place.
// SetOptions goes back to the clock's date, so call this after loading.
void COptionListBox::SetToday(marketdb::BusinessDay today) {
    today_ = today;
    viewport()->update();
}

void COptionListBox::LoadOptions(const std::string& underlying) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An empty ticker clears the list without opening the store.
    SetOptions(underlying, underlying.empty() ? std::vector<OptionDesc>{} : LoadOptionsOf(underlying));
    QApplication::restoreOverrideCursor();
}

void COptionListBox::SetOptions(const std::string& underlying, std::vector<OptionDesc> options) {
    underlying_ = underlying;
    options_ = std::move(options);
    today_ = marketdb::GetDosDate();
    // Must come before the row count is set, or the view could fetch rows in the unsorted order.
    Sort();
    SetRowCount(OptionCount());
    if (!options_.empty()) {
        const std::array<int, 1> first{0};
        SelectRows(first);
        SetCurrentRow(0);
    }
}

void COptionListBox::Sort() {
    // The sort is stable, so options that CompareOptions finds equal keep their former order. The
    // direction is passed into the comparison rather than reversing the result, which would turn
    // those round too.
    std::ranges::stable_sort(options_, [this](const OptionDesc& a, const OptionDesc& b) {
        return CompareOptions(a, b, sortColumn_, ascending_) < 0;
    });
}

void COptionListBox::SetSortColumn(OptionColumn column) {
    // A second click on the same column reverses it; another column starts ascending.
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    // Taken before sorting, while the selected rows still point to the right options. The year is
    // included because a symbol can recur in another year.
    const std::vector<std::string> selected = SelectedNames(true);
    Sort();
    SetRowCount(OptionCount());
    std::vector<int> rows;
    for (int row = 0; row < OptionCount(); ++row)
        if (std::ranges::find(selected, OptionAt(row).SymbolWithYear()) != selected.end()) rows.push_back(row);
    SelectRows(rows);
    if (!rows.empty()) SetCurrentRow(rows.front());
}

bool COptionListBox::SelectOption(const std::string& symbolWithYear, bool deselectOthers) {
    int found = -1;
    // The search runs to the end, so the last match counts if there are several.
    for (int row = 0; row < OptionCount(); ++row)
        if (platform::EqualsIgnoringCase(OptionAt(row).SymbolWithYear(), symbolWithYear)) found = row;
    if (found < 0) return false;
    const QModelIndex index = model()->index(found, 0);
    auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // Without Clear the found row joins the existing selection.
    if (deselectOthers) flags |= QItemSelectionModel::Clear;
    selectionModel()->setCurrentIndex(index, flags);
    scrollTo(index, QAbstractItemView::PositionAtTop);
    return true;
}

// The pointers lead into options_: after a sort they may refer to other options, and after a load
// they are no longer valid. Use them at once, or keep names instead.
std::vector<const OptionDesc*> COptionListBox::SelectedOptions() const {
    std::vector<const OptionDesc*> selected;
    for (const int row : SelectedRows())
        if (row < OptionCount()) selected.push_back(&OptionAt(row));
    return selected;
}

// Without the year, options that differ only in their year give the same name more than once;
// duplicates are not removed.
std::vector<std::string> COptionListBox::SelectedNames(bool withYear) const {
    std::vector<std::string> names;
    for (const OptionDesc* option : SelectedOptions())
        names.push_back(withYear ? option->SymbolWithYear() : option->Symbol());
    return names;
}

}  // namespace tickvane::options
