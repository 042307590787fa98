/*
 * The cells are painted by the window itself, without child buttons, and a mouse position becomes
 * a cell by dividing x by the cell width. The window can be wider than its cells, so a cell found
 * that way is checked with ToolOfCell before it is used. A press changes cell_ and repaints at
 * once; the release then reports the tool through ToolChosen.
 */
#include "chart/app/drawing/toolbox.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "chart/app/drawing/drawing_property_dialogs.h"
#include "shared/controls/caption_width.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_icons.h"

namespace tickvane::chart {
namespace {

constexpr int kIconInset = 3;
constexpr int kCurrentFillAlpha = 90;
constexpr int kCurrentFrameWidth = 2;

// The picture of each cell, left to right.
constexpr std::array<const char*, kToolboxCells> kCellIcons{"draw-select", "draw-trendline", "draw-up-arrow",
                                                            "draw-down-arrow", "draw-text"};
// Tips and icons are both indexed by cell, so their order must stay the one that ToolOfCell and
// ToolboxCell use.
constexpr std::array<const char*, kToolboxCells> kCellTips{"Select items", "Trendlines", "Up Arrows", "Down Arrows",
                                                           "Text"};

}  // namespace

CToolbox::CToolbox(QWidget* owner, ToolKind current)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      cell_(ToolboxCell(current)) {
    setWindowTitle(QStringLiteral("Tools"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // One pixel right and below the cells, as a frame; wider where the title bar needs it for the caption.
    setFixedSize(std::max(kToolboxCells * kToolboxCellPixels + 1, shared::CaptionWidth(*this)), kToolboxCellPixels + 1);
    setMouseTracking(true);
}

// This toggles for calls from code too: with cell 3 current, passing 3 selects cell 0, while
// passing 2 selects cell 2.
void CToolbox::SetCurrentTool(int cell) {
    cell_ = cell == cell_ ? 0 : cell;
    repaint();
}

bool CToolbox::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // With cells 24 pixels wide, x = 50 gives cell 2, the up arrows.
    const int cell = help->pos().x() / kToolboxCellPixels;
    if (ToolOfCell(cell))
        setToolTip(shared::ToQString(kCellTips[static_cast<std::size_t>(cell)]));
    else
        setToolTip({});
    // The base class shows the tip that was just set, and shows none when it is empty.
    return QWidget::event(event);
}

void CToolbox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (int cell = 0; cell < kToolboxCells; ++cell) {
        const QRect square(cell * kToolboxCellPixels, 0, kToolboxCellPixels, kToolboxCellPixels);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = square;
        option.state |= cell == cell_ ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        if (cell == cell_) {
            // The current tool stands out in the selection colour, not only as a pressed button.
            QColor fill = palette().color(QPalette::Highlight);
            fill.setAlpha(kCurrentFillAlpha);
            painter.fillRect(square.adjusted(1, 1, -1, -1), fill);
            painter.setPen(QPen(palette().color(QPalette::Highlight), kCurrentFrameWidth));
            // A stroked rectangle grows by the pen's width: the 24-pixel cell gives one of 21
            // pixels, which the 2-pixel pen makes 23, so the frame stays inside its cell.
            painter.drawRect(square.adjusted(1, 1, -kCurrentFrameWidth, -kCurrentFrameWidth));
        }
        const QRect picture = square.adjusted(kIconInset, kIconInset, -kIconInset, -kIconInset);
        const QRect shown = cell == cell_ ? picture.translated(1, 1) : picture;
        shared::ProgramIcon(kCellIcons[static_cast<std::size_t>(cell)]).paint(&painter, shown);
    }
}

void CToolbox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int x = event->position().toPoint().x();
    // The column right of the last cell belongs to no tool.
    if (!ToolOfCell(x / kToolboxCellPixels)) return;
    // Remembered so that a release counts only after a press that hit a cell.
    pressed_ = true;
    SetCurrentTool(x / kToolboxCellPixels);
}

// The release position is not looked at: dragging off the cell before letting go still chooses the
// tool. After a second press on the current cell, cell_ is already 0, so that cell's tool is
// reported.
void CToolbox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    emit ToolChosen(ToolOfCell(cell_).value_or(ToolKind::Selection));
}

void CToolbox::closeEvent(QCloseEvent* event) {
    // Closing never fails, so that the program can close every window when the session ends.
    event->accept();
    emit CloseRequested();
}

}  // namespace tickvane::chart
