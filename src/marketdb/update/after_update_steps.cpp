/*
 * Recomputes the composites within this process through CompGroup, and hands the other two steps
 * to separate programs that one shared helper starts, waits for and judges by their exit status.
 * The steps share no state and nothing here orders them, so the order is up to the caller. A step
 * that fails leaves a log line and returns false.
 */
#include "marketdb/update/after_update_steps.h"

#include "platform/log.h"
#include "platform/programs.h"

namespace tickvane::marketdb {

namespace {

// Runs a program to its end; false, with a log line, unless it ended well.
bool RunProgram(std::string_view program, const platform::Arguments& arguments, std::string_view cannotStart,
                platform::Progress& progress) {
    // Polling keeps the windows alive while the program runs.
    const auto status = platform::RunAndWait(program, arguments, [&progress] { (void)progress.Canceled(); });
    // An empty status is kept apart from a nonzero one: the first logs the caller's own text, the
    // second the program's name and its number.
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

}  // namespace

bool UpdateComposites(const CompositeRun& run, platform::Progress& progress) {
    progress.SetLine1("Updating groups and sectors...");
    CompGroup composites(&progress, run.mode, run.from, run.to);
    const bool computed = run.list.empty() ? composites.ComputeAllLists() : composites.ComputeAList(run.list);
    if (!computed) platform::LogStringMessage("The group and sector composites could not all be computed.");
    return computed;
}

bool GenerateReports(bool print, std::string_view cannotStart, platform::Progress& progress) {
    progress.SetLine1("Generating reports...");
    return RunProgram(kReportGenerator, {print ? "P" : "X"}, cannotStart, progress);
}

bool PrintOrEraseMessages(bool print, bool erase, std::string_view cannotStart, platform::Progress& progress) {
    // With both flags false the viewer still runs, only without arguments.
    platform::Arguments arguments;
    if (print) arguments.emplace_back("/p");
    if (erase) arguments.emplace_back("/e");
    return RunProgram(kMessageViewer, arguments, cannotStart, progress);
}

}  // namespace tickvane::marketdb
