#pragma once

#include <QMainWindow>
#include <memory>

namespace tickvane::reports::generator {

// The window shown when the program starts without a command line: there is nothing to do in it but to learn how to
// start a run, and to leave. The shell appends the Help menu.
[[nodiscard]] std::unique_ptr<QMainWindow> MakeGeneratorWindow();

}  // namespace tickvane::reports::generator
