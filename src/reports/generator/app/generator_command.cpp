#include "reports/generator/app/generator_command.h"

#include <QApplication>

#include "marketdb/calendar/date_text.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "reports/db/report_day.h"
#include "reports/db/report_settings.h"
#include "reports/generator/app/report_printer.h"
#include "reports/generator/engine/command_line.h"
#include "reports/generator/engine/run_driver.h"

namespace tickvane::reports::generator {

namespace {

constexpr std::string_view kViewer = "lectern";

std::vector<std::string> Tokens(const platform::Arguments& arguments) {
    // A caller may pass the whole command line as one argument.
    std::vector<std::string> tokens;
    for (const auto& argument : arguments) {
        for (auto& token : SplitCommandLine(argument)) tokens.push_back(std::move(token));
    }
    return tokens;
}

// The viewer holds the report databases; a person who had it open learns from the log why it went.
bool CloseViewer() {
    const auto viewer = platform::GetAppObject(kViewer);
    const bool open = viewer && viewer->Mode() == platform::RunMode::Interactive;
    if (!platform::KillApplication(kViewer)) return false;
    if (open)
        platform::LogMessage(platform::Show::No, "%s was closed so that the reports could be rebuilt.",
                             std::string(kViewer));
    return true;
}

}  // namespace

bool IsGeneratorCommand(const platform::Arguments& arguments) {
    return !Tokens(arguments).empty();
}

int RunGeneratorCommand(const platform::Arguments& arguments) {
    const auto parsed = ParseCommandLine(Tokens(arguments));
    if (!parsed.line) {
        // Today's date in the user's date form shows how a date is written.
        platform::LogMessage(platform::Show::No,
                             "gazette: %s Nothing was generated. A date is written as %s; gazette --help lists "
                             "the command lines.",
                             parsed.error->message, marketdb::bdate2str(marketdb::GetDosDate()));
        return 1;
    }
    platform::QuietProgress progress;
    const DriverServices services{
        .generators = BuiltGenerators(),
        .closeViewer = CloseViewer,
        .print = PrintMarkedReports,
        .endsWeek = [](BusinessDay day) { return db::isEndofWeek(day); },
        .beep =
            [] {
                if (QCoreApplication::instance() != nullptr) QApplication::beep();
            },
    };
    return RunCommandLine(*parsed.line, progress, services) ? 0 : 1;
}

}  // namespace tickvane::reports::generator
