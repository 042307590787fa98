/*
 * Tests a list box with columns whose cells are supplied by its owner on demand. The fixture
 * builds and shows a list, answers its requests for cells with predictable texts and counts them,
 * and can drag the borders in the header. The tests cover how column records become widths, what
 * is painted, which signals clicks and drags send, and how widths outlast new rows, labels, fonts
 * and window sizes. Several tests measure pixels or real header positions, so the window must be
 * on screen before they start.
 */
#include "shared/controls/column_list_box.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tickvane::shared {
namespace {

// A list of `rows` rows whose cells read "r<row>c<column>", the second column red.
struct Fixture {
    CColumnListBox box;
    // Goes up with each cell the list asks for; a test may set it back to 0 to count from a
    // certain point.
    int calls = 0;

    explicit Fixture(int rows = 100, const QString& header = "TICKER\tNAME\tCLOSE\tVOLUME") {
        box.resize(500, 300);
        box.SetHeaderText(header);
        // The source keeps a pointer to this fixture, so a Fixture must stay where it was built
        // and not be copied or moved.
        box.SetCellSource([this](int row, int column) {
            ++calls;
            return ColumnCell{QString("r%1c%2").arg(row).arg(column),
                              column == 1 ? std::optional<QColor>(Qt::red) : std::nullopt};
        });
        box.SetRowCount(rows);
        box.show();
        // Header positions, painting and mouse events depend on a window that is laid out and
        // exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    [[nodiscard]] QHeaderView* Header() const { return box.header(); }
    // A point on the border at the right of `column` in the header's viewport.
    [[nodiscard]] QPoint BorderOf(int column) const {
        // The last pixel that still belongs to the column: one that starts at 0 and is 60 wide
        // gives x = 59.
        return {Header()->sectionViewportPosition(column) + Header()->sectionSize(column) - 1, Header()->height() / 2};
    }
    // Presses at `from`, moves in four steps and releases `dx` further on. With dx = 30 the steps
    // are 7, 15, 22 and 30: the division rounds, but the last step lands exactly on the release
    // point.
    void Drag(QPoint from, int dx, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = Header()->viewport();
        QTest::mousePress(target, Qt::LeftButton, modifiers, from);
        for (int step = 1; step <= 4; ++step) {
            // QTest's moves carry no modifiers; a real drag with Shift held does.
            const QPointF at = from + QPoint(dx * step / 4, 0);
            // A move changes no button, hence NoButton, while the left one is reported as held;
            // without that it would not be a drag.
            QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
            QApplication::sendEvent(target, &move);
        }
        QTest::mouseRelease(target, Qt::LeftButton, modifiers, from + QPoint(dx, 0));
    }
};

TEST(CColumnListBox, OneRecordLaysOutEveryColumnAndTheLastReachesTheRightEdge) {
    Fixture f(10, "TICKER\tA\tB\tC");
    // One record for four columns: its width and alignment are repeated for the others.
    const tagColumnInfo one{80, 0, ColumnAlignment::Right};
    f.box.SetColumns(std::span(&one, 1));
    const std::vector<int> widths = f.box.GetColumnWidths();
    ASSERT_EQ(widths.size(), 4U);
    EXPECT_EQ(widths[0], 80);
    EXPECT_EQ(widths[1], 80);
    EXPECT_EQ(widths[2], 80);
    // The last column gives up the record's width and takes whatever is left.
    EXPECT_EQ(f.Header()->sectionViewportPosition(3) + widths[3], f.Header()->viewport()->width());
    for (const tagColumnInfo& column : f.box.GetColumns()) EXPECT_EQ(column.alignment, ColumnAlignment::Right);
}

TEST(CColumnListBox, TwoLabelsAndOneEightyPixelRecordGiveEightyAndTheRest) {
    Fixture f(10, "TICKER\tOVERALL FUNDAMENTAL RATING");
    const tagColumnInfo one{80, 0, ColumnAlignment::Left};
    f.box.SetColumns(std::span(&one, 1));
    EXPECT_EQ(f.box.GetColumnWidths()[0], 80);
    // The width left over decides, not the length of the label.
    EXPECT_EQ(f.box.GetColumnWidths()[1], f.Header()->viewport()->width() - 80);
}

TEST(CColumnListBox, CellsComeFromTheOwnerWithTheirColourAndAlignment) {
    Fixture f(3, "A\tB\tC");
    const std::vector<tagColumnInfo> columns{
        {100, 0, ColumnAlignment::Left}, {100, 0, ColumnAlignment::Right}, {100, 0, ColumnAlignment::Left}};
    f.box.SetColumns(columns);
    // Grabbing paints the viewport into an image, so the check covers what is really drawn.
    const QImage image = f.box.viewport()->grab().toImage();
    const QRect cell = f.box.visualRect(f.box.model()->index(0, 1));
    // Red pixels of the second cell lie in its right half only: right-aligned, in the owner's colour.
    int redLeft = cell.right(), redRight = cell.left();
    // The bounds start at the opposite edges. If no red pixel is found, redRight stays at the left
    // edge and the check on it fails.
    for (int x = cell.left(); x <= cell.right(); ++x) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            // Only strong red counts; the paler pixels at the smoothed edges of letters are passed
            // over.
            if (pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80) {
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
            }
        }
    }
    EXPECT_GT(redLeft, cell.center().x());
    EXPECT_GE(redRight, cell.right() - 6);
    EXPECT_EQ(f.box.model()->data(f.box.model()->index(2, 1)).toString(), "r2c1");
}

