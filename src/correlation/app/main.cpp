/*
 * Describes the correlation program to RunProgram, which gets its names, help menu texts, window
 * placement and callbacks and whose result becomes the exit code. There is no callback for
 * unattended runs or for arguments, so this description gives the command line no part in the
 * work.
 */
#include <QMainWindow>

#include "correlation/app/main_frame.h"
#include "firststart/first_start.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

int main(int argc, char** argv) {
    return shared::RunProgram(argc, argv,
                              {.name = "pairloom",
                               .title = "QOR Pairloom",
                               .summary = "Ranks tickers by the rank correlation of their price changes.",
                               .usage = "",
                               .singleWindow = true,
                               .placement = shared::PlacementSetting{"PAIRLOOM.INI", "Pairloom", "WINDOW",
                                                                     shared::PlacementForm::ShowLeftRightTopBottom},
                               .help = {.topics = "&Index",
                                        .usingHelp = "&Using Help",
                                        .support = "&Tech Support...",
                                        .about = "&About QOR Pairloom...",
                                        .supportFirst = true},
                               .makeMainWindow = [](shared::ProgramContext&) -> std::unique_ptr<QMainWindow> {
                                   // The window takes nothing from the context, because CMainFrame
                                   // reads what it needs when a command is chosen.
                                   return std::make_unique<correlation::CMainFrame>();
                               },
                               .prepareHome = firststart::PrepareHome});
}
