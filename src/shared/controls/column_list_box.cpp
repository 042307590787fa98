/*
 * Shows a flat table in a tree view whose cells are fetched from the owner's callback when needed
 * and not stored here. The model answers Qt's questions, and the painter goes to the same cell
 * lookup directly. Column widths live in two places: columns_ holds the records, ApplyLayout
 * carries them to the header, and OnSectionResized brings a user's drag back. The event filter on
 * the header tells drags from clicks, and the resizing_ flag keeps the widths set by the code
 * itself from being taken for a drag.
 */
#include "shared/controls/column_list_box.h"

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <utility>

namespace tickvane::shared {
namespace {

constexpr int kDefaultColumnChars = 8;
constexpr int kTextMargin = 2;  // pixels between a cell's border and its text
// Also the header's minimum, so a column can shrink to almost nothing but never vanish, which
// would leave no border to drag.
constexpr int kNarrowestColumn = 1;

Qt::Alignment ToQt(ColumnAlignment alignment) {
    switch (alignment) {
        case ColumnAlignment::Centred:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case ColumnAlignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case ColumnAlignment::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// An image in the cell's text area, placed as the column aligns its text and centred from top to bottom.
QRect ImageRect(const QRect& area, const QPixmap& image, ColumnAlignment alignment) {
    // The device-independent size is what the image takes up in the layout: 32 pixels at a ratio
    // of 2 count as 16.
    const QSize size = image.deviceIndependentSize().toSize();
    int left = area.left();
    if (alignment == ColumnAlignment::Centred) left += (area.width() - size.width()) / 2;
    // QRect::right() is the last pixel inside, hence the + 1. In an area of 50 pixels from 0, an
    // image 16 wide starts at 49 + 1 - 16 = 34 and ends on pixel 49.
    if (alignment == ColumnAlignment::Right) left = area.right() + 1 - size.width();
    return {QPoint(left, area.top() + (area.height() - size.height()) / 2), size};
}

}  // namespace

// The rows and header labels as Qt's views ask for them; every text comes from the owner's source when asked.
class CColumnListBox::Model : public QAbstractTableModel {
public:
    explicit Model(CColumnListBox& box) : QAbstractTableModel(&box), box_(box) {}

    CellSource source;
    int rows = 0;
    // One empty label from the start gives the table one column. Splitting a header text yields at
    // least one label too, so the column count does not fall to zero.
    QStringList labels{QString()};

    // Answers with an empty cell when there is no source or the row is out of range, so the
    // owner's callback sees only rows below the current count. The column is passed on unchecked.
    [[nodiscard]] ColumnCell Cell(int row, int column) const {
        if (!source || row < 0 || row >= rows) return {};
        return source(row, column);
    }

    // The change has to happen between the two calls, so that the views drop their old indexes
    // before they ask again. A reset also clears the selection and the current row. The callers
    // apply the column layout afterwards, because columns sized to their items may need a new
    // width.
    void Reset(auto&& change) {
        beginResetModel();
        change();
        endResetModel();
    }

    // Rows have no children: a valid parent gets 0 here and in columnCount, which makes the tree a
    // flat list.
    [[nodiscard]] int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows; }
    [[nodiscard]] int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(labels.size());
    }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        switch (role) {
            case Qt::DisplayRole:
                return Cell(index.row(), index.column()).text;
            case Qt::ForegroundRole: {
                const auto colour = Cell(index.row(), index.column()).colour;
                return colour ? QVariant(*colour) : QVariant();
            }
            case Qt::TextAlignmentRole:
                return static_cast<int>(ToQt(box_.LayoutOf(index.column()).alignment));
            default:
                return {};
        }
    }

    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= labels.size()) return {};
        if (role == Qt::DisplayRole) return labels[section];
        if (role == Qt::TextAlignmentRole) return static_cast<int>(ToQt(box_.LayoutOf(section).alignment));
        return {};
    }

    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

private:
    CColumnListBox& box_;
};

