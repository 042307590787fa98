/*
 * Shows a ListTree in a flat list box, one row for each item of the tree, and paints the nesting
 * by hand. The tree holds the state: loading, toggling and revealing change it first, and Fill
 * then rebuilds the rows, each carrying its item's index for the delegate. Selections made from
 * code run with the box's signals blocked, so only the user's own reach OnSelectionChanged and ask
 * for charts.
 */
#include "chart/app/lists/heir_list.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

#include "chart/core/model/explore_state.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {
namespace {

constexpr int kLevelWidth = 12;
constexpr int kLineOffset = 4;
constexpr int kConnectorEnd = 11;
constexpr int kMarkerWidth = 10;
constexpr int kMarkerHalf = 4;
constexpr int kTextGap = 2;
constexpr int kNameCharacters = 8;
constexpr int kItemRole = Qt::UserRole;

// Paints one row of the tree from the item it shows.
class HeirListDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the box's own tree, so it sees each change without being told.
    HeirListDelegate(const ListTree& tree, QObject* parent) : QStyledItemDelegate(parent), tree_(tree) {}

    // Wide enough for the row's depth and a symbol of eight characters, so deep rows scroll into view.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.data(kItemRole).toInt();
        const int depth = row >= 0 && row < static_cast<int>(tree_.Items().size())
                              ? tree_.Items()[static_cast<std::size_t>(row)].depth
                              : 0;
        // An item at depth 2 needs eight widths of X, plus 3 * 12 pixels for the levels and 10 for
        // the diamond.
        return {option.fontMetrics.horizontalAdvance(QLatin1Char('X')) * kNameCharacters + (depth + 1) * kLevelWidth +
                    kMarkerWidth,
                option.fontMetrics.height() + option.fontMetrics.leading()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.data(kItemRole).toInt();
        if (row < 0 || row >= static_cast<int>(tree_.Items().size())) return;
        const ListTreeItem& item = tree_.Items()[static_cast<std::size_t>(row)];
        const QRect r = option.rect;
        const QPalette& palette = option.palette;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->fillRect(r, palette.button());
        painter->setPen(palette.color(QPalette::WindowText));
        const int m = r.top() + r.height() / 2;
        int x = r.left();
        // Bit `level` of the mask tells whether an outer level's line passes through this row. At
        // depth 3 with mask 0b100, level 1 draws nothing and level 2 draws at x = 16. The row's
        // own connector then stands at 28 and runs to 35, the diamond starts at 36 and the text
        // area at 46.
        for (int level = 1; level < item.depth; ++level, x += kLevelWidth)
            if ((item.lineMask & (1U << level)) != 0)
                painter->drawLine(x + kLineOffset, r.top(), x + kLineOffset, r.bottom());
        if (item.depth != 0) {
            // The last child's line ends at mid-height; the others run down to meet the next row.
            painter->drawLine(x + kLineOffset, r.top(), x + kLineOffset, item.last ? m : r.bottom());
            painter->drawLine(x + kLineOffset, m, x + kConnectorEnd, m);
            x += kLevelWidth;
        }
        const QPoint diamond[] = {
            {x, m}, {x + kMarkerHalf, m - kMarkerHalf}, {x + 2 * kMarkerHalf, m}, {x + kMarkerHalf, m + kMarkerHalf}};
        painter->drawPolygon(diamond, 4);
        if (item.hasChildren) {
            painter->drawLine(x + 2, m, x + 6, m);
            // The upright stroke turns the minus into a plus while the item is closed.
            if (!item.expanded) painter->drawLine(x + kMarkerHalf, m - 2, x + kMarkerHalf, m + 2);
        }
        x += kMarkerWidth;
        // QRect::right() is the last pixel inside the rectangle, hence the + 1. Only this area
        // takes the highlight, so the lines and the diamond look the same in a selected row.
        const QRect text(x, r.top(), r.right() - x + 1, r.height());
        const QColor background = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Button);
        QColor ink = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::WindowText);
        // An entry that cannot be charted is drawn in the disabled text colour: the window colour, which would be
        // the classic choice, is all but invisible on the button face that the rows are filled with.
        if (!selected && !item.active) ink = palette.color(QPalette::Disabled, QPalette::WindowText);
        painter->fillRect(text, background);
        painter->setPen(ink);
        painter->drawText(text.adjusted(kTextGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          shared::ToQString(item.name));
        painter->restore();
    }

