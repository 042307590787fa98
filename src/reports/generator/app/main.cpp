/*
 * Describes the report generator to the shared program shell and leaves control to it. RunProgram
 * gets the texts, the switches and the callbacks: one callback recognises an unattended command
 * line, one runs it, and one makes the main window.
 */
#include "firststart/first_start.h"
#include "reports/generator/app/generator_command.h"
#include "reports/generator/app/generator_window.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

namespace {

// Adapts MakeGeneratorWindow, which takes no argument, to a callback that receives the program
// context.
std::unique_ptr<QMainWindow> MakeMainWindow(shared::ProgramContext&) {
    return reports::generator::MakeGeneratorWindow();
}

}  // namespace

// The shell's result becomes the exit status. Designated initializers must keep the order in which
// the struct declares its members, so a new entry goes in at its declared place.
int main(int argc, char** argv) {
    return shared::RunProgram(
        argc, argv,
        {.name = "gazette",
         .title = "Report Generator",
         .summary = "Generates the daily and weekly reports.",
         .usage = "  X [START [END]]       resets the report databases that are due and makes the reports that\n"
                  "                        the report profile switches on\n"
                  "  P [START [END]]       the same, then prints the reports marked for printing\n"
                  "  PA                    prints the reports marked for printing\n"
                  "  DATE [END | LETTERS]  makes the reports of the letters: S G L M daily, s g m weekly",
         .listens = false,
         .singleWindow = false,
         .help = {.topics = "&Index",
                  .usingHelp = "&Using Help",
                  .support = "&Tech Support...",
                  .about = "&About Reports...",
                  .supportFirst = true},
         .isUnattended = reports::generator::IsGeneratorCommand,
         .runUnattended = reports::generator::RunGeneratorCommand,
         .makeMainWindow = MakeMainWindow,
         .prepareHome = firststart::PrepareHome});
}
