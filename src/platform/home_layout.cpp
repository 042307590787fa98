/*
 * Lays out the home at program start: it makes the directory, takes a lock shared by programs
 * starting together, runs the shared steps and then the caller's, and reads the profile again.
 * Failures add up to one result instead of ending the run.
 */
#include "platform/home_layout.h"

#include <array>
#include <chrono>
#include <string>

#include "platform/file.h"
#include "platform/home.h"
#include "platform/ini_file.h"
#include "platform/lock_file.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "platform/system.h"

namespace tickvane::platform {

namespace {

constexpr std::string_view kIntlSection = "intl";

// Before any program's own steps, which may rely on the data directories.
constexpr std::array kSharedSteps = {
    HomeStep{"the suite profile and the data directories", PrepareProfile},
    HomeStep{"the date settings", PrepareIntlSettings},
};

// Programs that start together wait for each other's first start.
constexpr std::chrono::seconds kPatience{60};

void Report(std::string_view text) {
    // Standard error comes first, so the message is out before the log is touched.
    WriteToStandardError(text);
    LogText(Show::No, text);
}

bool RunSteps(std::span<const HomeStep> steps, const Path& home) {
    bool prepared = true;
    for (const HomeStep& step : steps) {
        if (!step.run()) {
            Report("Cannot prepare " + std::string(step.what) + " in " + home.string());
            prepared = false;
        }
    }
    return prepared;
}

}  // namespace

bool PrepareHome(std::span<const HomeStep> steps) {
    const Path home = GetProjectPath();
    if (!MakeDirectory(home)) {
        WriteToStandardError("Cannot make the home " + home.string());
        return false;
    }
    // Held until the function returns, so the profile is read again before another program gets
    // its turn. After 60 seconds without it, no step is run.
    const LockFile turn(InRunDirectory("first-start.lock"), LockKind::Exclusive, kPatience);
    if (!turn) {
        Report("Another program is still preparing the home " + home.string());
        return false;
    }
    const bool shared = RunSteps(kSharedSteps, home);
    // Kept apart from the line above, since joining the calls with && would skip the caller's
    // steps after a shared one failed.
    const bool own = RunSteps(steps, home);
    ReadQorParms();
    return shared && own;
}

bool PrepareProfile() {
    return InitDefaultDataPaths();
}

bool PrepareIntlSettings() {
    IniFile settings(InHome("win.ini"));
    return settings.Edit([](IniText& text) {
        // Each key is checked by itself, so a file with only iDate keeps it and gains sDate.
        if (!text.Get(kIntlSection, "iDate")) text.Set(kIntlSection, "iDate", "0");
        if (!text.Get(kIntlSection, "sDate")) text.Set(kIntlSection, "sDate", "/");
    });
}

}  // namespace tickvane::platform
