/*
 * Hands the shared shell one table of settings and callbacks and returns its exit status. With
 * arguments, they are parsed into a batch command, which runs without a window. Without arguments
 * the shell gets the main frame to show. The unattended path returns 0 only when the batch command
 * reports success.
 */
#include <QMainWindow>
#include <memory>
#include <string>

#include "firststart/first_start.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "shared/shell/program_shell.h"
#include "transfer/app/main_window.h"
#include "transfer/engine/batch_command.h"

namespace {

using namespace tickvane;

// Any argument asks for a run without windows; a command that does not parse is reported there.
bool IsUnattended(const platform::Arguments& arguments) {
    return !arguments.empty();
}

// Runs one import, export or symbol list; the exit status tells how it went.
int RunUnattended(const platform::Arguments& arguments) {
    const auto parsed = transfer::ParseBatchCommand(arguments);
    // A command line that does not parse goes to the log and ends with status 1. A run that fails
    // gives 1 too, so the status alone does not tell the two cases apart.
    if (!parsed.command) {
        platform::LogStringMessage("%s", parsed.error);
        return 1;
    }
    platform::QuietProgress progress;
    return transfer::RunBatchCommand(*parsed.command, progress) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    return shared::RunProgram(
        argc, argv,
        {.name = "ferrex",
         .title = "QOR Ferrex",
         .summary = "Imports price files into the market database and exports them.",
         .usage = "  i RUNFILE   imports as the run file says\n"
                  "  e RUNFILE   exports as the run file says\n"
                  "  l FILE      writes the symbols of the database to FILE\n"
                  "With no arguments the window opens.",
         .singleWindow = true,
         .placement = shared::PlacementSetting{"ferrex.ini", "PVK", "WINDOW"},
         .help = {.topics = "&Index", .usingHelp = "&Using Help", .support = "&Tech Support...", .supportFirst = true},
         .isUnattended = IsUnattended,
         .runUnattended = RunUnattended,
         .makeMainWindow = [](shared::ProgramContext&) -> std::unique_ptr<QMainWindow> {
             // Built inside the callback, so that an unattended run need not construct any window.
             return std::make_unique<transfer::CMainFrame>();
         },
         .prepareHome = firststart::PrepareHome});
}
