/*
 * Hands the shared program runner this program's name, its window placement setting, the
 * preparation of its home and a factory for the main window. What the runner returns becomes the
 * exit status of the process.
 */
#include <QMainWindow>

#include "firststart/first_start.h"
#include "reports/db/report_settings.h"
#include "reports/viewer/main_frame.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

int main(int argc, char** argv) {
    return shared::RunProgram(
        argc, argv,
        {.name = "lectern",
         .title = "QOR Reports",
         .summary = "Shows, tunes and prints the generated reports.",
         .quickLaunch = true,
         .placement = shared::PlacementSetting{"QORrpts.ini", "lectern", "Window", shared::PlacementForm::TenNumbers},
         .makeMainWindow = [](shared::ProgramContext&) -> std::unique_ptr<QMainWindow> {
             return std::make_unique<reports::viewer::CMainFrame>();
         },
         .prepareHome = firststart::PrepareHome});
}
