/*
 * Starts the ticker manager either as a window or, when the first argument is --groups, as a run
 * without a window that imports one group file and ends with an exit code. RunProgram gets both
 * ways as callbacks in one description: IsGroupsRun tells which way applies and RunGroups does the
 * import, while makeMainWindow and takeArguments hand the first argument to the window as tickers
 * to select.
 */
#include <QMainWindow>
#include <cstdio>

#include "companions/ticker_manager/engine/group_import.h"
#include "companions/ticker_manager/ticker_manager_window.h"
#include "firststart/first_start.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

namespace {

constexpr std::string_view kGroupsOption = "--groups";

// The first argument alone decides, so a bare --groups is a groups run too and gets the usage
// message from RunGroups.
bool IsGroupsRun(const platform::Arguments& arguments) {
    return !arguments.empty() && arguments.front() == kGroupsOption;
}

// Returns 2 for a wrong number of arguments, 1 when the import fails and 0 when it succeeds. The
// option itself counts, so --groups FILE makes two arguments.
int RunGroups(const platform::Arguments& arguments) {
    if (arguments.size() != 2) {
        std::fputs("roster32: --groups takes one file: roster32 --groups FILE\n", stderr);
        return 2;
    }
    const platform::Path file(arguments[1]);
    platform::QuietProgress progress;
    const companions::GroupImport result = companions::ImportGroupFile(file, progress);
    for (const companions::GroupFileError& error : result.errors) {
        platform::LogMessage(platform::Show::No, "Groups: %s %s", file.string(), companions::Describe(error));
    }
    if (!result.errors.empty()) {
        platform::LogMessage(platform::Show::No, "Groups: %s was not used; nothing was changed.", file.string());
        return 1;
    }
    return result.Succeeded() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    return shared::RunProgram(
        argc, argv,
        {.name = "roster32",
         .title = "QOR Data Manager",
         .summary = "Lists the tickers, sets them active or inactive, and makes groups and sectors from a file.",
         .usage = "  --groups FILE   makes the groups, sectors and group list of FILE (sector,group,symbol lines)",
         .singleWindow = true,
         .placement = shared::PlacementSetting{"roster32.ini", "Settings", "Window"},
         .isUnattended = IsGroupsRun,
         .runUnattended = RunGroups,
         .makeMainWindow = [](shared::ProgramContext& context) -> std::unique_ptr<QMainWindow> {
             auto window = std::make_unique<companions::TickerManagerWindow>(context.messages);
             if (!context.arguments.empty()) window->SelectTickers(context.arguments.front());
             return window;
         },
         .takeArguments =
             [](QMainWindow& window, const platform::Arguments& arguments) {
                 // The cast holds only while makeMainWindow makes a TickerManagerWindow.
                 auto& manager = static_cast<companions::TickerManagerWindow&>(window);
                 // Reading the table first lets tickers added since the last load be found and
                 // selected.
                 manager.Reload();
                 if (!arguments.empty()) manager.SelectTickers(arguments.front());
             },
         // The master table and the report criteria that groups go into.
         .prepareHome = firststart::PrepareHome});
}