// Draws a cell straight from the owner's source: one call of it per cell and no style machinery per cell, so a
// screen of rows paints in a few milliseconds.
class CColumnListBox::Painter : public QAbstractItemDelegate {
public:
    explicit Painter(CColumnListBox& box) : QAbstractItemDelegate(&box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ColumnCell cell = box_.model_->Cell(index.row(), index.column());
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette::ColorGroup group =
            option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        // An unselected cell paints no background of its own, so what the view drew beneath it
        // stays visible.
        if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        const tagColumnInfo& layout = box_.LayoutOf(index.column());
        QRect text = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
        if (layout.alignment == ColumnAlignment::Left) text.setLeft(text.left() + layout.indent);
        if (!cell.image.isNull()) {
            const QRect image = ImageRect(text, cell.image, layout.alignment);
            painter->drawPixmap(image, cell.image);
            // The text follows the image with a margin between them: an image on pixels 2 to 17
            // puts the text at 17 + 1 + 2 = 20.
            text.setLeft(image.right() + 1 + kTextMargin);
        }
        if (cell.text.isEmpty()) return;
        QColor colour = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        // On a selected row the cell's own colour gives way to the palette's colour for
        // highlighted text.
        if (cell.colour && !selected) colour = *cell.colour;
        painter->setPen(colour);
        painter->drawText(text, static_cast<int>(ToQt(layout.alignment)) | Qt::TextSingleLine, cell.text);
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics& metrics = option.fontMetrics;
        const ColumnCell cell = box_.model_->Cell(index.row(), index.column());
        const int indent = box_.LayoutOf(index.column()).indent;
        const QSize image = cell.image.isNull() ? QSize() : cell.image.deviceIndependentSize().toSize();
        return {metrics.horizontalAdvance(cell.text) + 2 * kTextMargin + indent + image.width(),
                std::max(metrics.height(), image.height()) + 2};
    }

private:
    CColumnListBox& box_;
};

CColumnListBox::CColumnListBox(QWidget* parent) : QTreeView(parent), model_(new Model(*this)) {
    setModel(model_);
    setItemDelegate(new Painter(*this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The view takes the height of the first row for all rows and so need not measure each one. A
    // taller image further down does not make its row higher.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);

    QHeaderView* head = header();
    // The last column fills whatever width is left, which is why the layout code stops one column
    // short and its recorded width is not applied.
    head->setStretchLastSection(true);
    head->setSectionsMovable(false);
    head->setMinimumSectionSize(kNarrowestColumn);
    head->setSectionsClickable(headerButtons_);
    // Mouse events of the header arrive at its viewport, so the filter has to sit there and not on
    // the header itself.
    head->viewport()->installEventFilter(this);

    averageCharWidth_ = AverageCharWidth();
    // From here on columns_ holds at least one record, which LayoutOf relies on. The character
    // width must be known before this line.
    columns_ = {tagColumnInfo{kDefaultColumnChars * averageCharWidth_, 0, ColumnAlignment::Left}};

    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit RowClicked(index.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit RowDoubleClicked(index.row()); });
    // Qt sends this signal only while the sections are clickable. Clicks on a plain header are
    // reported by eventFilter instead, so a click is not reported twice. hitColumn_ is set before
    // the signal, so that a handler can already read it.
    connect(head, &QHeaderView::sectionClicked, this, [this](int column) {
        hitColumn_ = column;
        emit HeaderClicked(column);
    });
    connect(head, &QHeaderView::sectionDoubleClicked, this, [this](int column) {
        // With header buttons on, a double click is not reported as one.
        if (headerButtons_ || column < 0) return;
        hitColumn_ = column;
        emit HeaderDoubleClicked(column);
    });
    connect(head, &QHeaderView::sectionResized, this, &CColumnListBox::OnSectionResized);
    // A double click on a border means nothing here; the tree view would fit the column to its rows behind the
    // records' back.
    disconnect(head, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    ApplyLayout();
}

CColumnListBox::~CColumnListBox() = default;

void CColumnListBox::SetCellSource(CellSource source) {
    model_->Reset([&] { model_->source = std::move(source); });
    ApplyLayout();
}

void CColumnListBox::SetEmptyText(const QString& text) {
    emptyText_ = text;
    viewport()->update();
}

void CColumnListBox::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    // The text is drawn after the base class has painted, and only while there are no rows.
    if (RowCount() > 0 || emptyText_.isEmpty()) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const int margin = fontMetrics().horizontalAdvance(QLatin1Char('X'));
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, emptyText_);
}

