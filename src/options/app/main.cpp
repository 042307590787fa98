/*
 * Starts the options manager by handing RunProgram its name, window placement, window factory and
 * start-up hooks, and returns that call's result as the exit code.
 */
#include <QMainWindow>

#include "firststart/first_start.h"
#include "options/app/main_frame.h"
#include "options/engine/program_settings.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

int main(int argc, char** argv) {
    return shared::RunProgram(
        argc, argv,
        {.name = "strikeboard",
         .title = "QOR Options Manager",
         .summary = "Keeps the option series of the underlying tickers.",
         .usage = "",
         .singleWindow = true,
         .placement =
             shared::PlacementSetting{std::string(options::kSettingsFile), std::string(options::kSettingsSection),
                                      std::string(options::kWindowKey), shared::PlacementForm::ShowLeftTopRightBottom},
         .makeMainWindow = [](shared::ProgramContext& context) -> std::unique_ptr<QMainWindow> {
             // The firstRun hook casts the window to CMainFrame without a check, so this factory
             // has to return that type or one derived from it.
             return std::make_unique<options::CMainFrame>(context.messages);
         },
         .firstRun = [](QMainWindow& window) { static_cast<options::CMainFrame&>(window).AskForOptionPathOnce(); },
         .prepareHome = firststart::PrepareHome});
}
