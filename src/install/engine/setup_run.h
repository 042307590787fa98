#pragma once

#include <string_view>

#include "install/engine/frontend.h"

// One run of the installer: finds the earlier version, converts its settings, report criteria and data into the
// home, rebuilds the master table, and writes QORSetup.LOG.
namespace tickvane::install {

// The second character of the first argument: I a fresh install, which deletes the suite profile first; U an
// upgrade of a 32-bit version, without wizard or master rebuild; anything else a normal install.
enum class SetupMode { Normal, Fresh, Upgrade };
[[nodiscard]] SetupMode ParseSetupMode(std::string_view firstArgument);

// Runs the whole conversion in the home; the exit status: 0 only when every step succeeded.
[[nodiscard]] int RunSetup(SetupMode mode, Frontend& frontend);

}  // namespace tickvane::install
