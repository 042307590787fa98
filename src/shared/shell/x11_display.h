#pragma once

// What the programs ask of an X display beside what Qt tells.
namespace tickvane::shared {

// Whether Qt, started now, would open its windows on an X display: no other platform is named for it, and there is
// no Wayland session that it would prefer.
[[nodiscard]] bool QtWouldUseX11();

// Whether the X display of $DISPLAY accepts a connection, which is closed again. Qt ends a process whose display it
// cannot open; this asks without that risk.
[[nodiscard]] bool X11DisplayOpens();

// Whether a window manager places the windows of this application: false only on an X display that has none, where
// a window keeps the size it asked for. Call it once the application exists.
[[nodiscard]] bool WindowManagerRuns();

}  // namespace tickvane::shared
