#pragma once

#include <string_view>

class QMainWindow;
class QMenu;
class QWidget;

namespace tickvane::shared {

// The captions of the Help menu's commands, and their order, where they differ from program to program.
struct HelpCaptions {
    std::string_view topics = "&Help Topics";
    std::string_view usingHelp;  // empty: no command that explains the help itself
    std::string_view support = "&Technical Support...";
    std::string_view about;     // empty: "&About", the program's title and "..."
    bool supportFirst = false;  // Technical Support above About
};

// Appends the Help menu: the program's help page (F1 too), the page on using help where the program names it, a
// separator, then About and Technical Support.
QMenu* AddHelpMenu(QMainWindow& window, std::string_view program, const HelpCaptions& captions = {});

// Appends Quick Launch, which starts or brings forward the suite's main program.
void AddQuickLaunchMenu(QMainWindow& window);

// Shows the short help page of `program`.
void ShowHelpPage(QWidget* parent, std::string_view program);

}  // namespace tickvane::shared
