/*
 * Describes the news program to the shared shell, which runs it and calls back to make the main
 * window, do the first setup and prepare the home directory.
 */
#include <QMainWindow>

#include "firststart/first_start.h"
#include "news/app/main_frame.h"
#include "news/engine/news_settings.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

int main(int argc, char** argv) {
    return shared::RunProgram(
        argc, argv,
        {.name = news::kProgramName,
         .title = "QOR News",
         .summary = "Downloads headlines and articles, shows them per ticker and marks the news on the charts.",
         .usage = "  ANYTHING   starts without the news browser window",
         .singleWindow = true,
         .placement = shared::PlacementSetting{std::string(news::kSettingsFile), "Settings", "Window",
                                               shared::PlacementForm::ShowLeftTopRightBottom},
         .help = {.topics = "&Index", .usingHelp = "&Using Help", .about = "&About News..."},
         .makeMainWindow = [](shared::ProgramContext& context) -> std::unique_ptr<QMainWindow> {
             // The content of the arguments does not matter: a single one of any kind keeps the
             // news browser from opening at the start.
             return std::make_unique<news::CMainFrame>(context.messages, context.arguments.empty());
         },
         .firstRun = [](QMainWindow& window) { static_cast<news::CMainFrame&>(window).RunFirstSetup(); },
         .prepareHome = firststart::PrepareHome});
}
