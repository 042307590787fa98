#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/messages.h"
#include "platform/programs.h"
#include "shared/shell/help_menu.h"
#include "shared/shell/placement_setting.h"

class QMainWindow;

namespace tickvane::shared {

class MessageReceiver;

// What the main window of a program is made with.
struct ProgramContext {
    const platform::Arguments& arguments;
    MessageReceiver& messages;
};

// All that the shell needs to run a program: its `main` fills one of these and hands it to RunProgram.
struct ProgramDescription {
    std::string_view name;     // as its file is called, such as "evlog32"
    std::string_view title;    // as windows and boxes call it
    std::string_view summary;  // one line for --help
    std::string_view usage;    // the arguments, for --help; may span lines

    // Whether it receives the suite's messages, and those of the log too.
    bool listens = true;
    platform::LogChanges logChanges = platform::LogChanges::Ignore;

    // Whether a second start brings the running window forward instead of opening another.
    bool singleWindow = true;
    bool quickLaunch = false;

    std::optional<PlacementSetting> placement;
    HelpCaptions help;

    // Whether these arguments ask for a run without windows, and that run, whose result is the exit status.
    std::function<bool(const platform::Arguments&)> isUnattended;
    std::function<int(const platform::Arguments&)> runUnattended;

    // The main window. The shell adds Help, the status bar and the stored placement, and shows it.
    std::function<std::unique_ptr<QMainWindow>(ProgramContext&)> makeMainWindow;

    // What the running copy does with the arguments of a second start that brought it forward; unset, they are
    // dropped.
    std::function<void(QMainWindow&, const platform::Arguments&)> takeArguments;

    // Runs once the window shows, for what a program does at its first start.
    std::function<void(QMainWindow&)> firstRun;

    // Gives the home what it lacks, at every start and before anything else reads it: what the program needs there
    // beside the profile and win.ini, handed to platform::PrepareHome. Unset, the home gets only those two.
    std::function<bool()> prepareHome;
};

}  // namespace tickvane::shared