// How many pixels of the top edge of a row, before the first cell's text, have the colour of its text: the dots of
// a focus frame.
int DotsOnTopEdge(CColumnListBox& box, int row) {
    // Looks at the first 20 pixels of the row's topmost pixel line. The colour to look for depends
    // on the selection, because a selected row draws its text in the highlighted text colour.
    const QImage image = box.viewport()->grab().toImage();
    const QRect rect = box.visualRect(box.model()->index(row, 0));
    const bool selected = box.selectionModel()->isRowSelected(row, {});
    const QColor text = box.palette().color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    int dots = 0;
    for (int x = rect.left(); x < rect.left() + 20; ++x)
        if (image.pixelColor(x, rect.top()) == text) ++dots;
    return dots;
}

TEST(CColumnListBox, TheCurrentRowHasAFocusFrameWhileTheListHasTheFocus) {
    Fixture f(3, "A\tB");
    f.box.activateWindow();
    f.box.setFocus();
    // The window system may grant the focus some time after it is asked for, and the frame depends
    // on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.box.hasFocus(); }));
    // NoUpdate moves the current row without selecting it, so the frame is first seen on a plain
    // row.
    f.box.selectionModel()->setCurrentIndex(f.box.model()->index(1, 0), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(DotsOnTopEdge(f.box, 1), 0) << "only when asked for";
    f.box.SetFocusFrame(true);
    EXPECT_GT(DotsOnTopEdge(f.box, 1), 3);
    EXPECT_EQ(DotsOnTopEdge(f.box, 2), 0);
    f.box.SelectRows(std::vector<int>{1});
    // Makes row 1 current again and leaves the selection just made as it is.
    f.box.selectionModel()->setCurrentIndex(f.box.model()->index(1, 0), QItemSelectionModel::NoUpdate);
    EXPECT_GT(DotsOnTopEdge(f.box, 1), 3) << "on a selected row, in its text colour";
    f.box.clearFocus();
    EXPECT_EQ(DotsOnTopEdge(f.box, 1), 0) << "not without the focus";
}

TEST(CColumnListBox, AskTheOwnerOnlyForRowsOnScreen) {
    Fixture f(100'000);
    // Showing the list has already asked for cells, and those do not count here.
    f.calls = 0;
    // repaint() paints before it returns, unlike update(), so the count is complete on the next
    // line.
    f.box.viewport()->repaint();
    // Without this, a list that painted nothing would pass the upper limit.
    EXPECT_GT(f.calls, 0);
    EXPECT_LT(f.calls, 4 * 100);  // four columns of the rows a 300-pixel list shows, give or take a repaint
}

TEST(CColumnListBox, ClicksAndDoubleClicksNameTheRow) {
    Fixture f;
    QSignalSpy clicked(&f.box, &CColumnListBox::RowClicked);
    QSignalSpy doubled(&f.box, &CColumnListBox::RowDoubleClicked);
    const QRect third = f.box.visualRect(f.box.model()->index(2, 0));
    QTest::mouseClick(f.box.viewport(), Qt::LeftButton, {}, third.center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 2);
    EXPECT_EQ(f.box.SelectedRows(), std::vector<int>{2});
    QTest::mouseDClick(f.box.viewport(), Qt::LeftButton, {}, third.center());
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled[0][0].toInt(), 2);
}

TEST(CColumnListBox, AHeaderClickSetsTheHitColumnWithOrWithoutButtons) {
    // Run with plain headings and with button headings, as both must report a click.
    for (const bool buttons : {false, true}) {
        Fixture f;
        // False for either argument on a new list, so the result is not the value just set.
        EXPECT_FALSE(f.box.SetHeaderButtons(buttons));
        QSignalSpy clicked(&f.box, &CColumnListBox::HeaderClicked);
        // The middle of the column, well away from the borders, where a click is not taken as a
        // header click.
        const int middleOfSecond = f.Header()->sectionViewportPosition(1) + f.Header()->sectionSize(1) / 2;
        QTest::mouseClick(f.Header()->viewport(), Qt::LeftButton, {}, QPoint(middleOfSecond, 5));
        ASSERT_EQ(clicked.count(), 1) << buttons;
        EXPECT_EQ(clicked[0][0].toInt(), 1);
        EXPECT_EQ(f.box.GetHitColumn(), 1);
    }
}

TEST(CColumnListBox, DraggingABorderResizesTheColumnAndSaysSoOnce) {
    Fixture f;
    // Two records for four columns: the third column repeats the second record's 90.
    const std::vector<tagColumnInfo> columns{{60, 0, ColumnAlignment::Left}, {90, 0, ColumnAlignment::Left}};
    f.box.SetColumns(columns);
    QSignalSpy sized(&f.box, &CColumnListBox::ColumnsSized);
    f.Drag(f.BorderOf(0), 30);
    // The drag made four moves, but the signal comes once for the whole drag.
    EXPECT_EQ(sized.count(), 1);
    const std::vector<int> widths = f.box.GetColumnWidths();
    // 60 + 30.
    EXPECT_EQ(widths[0], 90);
    EXPECT_EQ(widths[1], 90);  // without Shift the next column keeps its width and moves right
    EXPECT_EQ(widths[2], 90);
}

TEST(CColumnListBox, ABorderIsForResizingOnly) {
    Fixture f;
    const std::vector<tagColumnInfo> columns{{60, 0, ColumnAlignment::Left}};
    f.box.SetColumns(columns);
    QSignalSpy clicked(&f.box, &CColumnListBox::HeaderClicked);
    QSignalSpy doubleClicked(&f.box, &CColumnListBox::HeaderDoubleClicked);
    // A press and release on a border, and a double click there: no header click, and the widths stay.
    QTest::mouseClick(f.Header()->viewport(), Qt::LeftButton, {}, f.BorderOf(0));
    QTest::mouseDClick(f.Header()->viewport(), Qt::LeftButton, {}, f.BorderOf(0));
    EXPECT_EQ(f.box.GetColumnWidths()[0], 60);
    // Setting the same number of rows again must not disturb the widths either.
    f.box.SetRowCount(f.box.RowCount());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(doubleClicked.count(), 0);
    EXPECT_EQ(f.box.GetColumnWidths()[0], 60);
}

TEST(CColumnListBox, ShiftDragKeepsTheTotalOfTheTwoNeighbours) {
    Fixture f;
    const std::vector<tagColumnInfo> columns{{60, 0, ColumnAlignment::Left}, {90, 0, ColumnAlignment::Left}};
    f.box.SetColumns(columns);
    // With Shift the two columns share their space: 60 + 30 = 90 and 90 - 30 = 60, still 150
    // together.
    f.Drag(f.BorderOf(0), 30, Qt::ShiftModifier);
    std::vector<int> widths = f.box.GetColumnWidths();
    EXPECT_EQ(widths[0], 90);
    EXPECT_EQ(widths[1], 60);
    // The next column keeps a pixel however far the border goes.
    f.Drag(f.BorderOf(0), 200, Qt::ShiftModifier);
    widths = f.box.GetColumnWidths();
    // The border was pulled 200 pixels although the neighbour had only 60 to give. It stops with
    // 149 and 1.
    EXPECT_EQ(widths[0] + widths[1], 150);
    EXPECT_EQ(widths[1], 1);
}

TEST(CColumnListBox, WidthsSurviveNewRowsNewLabelsAndAResizeOfTheWindow) {
    Fixture f;
    // A drag comes first, so the widths to be kept are ones set by hand.
    f.Drag(f.BorderOf(1), -20);
    const std::vector<int> before = f.box.GetColumnWidths();
    f.box.SetRowCount(5);
    f.box.SetHeaderText("TICKER\tNAME\tCLOSE\tVOLUME");
    f.box.resize(700, 300);
    std::vector<int> after = f.box.GetColumnWidths();
    // The last column is left out, since it stretches with the wider window.
    EXPECT_EQ(std::vector(after.begin(), after.end() - 1), std::vector(before.begin(), before.end() - 1));
    f.box.SetHeaderText("TICKER\tNAME\tCLOSE\tVOLUME\tDATE");
    after = f.box.GetColumnWidths();
    // With a fifth label the fourth column is no longer the last and may change, so only the first
    // three are compared.
    EXPECT_EQ(std::vector(after.begin(), after.begin() + 3), std::vector(before.begin(), before.begin() + 3));
}

TEST(CColumnListBox, ANewFontKeepsTheWidthsInAverageCharacters) {
    Fixture f;
    const int characters = 10;
    const int before = f.box.fontMetrics().averageCharWidth();
    // Ten average characters wide in the old font.
    const tagColumnInfo one{characters * before, 0, ColumnAlignment::Left};
    f.box.SetColumns(std::span(&one, 1));
    QFont larger = f.box.font();
    larger.setPointSize(larger.pointSize() * 2);
    f.box.setFont(larger);
    const int after = f.box.fontMetrics().averageCharWidth();
    // If both fonts had the same average width, the check below would prove nothing.
    ASSERT_NE(before, after);
    // The width in pixels grows with the font, so that ten characters still fit. One pixel per
    // character is allowed for rounding.
    EXPECT_NEAR(f.box.GetColumnWidths()[0], characters * after, characters);
}

TEST(CColumnListBox, SelectingRowsScrollsToTheFirst) {
    Fixture f(10'000);
    // Two rows with a gap between them, far below the part first shown.
    const std::vector<int> rows{9000, 9002};
    f.box.SelectRows(rows);
    EXPECT_EQ(f.box.SelectedRows(), rows);
    EXPECT_EQ(f.box.CurrentRow(), 9000);
    // It is enough that a part of the row is in view.
    EXPECT_TRUE(f.box.viewport()->rect().intersects(f.box.visualRect(f.box.model()->index(9000, 0))));
}

}  // namespace
}  // namespace tickvane::shared
