/*
 * Fills in missing tips as an action joins the toolbar, before the base class handles the event.
 */
#include "shared/controls/ctool_bar_ex.h"

#include <QActionEvent>
#include <QRegularExpression>

namespace tickvane::shared {
namespace {

QString Plain(QString text) {
    // Drops each ampersand not followed by another, so "Save && &Print..." becomes "Save &
    // Print..." here and "Save & Print" at the end.
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return text.remove(QStringLiteral("...")).trimmed();
}

}  // namespace

CToolBarEx::CToolBarEx(const QString& title, QWidget* parent) : QToolBar(title, parent) {
    // QMainWindow::saveState and restoreState find a toolbar by its object name.
    setObjectName(title);
    setFloatable(false);
}

void CToolBarEx::actionEvent(QActionEvent* event) {
    if (event->type() == QEvent::ActionAdded) {
        QAction* action = event->action();
        if (!action->isSeparator()) {
            const QString text = Plain(action->text());
            // Qt gives an action without a tip its text as the tip.
            if (action->toolTip().isEmpty() || action->toolTip() == action->text()) action->setToolTip(text);
            // Runs after the tool tip is settled, so the status text can copy it.
            if (action->statusTip().isEmpty()) action->setStatusTip(action->toolTip());
        }
    }
    QToolBar::actionEvent(event);
}

}  // namespace tickvane::shared
