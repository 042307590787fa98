#pragma once

namespace tickvane::shared {

// Has the platform's message boxes shown as Qt message boxes over the active window, and turns on the automatic
// error boxes of file access. For runs with a person at the screen.
void InstallErrorBoxHook();

}  // namespace tickvane::shared
