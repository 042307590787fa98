#pragma once

class QMainWindow;

namespace tickvane::shared {

// Gives the window a status bar that shows the status text of whatever the mouse is over, and "Ready" otherwise.
void InstallStatusPrompts(QMainWindow& window);

}  // namespace tickvane::shared
