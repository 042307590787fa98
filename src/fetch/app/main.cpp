/*
 * Starts the program with a window or, for an update asked for on the command line where there is
 * no display, without one. RunProgram picks the path through the callbacks given in main. Both
 * paths call TakeFirstStart before anything else, and a first start runs no update on either of
 * them.
 */
#include <QMainWindow>
#include <QThread>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "fetch/app/comm_sheet.h"
#include "fetch/engine/timed_start.h"
#include "fetch/engine/update_options.h"
#include "fetch/engine/update_session.h"
#include "firststart/first_start.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "service/settings/service_settings.h"
#include "shared/shell/program_shell.h"

namespace {

using namespace tickvane;

// Exit statuses of a run without a window, next to 0 for success: a script can tell a failed run
// from a program not yet set up.
constexpr int kFailed = 1;
constexpr int kNeedsSetup = 2;

platform::IniText Settings() {
    return platform::IniText(platform::ReadWholeFile(service::SettingsPath()).value_or(""));
}

// The first start of fetchline opens Setup Options whatever it was asked; it is marked done at once.
bool TakeFirstStart() {
    // A missing entry counts as "0", and any other value as set up.
    if (Settings().Get(service::kConfigSection, "setup").value_or("0") != "0") return false;
    platform::IniFile settings(service::SettingsPath());
    // If the mark cannot be written, this start still counts as the first, and so will the next
    // one.
    if (!settings.Set(service::kConfigSection, "setup", "1")) {
        platform::LogStringMessage("qorcom.ini could not be written.");
    }
    return true;
}

// A run asked for on the command line needs no window where there is no display, so that cron never waits.
bool IsUnattended(const platform::Arguments& arguments) {
    return fetch::ParseSwitches(arguments).autoStart && !shared::HasDisplay();
}

// A timed run without a window updates each day at its time, as the window's does, until it is stopped. A failed
// pass waits for the next day too.
[[noreturn]] void RunTimedUpdates(fetch::UpdateSession& session, const fetch::OptionBlock& options) {
    std::optional<std::chrono::local_seconds> lastStart;
    while (true) {
        // The clock is read again about each second, so a change of the system time is noticed
        // during the wait.
        const auto start = fetch::NextTimedStart(fetch::SystemClock(), options.startTime, lastStart);
        while (fetch::TimeLeft(fetch::SystemClock(), start).count() > 0) QThread::sleep(1);
        // Taken before the pass, so it holds when the pass began, however long it runs.
        lastStart = fetch::SystemClock();
        (void)session.RunUpdatePass(options);
    }
}

int RunUnattended(const platform::Arguments& arguments) {
    if (TakeFirstStart()) {
        platform::LogStringMessage(
            "fetchline has not been set up: start it once at the screen and choose the data service on Setup Options.");
        return kNeedsSetup;
    }
    const fetch::StartSwitches switches = fetch::ParseSwitches(arguments);
    // Loaded once: a timed run keeps these options until it is started again.
    const fetch::OptionBlock options = fetch::LoadUpdateOptions(Settings(), switches);
    platform::QuietProgress progress;
    fetch::UpdateSession session(progress, {}, fetch::SystemClock);
    // Tested first, so the active-options download wins over a timed run when both are asked for.
    if (switches.activeOptions) return session.RunOptionsDownload(options).succeeded ? 0 : kFailed;
    // Does not return, so the single pass below is for runs that are not timed.
    if (switches.timed) RunTimedUpdates(session, options);
    return session.RunUpdatePass(options).succeeded ? 0 : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    return shared::RunProgram(
        argc, argv,
        {.name = "fetchline",
         .title = "QOR Data Retrieval",
         .summary = "Updates the market database from the data service.",
         .usage =
             "  /c   updates at once (without a display: updates and ends, with an exit status)\n"
             "  /t   updates each day at the time set on Data Retrieval Options (without a display: until stopped)\n"
             "  /f   asks for the fundamentals too\n"
             "  /o   downloads the active options and ends\n"
             "With no arguments the window opens.",
         .singleWindow = true,
         .isUnattended = IsUnattended,
         .runUnattended = RunUnattended,
         .makeMainWindow = [](shared::ProgramContext& context) -> std::unique_ptr<QMainWindow> {
             fetch::SheetStart start;
             start.firstRun = TakeFirstStart();
             // On a first start the switches stay at their defaults, so the command line is
             // dropped.
             if (!start.firstRun) start.switches = fetch::ParseSwitches(context.arguments);
             return std::make_unique<fetch::CCommSheet>(start);
         },
         .prepareHome = firststart::PrepareHome});
}
