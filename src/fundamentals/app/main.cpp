/*
 * Starts the program by handing RunProgram one description of it: its names, window placement,
 * help menu texts and two callbacks. RunProgram's result becomes the exit code.
 */
#include <QMainWindow>

#include "firststart/first_start.h"
#include "fundamentals/app/main_frame.h"
#include "fundamentals/data/balsheet_settings.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

int main(int argc, char** argv) {
    return shared::RunProgram(
        argc, argv,
        {.name = "balsheet",
         .title = "Fundamentals for Tickvane",
         .summary = "Imports fundamental data from scan files, screens and ranks stocks by strategies.",
         .usage = "",
         .singleWindow = true,
         .placement = shared::PlacementSetting{std::string(fundamentals::kSettingsFileName), "Settings", "WINDOW",
                                               shared::PlacementForm::ShowLeftRightTopBottom},
         .help = {.topics = "&Index",
                  .usingHelp = "&Using Help",
                  .support = "&Tech Support...",
                  .about = "&About Fundamentals for Tickvane...",
                  .supportFirst = true},
         .makeMainWindow = [](shared::ProgramContext& context) -> std::unique_ptr<QMainWindow> {
             // The frame connects to the message receiver in its constructor and keeps no
             // reference to it, and Qt drops that connection when either object is destroyed.
             return std::make_unique<fundamentals::CMainFrame>(context.messages);
         },
         .prepareHome = firststart::PrepareHome});
}
