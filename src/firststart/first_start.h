#pragma once

#include "platform/home_layout.h"

// What the programs that read and write the market and its reports add to a new home.
namespace tickvane::firststart {

// Gives the home whatever it lacks: what every program shares, then the market database, the report databases, the
// expert rating's rules, the transfer program's settings and field specifications, and the data service's settings
// with an empty feed folder. It never overwrites a file,
// and programs that start together take turns. False, with the reason in the log or on standard error, if something
// could not be made.
[[nodiscard]] bool PrepareHome();

}  // namespace tickvane::firststart
