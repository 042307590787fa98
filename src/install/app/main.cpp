#include <QApplication>
#include <QStyleFactory>
#include <string_view>

#include "install/app/widget_frontend.h"
#include "install/engine/setup_run.h"
#include "install/engine/unattended_frontend.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

// Installs the suite into the home, or upgrades an earlier version there. It has no main window: with a display the
// person sees message boxes, progress and the wizard; without one, the messages go to standard error.
int main(int argc, char** argv) {
    if (const auto probe = shared::AnswerDisplayProbe(argc, argv)) return *probe;
    const std::string_view first = argc > 1 ? std::string_view(argv[1]) : std::string_view();
    const install::SetupMode mode = install::ParseSetupMode(first);
    if (!shared::HasDisplay()) {
        install::UnattendedFrontend frontend;
        return install::RunSetup(mode, frontend);
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("install"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tickvane Setup"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The boxes stand alone: closing the last must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    install::WidgetFrontend frontend;
    return install::RunSetup(mode, frontend);
}
