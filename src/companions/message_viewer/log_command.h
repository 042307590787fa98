#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/home.h"
#include "platform/programs.h"

namespace tickvane::companions {

// What the message viewer is asked to do. No argument opens the viewer; the other forms run without a window.
struct ShowLog {};
struct LogJob {
    bool print = false;
    bool erase = false;  // after printing, only if that worked
};
struct PrintTextFile {
    platform::Path file;  // as given: relative to the working directory
    std::string title;
};
struct CommandError {
    std::string message;
};

using LogCommand = std::variant<ShowLog, LogJob, PrintTextFile>;

// Reads "/p", "/e", "/p /e" and "/p FILE TITLE...", in either case. An argument may hold several options, as
// "/p /e" does when a caller passes them as one text.
[[nodiscard]] std::variant<LogCommand, CommandError> ParseLogCommand(const platform::Arguments& arguments);

[[nodiscard]] bool IsUnattendedCommand(const platform::Arguments& arguments);

}  // namespace tickvane::companions