void CColumnListBox::SetRowCount(int rows) {
    // A negative count is taken as 0. Even an unchanged count resets the model, so a caller that
    // wants to keep the selection while cell contents change should use RowsChanged.
    model_->Reset([&] { model_->rows = std::max(rows, 0); });
    ApplyLayout();
}

int CColumnListBox::RowCount() const {
    return model_->rows;
}

// Repaints rows without a reset, so selection and current row stay. The range is cut to the
// existing rows: with 10 rows, -3 to 20 becomes 0 to 9, and an empty table returns early because
// last becomes -1. Columns sized to their items are not measured again.
void CColumnListBox::RowsChanged(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, model_->rows - 1);
    if (first > last) return;
    emit model_->dataChanged(model_->index(first, 0), model_->index(last, model_->columnCount({}) - 1));
}

void CColumnListBox::SetHeaderText(const QString& tabSeparated) {
    QStringList labels = tabSeparated.split(QLatin1Char('\t'));
    if (labels == model_->labels) return;
    // With as many labels as before, only the header is refreshed and the selection survives.
    // Another number of labels changes the columns themselves and needs a full reset.
    if (labels.size() == model_->labels.size()) {
        model_->labels = std::move(labels);
        emit model_->headerDataChanged(Qt::Horizontal, 0, static_cast<int>(model_->labels.size()) - 1);
        return;
    }
    model_->Reset([&] { model_->labels = std::move(labels); });
    ApplyLayout();
}

QString CColumnListBox::HeaderText() const {
    return model_->labels.join(QLatin1Char('\t'));
}

// There may be fewer records than columns, as the last one serves all columns after it. An empty
// list is replaced by one default record, since columns_ must not be empty.
void CColumnListBox::SetColumns(std::span<const tagColumnInfo> columns) {
    if (columns.empty()) {
        columns_ = {tagColumnInfo{kDefaultColumnChars * AverageCharWidth(), 0, ColumnAlignment::Left}};
    } else {
        columns_.assign(columns.begin(), columns.end());
    }
    ApplyLayout();
    viewport()->update();
    header()->viewport()->update();
}

std::vector<tagColumnInfo> CColumnListBox::GetColumns() const {
    std::vector<tagColumnInfo> columns;
    const int count = model_->columnCount({});
    for (int column = 0; column < count; ++column) {
        tagColumnInfo info = LayoutOf(column);
        // The width comes from the header and not from the record. A column sized to its items is
        // therefore returned with its present width in pixels, and the last one with its stretched
        // width.
        info.width = header()->sectionSize(column);
        columns.push_back(info);
    }
    return columns;
}

// Replaces whole records, so earlier indents and alignments are lost and the columns become
// left-aligned.
void CColumnListBox::SetColumnWidths(std::span<const int> widths) {
    std::vector<tagColumnInfo> columns;
    for (const int width : widths) columns.push_back({width, 0, ColumnAlignment::Left});
    SetColumns(columns);
}

std::vector<int> CColumnListBox::GetColumnWidths() const {
    std::vector<int> widths;
    for (const tagColumnInfo& column : GetColumns()) widths.push_back(column.width);
    return widths;
}

bool CColumnListBox::SetHeaderButtons(bool on) {
    const bool previous = headerButtons_;
    headerButtons_ = on;
    header()->setSectionsClickable(on);
    return previous;
}

