#pragma once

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

}  // namespace tickvane::shared
