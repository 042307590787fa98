/*
 * Cuts the string at its newline: the part before it becomes the status tip, the part after it,
 * trimmed, the tool tip.
 */
#include "shared/controls/command_text.h"

#include <QAction>
#include <QStringList>

namespace tickvane::shared {

void DescribeCommand(QAction& action, const QString& promptAndTip) {
    const QStringList parts = promptAndTip.split(QLatin1Char('\n'));
    action.setStatusTip(parts.value(0));
    action.setToolTip(parts.value(1, parts.value(0)).trimmed());
}

}  // namespace tickvane::shared
