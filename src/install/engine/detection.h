#pragma once

#include <string>

#include "install/engine/converter_state.h"
#include "install/engine/frontend.h"
#include "install/engine/old_machine.h"

// Which earlier version of the suite the machine holds.
namespace tickvane::install {

struct Detection {
    PriorVersion version = PriorVersion::None;
    std::string directory;  // where it was found, as the registry or the search names it
};

// A 32-bit suite, by its registry key: 4.0 and 4.1 only with their program in the key's directory, 5.0 only with a
// usable qor32.ini in the home. A 4.0 key without its program ends the search.
[[nodiscard]] Detection Detect32BitVersion(const Registry& registry, const platform::Path& home);

// The 16-bit suite by a usable qor.ini in the home; else the DOS suite at C:\RUV or anywhere on a mapped drive, or
// Vantrel at C:\VNL. The search shows its progress and may be cancelled. It never walks "/" and never enters a
// directory twice, so links that lead back cannot hold it.
[[nodiscard]] Detection DetectOlderVersion(const platform::Path& home, const DriveMap& drives, Frontend& frontend);

}  // namespace tickvane::install
