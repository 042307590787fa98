#include "transfer/engine/after_update.h"

#include "marketdb/composites/comp_group.h"
#include "platform/log.h"
#include "platform/programs.h"

namespace tickvane::transfer {

namespace {

// Runs a program to its end; false, with a log line, unless it ended well.
bool RunProgram(std::string_view program, const platform::Arguments& arguments, std::string_view cannotStart,
                platform::Progress& progress) {
    // Polling keeps the windows alive while the program runs.
    const auto status = platform::RunAndWait(program, arguments, [&progress] { (void)progress.Canceled(); });
    if (!status) {
        platform::LogStringMessage("%s", cannotStart);
        return false;
    }
    if (*status != 0) {
        platform::LogStringMessage("%s ended with status %d.", program, *status);
        return false;
    }
    return true;
}

bool UpdateComposites(const std::string& groupList, platform::Progress& progress) {
    marketdb::CompGroup composites(&progress, marketdb::CompMode::SinceUpdate);
    const bool computed = groupList.empty() ? composites.ComputeAllLists() : composites.ComputeAList(groupList);
    if (!computed) platform::LogStringMessage("The group and sector composites could not all be computed.");
    return computed;
}

}  // namespace

bool RunAfterUpdateActions(const AfterUpdate& actions, const std::string& groupList, platform::Progress& progress) {
    bool succeeded = true;
    if (actions.updateComposites) {
        progress.SetLine1("Updating groups and sectors...");
        succeeded = UpdateComposites(groupList, progress) && succeeded;
    }
    if (actions.generateReports || actions.printReports) {
        progress.SetLine1("Generating reports...");
        succeeded = RunProgram(kReportGenerator, {actions.printReports ? "P" : "X"},
                               "Unable to start report generation", progress) &&
                    succeeded;
    }
    if (actions.printMessages || actions.eraseMessages) {
        platform::Arguments arguments;
        if (actions.printMessages) arguments.emplace_back("/p");
        if (actions.eraseMessages) arguments.emplace_back("/e");
        succeeded = RunProgram(kMessageViewer, arguments, "Unable to print system messages", progress) && succeeded;
    }
    return succeeded;
}

}  // namespace tickvane::transfer
