#include <QMainWindow>
#include <thread>

#include "chart/app/chart_program.h"
#include "chart/app/main_frame.h"
#include "chart/app/termination_watcher.h"
#include "firststart/first_start.h"
#include "fundamentals/viewer/view_fundamentals_dlg.h"
#include "news/viewer/news_viewer.h"
#include "platform/home.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/program_shell.h"

using namespace tickvane;

namespace {

// The tickers of the command line: one ';'-separated list, which may be split over several arguments.
std::string TickersOf(const platform::Arguments& arguments) {
    std::string list;
    for (const std::string& argument : arguments) {
        if (!list.empty()) list += ';';
        list += argument;
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    static std::unique_ptr<chart::ChartProgram> program;
    return shared::RunProgram(
        argc, argv,
        {.name = chart::kProgramName,
         .title = "QOR Charts",
         .summary = "Draws historical charts of tickers with their indicators.",
         .usage = "  TICKER[;TICKER...]   opens a chart of each ticker, at most 12",
         .placement = chart::MainWindowPlacement(),
         .help = {.topics = "&Index", .usingHelp = "&Using Help"},
         .makeMainWindow = [](shared::ProgramContext& context) -> std::unique_ptr<QMainWindow> {
             program = std::make_unique<chart::ChartProgram>();
             program->Load();
             if (!chart::RecordProgramPath())
                 platform::LogStringMessage("The program's path could not be written to %s.",
                                            std::string(platform::GetProfileName()));
             // Opening a chart looks in the data directory, without regard to case, for files that a ticker may
             // not have: with charts to open, its names are read while the window builds.
             const std::string tickers = TickersOf(context.arguments);
             std::jthread names;
             if (!tickers.empty())
                 names = std::jthread([directory = platform::FirstLocalPath(platform::GetEquityPaths())] {
                     platform::PrefetchNames(directory);
                 });
             auto frame = std::make_unique<chart::CMainFrame>(*program, context.messages);
             frame->SetFundamentalsViewer(fundamentals::ShowFundamentals);
             frame->SetNewsViewer(news::ShowNewsForTicker);
             if (!tickers.empty()) frame->RequestCharts(tickers, true);
             auto* termination = new chart::TerminationWatcher(frame.get());
             QObject::connect(termination, &chart::TerminationWatcher::terminationRequested, frame.get(),
                              &chart::CMainFrame::EndSession);
             return frame;
         },
         .takeArguments =
             [](QMainWindow& window, const platform::Arguments& arguments) {
                 // A second start charts its tickers here, as a first start would.
                 if (auto* frame = qobject_cast<chart::CMainFrame*>(&window))
                     frame->RequestCharts(TickersOf(arguments), true);
             },
         .prepareHome = [] { return firststart::PrepareHome() && chart::ShipSettings(); }});
}
