#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QTreeView>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QAbstractItemModel;

namespace tickvane::shared {

enum class ColumnAlignment { Left = 0, Centred = 1, Right = 2 };

// One column's layout. A width of kItemWidth makes the column as wide as its header text and the rows on screen.
struct tagColumnInfo {
    static constexpr int kItemWidth = -1;

    int width = kItemWidth;  // pixels
    int indent = 0;          // pixels before left-aligned text
    ColumnAlignment alignment = ColumnAlignment::Left;

    friend bool operator==(const tagColumnInfo&, const tagColumnInfo&) = default;
};

// What a row shows in one column. Without a colour the text takes the palette's. An image is placed by the
// column's alignment, before the text when both are given.
struct ColumnCell {
    QString text;
    std::optional<QColor> colour;
    QPixmap image;
};

// A list of rows shown in columns under a header. The list holds no texts: its owner says how many rows there are
// and gives each cell when it is painted, so a row is whatever the owner indexes by it (a record number, a place in
// a sorted array) and a list of any length costs nothing until it shows.
//
// The header's labels are one tab-separated text. Column i takes the layout of record min(i, records - 1), so one
// record lays out every column; the last column reaches the right edge. Dragging a border resizes the column to its
// left within the header; with Shift held the next column gives or takes the difference, so the two keep their
// total. Widths are kept in average characters when the font changes.
class CColumnListBox : public QTreeView {
    Q_OBJECT

public:
    using CellSource = std::function<ColumnCell(int row, int column)>;

    explicit CColumnListBox(QWidget* parent = nullptr);
    ~CColumnListBox() override;

    // `source` is called for the rows below RowCount() only, while they are on screen or asked about.
    void SetCellSource(CellSource source);
    // Tells the list that there are now `rows` rows and that any of them may have changed; the selection is cleared.
    void SetRowCount(int rows);
    [[nodiscard]] int RowCount() const;
    // Repaints the rows whose cells changed, keeping the selection.
    void RowsChanged(int first, int last);

    void SetHeaderText(const QString& tabSeparated);
    [[nodiscard]] QString HeaderText() const;

    // With no records, one column of eight average characters.
    void SetColumns(std::span<const tagColumnInfo> columns);
    // The layout in force, one record per header column, with the widths as they are now.
    [[nodiscard]] std::vector<tagColumnInfo> GetColumns() const;
    // Pixel widths of the columns; alignments and indents become those of the left column.
    void SetColumnWidths(std::span<const int> widths);
    [[nodiscard]] std::vector<int> GetColumnWidths() const;

    // The header column last clicked or double-clicked; -1 before any.
    [[nodiscard]] int GetHitColumn() const { return hitColumn_; }
    // Whether a header column shows pressed while the mouse is down on it; returns the previous setting.
    bool SetHeaderButtons(bool on);

    // Whether the current row carries a dotted frame while the list has the focus, on top of what the cells paint.
    void SetFocusFrame(bool on);
    // What the list says while it has no rows, such as how to fill it.
    void SetEmptyText(const QString& text);
    [[nodiscard]] const QString& EmptyText() const { return emptyText_; }

    // The row under a point of the viewport, or -1.
    [[nodiscard]] int RowAt(QPoint point) const;
    // Where a cell's image is painted in the viewport; empty when the cell has none.
    [[nodiscard]] QRect ImageRectAt(int row, int column) const;
    [[nodiscard]] int CurrentRow() const;
    void SetCurrentRow(int row);
    // Selected rows in ascending order.
    [[nodiscard]] std::vector<int> SelectedRows() const;
    void SelectRows(std::span<const int> rows);

signals:
    void RowClicked(int row);
    void RowDoubleClicked(int row);
    void HeaderClicked(int column);
    void HeaderDoubleClicked(int column);
    // A border drag ended; GetColumnWidths has the new widths.
    void ColumnsSized();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Model;
    class Painter;

    [[nodiscard]] const tagColumnInfo& LayoutOf(int column) const;
    void ApplyLayout();
    void OnSectionResized(int column, int oldSize, int newSize);
    [[nodiscard]] int AverageCharWidth() const;
    // Whether a point of the header at `x` lies on a column's border, where a press starts a resize.
    [[nodiscard]] bool OnBorder(int x) const;

    Model* model_;
    std::vector<tagColumnInfo> columns_;
    QString emptyText_;
    int hitColumn_ = -1;
    bool headerButtons_ = false;
    bool focusFrame_ = false;
    bool shiftHeld_ = false;
    bool resizing_ = false;
    bool dragging_ = false;
    bool dragged_ = false;
    bool onBorder_ = false;
    int averageCharWidth_ = 0;

    friend class Painter;
};

}  // namespace tickvane::shared
