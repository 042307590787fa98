#include <QApplication>
#include <QStyleFactory>
#include <algorithm>
#include <string_view>

#include "install/app/widget_frontend.h"
#include "install/engine/setup_run.h"
#include "install/engine/unattended_frontend.h"
#include "platform/system.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

namespace {

const shared::ProgramDescription kProgram{
    .name = "install",
    .title = "Tickvane Setup",
    .summary =
        "Installs the suite into the home, or upgrades an earlier version there, and logs each step in "
        "QORSetup.LOG.",
    .usage =
        "  (none)   a normal install: finds and converts an earlier version\n"
        "  /I       a fresh install: deletes the suite profile first\n"
        "  /U       an upgrade of a 32-bit version: no wizard, no master rebuild\n"
        "           (only the second character counts: -I and -u work too)",
    .listens = false,
};

// The exit status, said on standard error too when the run did not succeed, so that a script that ran it knows where
// to look.
int Finished(int status) {
    if (status != 0) {
        platform::WriteToStandardError("install: not every step succeeded; " +
                                       platform::ResolveName(platform::GetProjectPath(), "QORSetup.LOG").string() +
                                       " says which");
    }
    return status;
}

}  // namespace

// Installs the suite into the home, or upgrades an earlier version there. It has no main window: with a display the
// person sees message boxes, progress and the wizard; without one, the messages go to standard error.
int main(int argc, char** argv) {
    if (const auto probe = shared::AnswerDisplayProbe(argc, argv)) return *probe;
    const platform::Arguments arguments(argv + std::min(argc, 1), argv + argc);
    if (shared::AnswerHelpOrVersion(arguments, kProgram)) return 0;
    const std::string_view first = argc > 1 ? std::string_view(argv[1]) : std::string_view();
    const install::SetupMode mode = install::ParseSetupMode(first);
    if (!shared::HasDisplay()) {
        install::UnattendedFrontend frontend;
        return Finished(install::RunSetup(mode, frontend));
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(shared::ToQString(kProgram.name));
    QApplication::setApplicationDisplayName(shared::ToQString(kProgram.title));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The boxes stand alone: closing the last must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    install::WidgetFrontend frontend;
    return Finished(install::RunSetup(mode, frontend));
}
