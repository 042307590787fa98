#include <QApplication>
#include <string>
#include <vector>

#include "firststart/first_start.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "platform/programs.h"
#include "platform/progress.h"
#include "shared/shell/error_box_hook.h"
#include "transfer/app/main_window.h"
#include "transfer/engine/batch_command.h"

namespace {

using namespace tickvane;

[[nodiscard]] bool PrepareHome() {
    return firststart::PrepareHome();
}

// A command line runs one import, export or symbol list unattended, and the exit status tells how it went.
int RunUnattended(const std::vector<std::string>& arguments) {
    platform::SetLogEcho(true);
    const auto parsed = transfer::ParseBatchCommand(arguments);
    if (!parsed.command) {
        platform::LogStringMessage("%s", parsed.error);
        return 1;
    }
    const platform::RunningProgram running("ferrex", platform::RunMode::Unattended);
    if (!PrepareHome()) return 1;
    platform::ReadQorParms();
    platform::QuietProgress progress;
    return transfer::RunBatchCommand(*parsed.command, progress) ? 0 : 1;
}

int RunInteractive(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    shared::InstallErrorBoxHook();
    const platform::RunningProgram running("ferrex", platform::RunMode::Interactive);
    if (!PrepareHome()) return 1;
    platform::ReadQorParms();
    transfer::CMainFrame frame;
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return arguments.empty() ? RunInteractive(argc, argv) : RunUnattended(arguments);
}
