/*
 * Fills one table of names, usage text and callbacks for the shared program runner and returns the
 * runner's result as the exit status. One callback tells from the arguments whether the run needs
 * no window, another makes the main window, and a third passes arguments to a window that exists
 * already. These three parse the arguments afresh, so no parsed command line is shared between
 * them.
 */
#include <QMainWindow>

#include "firststart/first_start.h"
#include "rules/app/command_line.h"
#include "rules/app/main_frame.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

int main(int argc, char** argv) {
    return shared::RunProgram(
        argc, argv,
        {.name = "rulewright",
         .title = "RULEWRIGHT",
         .summary = "Writes expert rules, runs them as reports over lists of tickers, and back-tests them.",
         .usage = "[/e | /r | /rp] [document.rws]\n"
                  "  /e   run all reports of the document and save it, then stay open\n"
                  "  /r   run all reports and save, without a window\n"
                  "  /rp  run all reports, print them and save, without a window\n"
                  "  /p   print the document's reports as they were saved, without a window",
         .placement =
             shared::PlacementSetting{"rulewright.ini", "Settings", "WindowPos", shared::PlacementForm::TenNumbers},
         .help = {.support = "&Tech Support...", .supportFirst = true},
         .isUnattended =
             [](const platform::Arguments& arguments) {
                 return rules::app::IsUnattended(rules::app::ParseCommandLine(arguments));
             },
         .runUnattended = rules::app::RunUnattended,
         .makeMainWindow = [](shared::ProgramContext& context) -> std::unique_ptr<QMainWindow> {
             const rules::app::CommandLine line = rules::app::ParseCommandLine(context.arguments);
             // Only /e makes the window run the reports itself; /r and /rp are left to
             // RunUnattended.
             return std::make_unique<rules::app::CMainFrame>(rules::app::DocumentToOpen(line),
                                                             line.mode == rules::app::RunMode::Execute);
         },
         .takeArguments =
             [](QMainWindow& window, const platform::Arguments& arguments) {
                 const rules::app::CommandLine line = rules::app::ParseCommandLine(arguments);
                 // Arguments without a document change nothing in the window, even with /e.
                 if (line.document.empty()) return;
                 // The cast holds because makeMainWindow makes a CMainFrame.
                 static_cast<rules::app::CMainFrame&>(window).TakeCommandLine(
                     line.document, line.mode == rules::app::RunMode::Execute);
             },
         .prepareHome = firststart::PrepareHome});
}
