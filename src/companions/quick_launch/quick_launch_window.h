#pragma once

#include <QMainWindow>
#include <span>

#include "companions/quick_launch/suite_programs.h"

class QPushButton;

namespace tickvane::companions {

// One small window with a button, an icon and a line of text for each program that is installed. A button starts
// its program, or brings it forward if it runs.
class QuickLaunchWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit QuickLaunchWindow(std::span<const SuiteProgram> programs, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<QPushButton*>& Buttons() const { return buttons_; }

private:
    void Launch(const SuiteProgram& program);

    std::vector<QPushButton*> buttons_;
};

}  // namespace tickvane::companions