private:
    const ListTree& tree_;
};

}  // namespace

CHeirList::CHeirList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new HeirListDelegate(tree_, this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QListWidget::itemDoubleClicked, this, &CHeirList::OnItemDoubleClick);
    connect(this, &QListWidget::itemSelectionChanged, this, &CHeirList::OnSelectionChanged);
}

void CHeirList::LoadList(const std::string& name) {
    tree_.Load(name, [](std::string_view symbol) {
        const ActiveTickers tickers;
        return tickers.Contains(symbol);
    });
    Fill();
    if (count() > 0) {
        // Without the blocker, selecting the top entry would ask for its chart as if the user had
        // clicked it.
        const QSignalBlocker quiet(this);
        setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    }
}

void CHeirList::ToggleItem(int index) {
    // Taken before Fill, which clears the box and with it the scroll position. It is -1 when no
    // row lies at the top.
    const int top = indexAt(QPoint(0, 0)).row();
    tree_.Toggle(index);
    Fill();
    if (top >= 0 && top < count()) scrollToItem(item(top), QAbstractItemView::PositionAtTop);
    // Closing an item can leave fewer rows, so the index is checked against the new count.
    if (index < count()) {
        const QSignalBlocker quiet(this);
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
}

bool CHeirList::SelectTicker(const std::string& symbol) {
    const auto row = tree_.Reveal(symbol);
    if (!row) return false;
    // The row that Reveal returned counts the newly opened path, so the box must be rebuilt before
    // that row is used.
    Fill();
    const QSignalBlocker quiet(this);
    scrollToItem(item(*row), QAbstractItemView::PositionAtTop);
    setCurrentRow(*row, QItemSelectionModel::ClearAndSelect);
    return true;
}

std::string CHeirList::GetSelectedTickers() const {
    std::vector<int> rows;
    // Row numbers serve directly as tree indices because Fill adds the items in the tree's order.
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    return tree_.ActiveNames(rows);
}

void CHeirList::Fill() {
    // Clearing the box drops the selection, which must not pass for a choice of the user. Call
    // this after each change to the tree, or rows and items no longer match.
    const QSignalBlocker quiet(this);
    clear();
    for (std::size_t i = 0; i < tree_.Items().size(); ++i) {
        auto* row = new QListWidgetItem(shared::ToQString(tree_.Items()[i].name), this);
        row->setData(kItemRole, static_cast<int>(i));
    }
}

void CHeirList::OnItemDoubleClick(QListWidgetItem* clicked) {
    const int row = clicked != nullptr ? this->row(clicked) : -1;
    if (row < 0 || row >= static_cast<int>(tree_.Items().size())) return;
    // An active entry is not toggled, since selecting it has already asked for its chart.
    if (!tree_.Items()[static_cast<std::size_t>(row)].active) ToggleItem(row);
}

void CHeirList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // The event is passed by reference and ends with this call, so receivers must use it at
        // once. The base class never sees these keys and cannot scroll the box sideways.
        emit cursorKeyPressed(*event);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CHeirList::OnSelectionChanged() {
    const std::string tickers = GetSelectedTickers();
    // Nothing is asked when the selection is empty or holds only inactive entries.
    if (tickers.empty()) return;
    // Ctrl is also the key that extends the selection: with A selected, Ctrl-clicking B asks for
    // both in new windows if both are active.
    emit tickersChosen(shared::ToQString(tickers), QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
}

}  // namespace tickvane::chart