QRect CColumnListBox::ImageRectAt(int row, int column) const {
    const QPixmap image = model_->Cell(row, column).image;
    if (image.isNull()) return {};
    const tagColumnInfo& layout = LayoutOf(column);
    // Repeats the steps by which Painter::paint places the image, in viewport coordinates. The two
    // must change together, or the rectangle no longer matches the image on screen.
    QRect area = visualRect(model()->index(row, column)).adjusted(kTextMargin, 0, -kTextMargin, 0);
    if (layout.alignment == ColumnAlignment::Left) area.setLeft(area.left() + layout.indent);
    return ImageRect(area, image, layout.alignment);
}

int CColumnListBox::RowAt(QPoint point) const {
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void CColumnListBox::SetFocusFrame(bool on) {
    focusFrame_ = on;
    viewport()->update();
}

void CColumnListBox::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cells go first, so that the frame lies on top of them.
    QTreeView::drawRow(painter, option, index);
    if (!focusFrame_ || !hasFocus() || index.row() != CurrentRow()) return;
    const bool selected = selectionModel()->isRowSelected(index.row(), index.parent());
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QColor colour = palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    painter->setPen(QPen(colour, 0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen reaches one pixel past its rectangle to the right and
    // below, so the rectangle is made smaller to stay within the row.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

int CColumnListBox::CurrentRow() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void CColumnListBox::SetCurrentRow(int row) {
    if (row < 0 || row >= model_->rows) return;
    const QModelIndex index = model_->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

std::vector<int> CColumnListBox::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    // The selection model gives no promise of row order, so the rows are sorted here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection; an empty list clears it. Rows out of range are skipped: of {2, 99} in a
// table of 10, only row 2 is selected. The first row of the list, if it exists, also becomes the
// current one.
void CColumnListBox::SelectRows(std::span<const int> rows) {
    QItemSelection selection;
    const int lastColumn = model_->columnCount({}) - 1;
    for (const int row : rows) {
        if (row < 0 || row >= model_->rows) continue;
        selection.select(model_->index(row, 0), model_->index(row, lastColumn));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty() && rows.front() >= 0 && rows.front() < model_->rows) {
        // NoUpdate moves the current row alone; a selecting flag here would alter the selection
        // just made.
        selectionModel()->setCurrentIndex(model_->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
        scrollTo(model_->index(rows.front(), 0));
    }
}

// Columns past the last record share it: with two records, column 5 gets record 1. This needs
// columns_ not to be empty, as the upper bound would otherwise be -1.
const tagColumnInfo& CColumnListBox::LayoutOf(int column) const {
    const auto last = static_cast<int>(columns_.size()) - 1;
    return columns_[static_cast<std::size_t>(std::clamp(column, 0, last))];
}

void CColumnListBox::ApplyLayout() {
    // Resizing a section calls OnSectionResized at once, and the flag makes it return. The former
    // value is put back at the end, so a call made while the flag is already set does not clear it
    // too early.
    const bool wasResizing = std::exchange(resizing_, true);
    const int count = model_->columnCount({});
    for (int column = 0; column + 1 < count; ++column) {
        const int width = LayoutOf(column).width;
        if (width == tagColumnInfo::kItemWidth) {
            resizeColumnToContents(column);
        } else {
            header()->resizeSection(column, std::max(width, kNarrowestColumn));
        }
    }
    resizing_ = wasResizing;
}

// Acts only on a user's drag and corrects the size Qt has already given the column. Say a column
// at 100 goes from 50 to 70 in a header 160 wide: its border at 170 passes the limit of 159 by 11,
// so delta falls from 20 to 9. With Shift and a next column of 8, delta falls to 7, the next
// column shrinks to 1 and this one ends at 57.
void CColumnListBox::OnSectionResized(int column, int oldSize, int newSize) {
    const int count = model_->columnCount({});
    if (resizing_ || !dragging_ || column + 1 >= count) return;
    const bool wasResizing = std::exchange(resizing_, true);
    QHeaderView* head = header();
    dragged_ = true;
    int delta = newSize - oldSize;
    // The border stays inside the header.
    const int right = head->sectionViewportPosition(column) + newSize;
    const int rightLimit = head->viewport()->width() - 1;
    if (right > rightLimit) delta -= right - rightLimit;
    const int next = column + 1;
    // Shift trades width between two neighbours, but not with the last column, which takes up the
    // change by stretching anyway.
    const bool shifting = shiftHeld_ && next + 1 < count;
    if (shifting) {
        // The next column gives up what this one gains, and keeps at least a pixel.
        const int nextWidth = head->sectionSize(next);
        delta = std::min(delta, nextWidth - kNarrowestColumn);
        head->resizeSection(next, nextWidth - delta);
    }
    if (oldSize + delta != newSize) head->resizeSection(column, oldSize + delta);

    // The records follow what the user made, widened to one per column as a drag needs.
    while (static_cast<int>(columns_.size()) < count) columns_.push_back(columns_.back());
    // The header holds the corrected width, which newSize may not be. Writing it here also turns a
    // column that was sized to its items into one of fixed width.
    columns_[static_cast<std::size_t>(column)].width = head->sectionSize(column);
    if (shifting) columns_[static_cast<std::size_t>(next)].width = head->sectionSize(next);
    resizing_ = wasResizing;
}

bool CColumnListBox::OnBorder(int x) const {
    const QHeaderView* head = header();
    const int grip = head->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, head);
    // The last column reaches the right edge and has no border to drag.
    for (int column = 0; column + 1 < model_->columnCount({}); ++column) {
        const int border = head->sectionViewportPosition(column) + head->sectionSize(column);
        // The grip reaches to both sides: with a border at 100 and a grip of 4, positions 96 to
        // 103 count as on it.
        if (x >= border - grip && x < border + grip) return true;
    }
    return false;
}

int CColumnListBox::AverageCharWidth() const {
    // At least 1, because changeEvent divides by the previous value.
    return std::max(fontMetrics().averageCharWidth(), 1);
}

void CColumnListBox::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    // Widths stay the same number of average characters.
    const int before = averageCharWidth_;
    averageCharWidth_ = AverageCharWidth();
    if (before == averageCharWidth_) return;
    for (tagColumnInfo& column : columns_) {
        if (column.width == tagColumnInfo::kItemWidth) continue;
        // Half the divisor is added to round to the nearest pixel: 56 pixels at 7 per character
        // become (56 * 9 + 3) / 7 = 72 at 9, still 8 characters. kItemWidth is a marker and not a
        // width, so it is skipped above.
        column.width = (column.width * averageCharWidth_ + before / 2) / before;
    }
    ApplyLayout();
}

// Notes the state of the mouse before the header handles the same event, so dragging_ and
// shiftHeld_ are already right when the resize signal comes. The event then goes on to the base
// class.
bool CColumnListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != header()->viewport()) return QTreeView::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            shiftHeld_ = mouse->modifiers().testFlag(Qt::ShiftModifier);
            dragging_ = mouse->button() == Qt::LeftButton;
            dragged_ = false;
            onBorder_ = OnBorder(mouse->position().toPoint().x());
            break;
        }
        case QEvent::MouseMove:
            // Shift is read anew on each move, so it can be pressed or let go in the middle of a
            // drag.
            shiftHeld_ = static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The second press of a double click arrives as a different event type and does not
            // set dragging_, so its release ends here and reports no further click.
            if (mouse->button() != Qt::LeftButton || !dragging_) break;
            dragging_ = false;
            if (dragged_) {
                // Sent once, at the end of a drag that changed a width. dragging_ is already
                // false, so a handler may set columns without that counting as part of the drag.
                emit ColumnsSized();
            } else if (!headerButtons_ && !onBorder_) {
                // Without buttons the header is not clickable for Qt, so the click is seen here.
                const int column = header()->logicalIndexAt(mouse->position().toPoint());
                if (column >= 0) {
                    hitColumn_ = column;
                    emit HeaderClicked(column);
                }
            }
            break;
        }
        default:
            break;
    }
    return QTreeView::eventFilter(watched, event);
}

}  // namespace tickvane::shared
