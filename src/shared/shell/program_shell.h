#pragma once

#include <optional>

#include "shared/shell/program_description.h"

namespace tickvane::shared {

// Runs a program from its `main`: --help and --version, then, in this order, the look, the home and the profile
// (laid out at the first start), an unattended run if the arguments ask for one, or else the error boxes, the
// listener and the running-program lock, the main window with its stored placement, the first-run step and the
// event loop. Returns the exit status.
[[nodiscard]] int RunProgram(int argc, char** argv, const ProgramDescription& program);

// Whether Qt can open windows here. An X display is tried by connecting to it; another platform in a short-lived
// copy of this program, since Qt ends a process whose display cannot be opened. Takes as long as connecting does.
[[nodiscard]] bool HasDisplay();

// Prints the usage for --help (-h) or the version for --version, as RunProgram does, when the arguments ask for one;
// true if they did.
[[nodiscard]] bool AnswerHelpOrVersion(const platform::Arguments& arguments, const ProgramDescription& program);

// For a program whose main does not go through RunProgram but asks HasDisplay: called first thing, it gives the exit
// status when this process is the short-lived copy that HasDisplay started, and nothing otherwise.
[[nodiscard]] std::optional<int> AnswerDisplayProbe(int argc, char** argv);

}  // namespace tickvane::shared
