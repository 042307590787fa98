/*
 * Passes the shared program runner the name and titles of Quick Launch and a factory for its
 * window, which looks up the installed programs when it is called.
 */
#include <QMainWindow>

#include "companions/quick_launch/quick_launch_window.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

int main(int argc, char** argv) {
    return shared::RunProgram(
        argc, argv,
        {.name = "winruv32",
         .title = "Quick Launch",
         .summary = "Starts the programs of the suite.",
         .makeMainWindow = [](shared::ProgramContext&) -> std::unique_ptr<QMainWindow> {
             return std::make_unique<companions::QuickLaunchWindow>(companions::InstalledSuitePrograms());
         }});
}
