#pragma once

namespace tickvane::firststart {

// Gives the home whatever it lacks: profile, data directories, master table, report databases and shipped files.
// It never overwrites a file, and programs that start together take turns. False, with the reason in the log or on
// standard error, if something could not be made.
[[nodiscard]] bool PrepareHome();

}  // namespace tickvane::firststart
