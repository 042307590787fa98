#pragma once

#include <string_view>

class QMainWindow;
class QMenu;

namespace tickvane::shared {

// Appends the Help menu: the program's help page (F1 too), Technical Support and About.
QMenu* AddHelpMenu(QMainWindow& window, std::string_view program);

// Appends Quick Launch, which starts or brings forward the suite's main program.
void AddQuickLaunchMenu(QMainWindow& window);

// Shows the short help page of `program`.
void ShowHelpPage(QWidget* parent, std::string_view program);

}  // namespace tickvane::shared
