/*
 * Arranges the chart windows and keeps the Window menu in step with them. The commands store the
 * chosen arrangement in the settings and call Arrange; AutoArrange later repeats that choice, and
 * FitCharts uses it when auto-arrange is on. Arrange splits the windows into normal and minimised
 * ones, gets frames and icon places from the tiling functions and applies them by index.
 */
#include <QMdiSubWindow>
#include <QMenu>

#include "chart/app/main_frame.h"
#include "chart/core/model/window_tiling.h"
#include "chart/core/render/qt_geometry.h"

namespace tickvane::chart {

// Arranging the chart windows.
void CMainFrame::BuildWindowActions() {
    // This table and the texts below are matched by index: entry 1 is tileH with Tile
    // Horizontally. A new entry must go into both at the same place.
    const std::array<std::pair<QAction * FrameActions::*, Arrangement>, 4> arrangements{{
        {&FrameActions::cascade, Arrangement::Cascade},
        {&FrameActions::tileH, Arrangement::TileHorizontally},
        {&FrameActions::tileV, Arrangement::TileVertically},
        {&FrameActions::icons, Arrangement::ArrangeIcons},
    }};
    const std::array<QString, 4> texts{QStringLiteral("&Cascade"), QStringLiteral("Tile &Horizontally"),
                                       QStringLiteral("Tile &Vertically"), QStringLiteral("&Arrange Icons")};
    for (std::size_t i = 0; i < arrangements.size(); ++i) {
        // Copied for the handler, because the table is local and gone by the time the command is
        // triggered.
        const Arrangement arrangement = arrangements[i].second;
        actions_.*arrangements[i].first = Command(texts[i], {}, [this, arrangement] {
            // Remembered so that AutoArrange can use the same arrangement again.
            program_.Settings().arrangeType = arrangement;
            Arrange(arrangement);
            UpdateCommands();  // the Auto Arrange item names the arrangement
        });
    }
    actions_.autoArrange = Checkable(Command(QStringLiteral("A&uto Arrange"), {}, [this] {
        program_.Settings().autoArrange = !program_.Settings().autoArrange;
        // The flag has already been flipped, so the windows are arranged only when it was just
        // turned on.
        if (program_.Settings().autoArrange) AutoArrange();
        UpdateCommands();
    }));
}

// The arrangements, then one item for each chart, which activates it.
void CMainFrame::BuildWindowMenu(QMenu& window) {
    window.addActions({actions_.cascade, actions_.tileH, actions_.tileV, actions_.icons, actions_.autoArrange});
    window.addSeparator();
    // The chart items are built anew each time the menu opens, so opened, closed and renamed
    // charts need no tracking.
    connect(&window, &QMenu::aboutToShow, this, [this, &window] {
        UpdateCommands();
        // Only chart items carry data, which tells them from the fixed commands. Those are shared
        // actions and must stay.
        for (QAction* action : window.actions())
            if (action->data().isValid()) window.removeAction(action), action->deleteLater();
        int number = 1;
        for (QMdiSubWindow* sub : mdi_->subWindowList()) {
            QAction* item = window.addAction(QStringLiteral("&%1 %2").arg(number++).arg(sub->windowTitle()));
            // Only the presence of the value counts. The number has already moved on, so the first
            // item, labelled 1, holds 2.
            item->setData(number);
            item->setCheckable(true);
            item->setChecked(sub == mdi_->activeSubWindow());
            connect(item, &QAction::triggered, mdi_, [this, sub] { mdi_->setActiveSubWindow(sub); });
        }
    });
}

// Hidden windows are shown even when auto-arrange is off; that setting is tested only afterwards.
void CMainFrame::AutoArrange() {
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (window->isHidden()) window->show();
    const ChartSettings& s = program_.Settings();
    if (!s.autoArrange) return;
    // Setting geometry would disturb a maximised chart, so the others wait too.
    if (QMdiSubWindow* active = mdi_->activeSubWindow(); active && active->isMaximized()) return;
    // A single chart is tiled horizontally whatever arrangement is stored.
    if (GetChartCount() == 1) {
        Arrange(Arrangement::TileHorizontally);
        return;
    }
    // Arranging icons is no layout for charts, so it ends in the last branch and tiles vertically.
    Arrange(s.arrangeType == Arrangement::Cascade            ? Arrangement::Cascade
            : s.arrangeType == Arrangement::TileHorizontally ? Arrangement::TileHorizontally
                                                             : Arrangement::TileVertically);
}

void CMainFrame::Arrange(Arrangement arrangement) {
    std::vector<QMdiSubWindow*> normal;
    std::vector<QMdiSubWindow*> minimised;
    // Creation order keeps the places steady: activating another chart does not reshuffle them.
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder))
        (window->isMinimized() ? minimised : normal).push_back(window);
    const Rect area = ToRect(mdi_->viewport()->rect());
    Rect free = area;
    // Leaves a strip at the bottom for the minimised windows. With a hint of 30 pixels, a bottom
    // edge of 600 becomes 570.
    if (!minimised.empty()) free.bottom -= minimised.front()->minimumSizeHint().height();
    // A cascade steps by a window's title bar.
    const int titleStep = normal.empty() ? 0 : normal.front()->height() - normal.front()->widget()->height();
    const std::vector<Rect> frames = ArrangedFrames(arrangement, free, static_cast<int>(normal.size()), titleStep);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        normal[i]->setGeometry(ToQRect(frames[i]));
        // Raised one after another, so each title bar lies over the window before it.
        if (arrangement == Arrangement::Cascade) normal[i]->raise();
    }
    std::vector<Size> sizes;
    for (const QMdiSubWindow* window : minimised) sizes.push_back({window->width(), window->height()});
    // The icons are placed within the whole area, not the shortened one, so they can use the strip
    // left free.
    const std::vector<Point> places = IconPlaces(area, sizes);
    for (std::size_t i = 0; i < places.size(); ++i) minimised[i]->move(places[i].x, places[i].y);
}

// Meant for a changed frame size: windows are only brought back into the area, not laid out anew,
// unless auto-arrange is on.
void CMainFrame::FitCharts() {
    // With auto-arrange on, the charts are arranged again, unless one is maximised.
    if (program_.Settings().autoArrange) return AutoArrange();
    const Rect area = ToRect(mdi_->viewport()->rect());
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        if (window->isMaximized() || window->isMinimized()) continue;
        const QRect fitted = ToQRect(FittedFrame(ToRect(window->geometry()), area));
        // Windows that already fit are not touched, which spares them a needless resize.
        if (fitted != window->geometry()) window->setGeometry(fitted);
    }
}

}  // namespace tickvane::chart
