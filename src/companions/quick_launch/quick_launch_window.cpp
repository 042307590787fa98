/*
 * Builds the launcher's grid once, in the constructor, one row per program handed in, and starts a
 * program when its button is clicked. The titles go through WithMnemonics together, because a
 * letter can be kept unique only among texts seen in one call. Each click leads to Launch, which
 * asks the shared shell to start or activate the program and reports a refusal.
 */
#include "companions/quick_launch/quick_launch_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

#include "companions/quick_launch/mnemonics.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_icons.h"
#include "shared/shell/program_requests.h"

namespace tickvane::companions {
namespace {

constexpr int kIconScale = 2;

using shared::ToQString;

}  // namespace

QuickLaunchWindow::QuickLaunchWindow(std::span<const SuiteProgram> programs, QWidget* parent) : QMainWindow(parent) {
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize) * kIconScale;
    std::vector<std::string_view> titles;
    for (const SuiteProgram& program : programs) titles.push_back(program.title);
    const std::vector<std::string> labels = WithMnemonics(titles);
    // Serves both as the grid row and as the index into the labels, which come back in the order
    // of the programs; skipping a program here would have to keep the two in step.
    int row = 0;
    for (const SuiteProgram& program : programs) {
        auto* icon = new QLabel(central);
        icon->setPixmap(shared::ProgramIcon(program.name).pixmap(iconSize, iconSize));
        auto* button = new QPushButton(ToQString(labels[static_cast<std::size_t>(row)]), central);
        button->setStatusTip(QStringLiteral("Starts %1, or brings it to the front").arg(ToQString(program.title)));
        button->setToolTip(ToQString(program.name));
        auto* text = new QLabel(ToQString(program.description), central);
        // The program is captured by value because the span may view a vector that is gone once
        // the constructor returns, as the temporary in main is.
        connect(button, &QPushButton::clicked, this, [this, program] { Launch(program); });
        layout->addWidget(icon, row, 0);
        layout->addWidget(button, row, 1);
        layout->addWidget(text, row, 2);
        buttons_.push_back(button);
        ++row;
    }
    if (programs.empty()) {
        layout->addWidget(new QLabel(QStringLiteral("No program of the suite is installed beside Quick Launch.\n"
                                                    "Install the suite again, or start Quick Launch from the "
                                                    "directory of the programs."),
                                     central),
                          0, 0);
    }
    // The descriptions take the spare width, so icons and buttons stay narrow when the window
    // grows.
    layout->setColumnStretch(2, 1);
    setCentralWidget(central);
}

void QuickLaunchWindow::Launch(const SuiteProgram& program) {
    statusBar()->showMessage(QStringLiteral("Starting %1...").arg(ToQString(program.title)));
    if (!shared::StartOrActivate(program.name)) shared::ReportNotStarted(*this, program.name, program.title);
    statusBar()->clearMessage();
}

}  // namespace tickvane::companions
