#pragma once

#include "platform/programs.h"

// The report generator started with a command line: it runs without a window.
namespace tickvane::reports::generator {

// Any argument asks for a run; none opens the empty main window.
[[nodiscard]] bool IsGeneratorCommand(const platform::Arguments& arguments);

// Runs the command line and gives the exit status: 0 when every step succeeded, 1 otherwise (what went wrong is
// logged, and shown on standard error).
[[nodiscard]] int RunGeneratorCommand(const platform::Arguments& arguments);

}  // namespace tickvane::reports::generator
