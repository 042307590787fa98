#pragma once

#include <optional>
#include <string>

#include "platform/home.h"
#include "platform/programs.h"

namespace tickvane::rules::app {

enum class RunMode { None, Execute, Run, RunAndPrint };

struct CommandLine {
    RunMode mode = RunMode::None;
    bool print = false;    // /p
    std::string document;  // the first argument that is no flag
};

// Only /e, /r, /rp and /p (or with '-') are flags, so that an absolute path stays a file name; other flags of one or
// two letters are ignored.
[[nodiscard]] CommandLine ParseCommandLine(const platform::Arguments& arguments);

// The document a run works on: the one named, else the last one open when it can be read.
[[nodiscard]] std::optional<platform::Path> DocumentToOpen(const CommandLine& line);

// /r, /rp, and /p without a run flag: runs without a window.
[[nodiscard]] bool IsUnattended(const CommandLine& line);

// rulewright.ini in the home.
[[nodiscard]] platform::Path SettingsFile();

// /r and /rp: opens the document, runs all its reports for the default report date, prints them for /rp, and saves
// it. /p prints a document as it is. Messages go to standard error and the log; the status is 0 only when every step
// succeeded.
[[nodiscard]] int RunUnattended(const platform::Arguments& arguments);

}  // namespace tickvane::rules::app
