/*
 * Describes the viewer to the shared program shell and leaves running it to that shell. The
 * description carries the texts about the program, its settings and three functions: one that
 * tells unattended command lines apart, one that runs them and one that makes the window.
 */
#include <QMainWindow>

#include "companions/message_viewer/log_jobs.h"
#include "companions/message_viewer/message_viewer_window.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

int main(int argc, char** argv) {
    // The first two functions both rely on ParseLogCommand, so an argument form added there
    // reaches both; the usage text is separate and has to be kept in step by hand.
    return shared::RunProgram(argc, argv,
                              {.name = "evlog32",
                               .title = "System Messages",
                               .summary = "Shows, prints and erases the system messages.",
                               .usage = "  /p              prints the log\n  /e              erases the log\n"
                                        "  /p /e           prints the log, then erases it if that worked\n"
                                        "  /p FILE TITLE   prints a text file under that title",
                               .logChanges = platform::LogChanges::Follow,
                               .singleWindow = true,
                               .placement = shared::PlacementSetting{"evlog32.ini", "Settings", "Window"},
                               .isUnattended = companions::IsUnattendedCommand,
                               .runUnattended = companions::RunLogCommand,
                               .makeMainWindow = [](shared::ProgramContext& context) -> std::unique_ptr<QMainWindow> {
                                   // The window connects to the message receiver in its
                                   // constructor, so the receiver has to exist by then.
                                   return std::make_unique<companions::MessageViewerWindow>(context.messages);
                               }});
}
