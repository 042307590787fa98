#pragma once

#include <QString>

class QAction;

namespace tickvane::shared {

// Gives a command its texts from one string, "prompt\ntip": the prompt shows in the status bar while the pointer
// rests on the command, the tip beside a toolbar button. Without a tip the button shows the prompt.
void DescribeCommand(QAction& action, const QString& promptAndTip);

}  // namespace tickvane::shared
