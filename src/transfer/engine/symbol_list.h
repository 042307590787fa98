#pragma once

#include "platform/home.h"
#include "platform/progress.h"

namespace tickvane::transfer {

// Writes the symbols that outside programs know the database by, one a line: the market series' names from
// [Markets], then, in ticker order, each stock, warrant, index, fund and futures ticker translated through [Symbols].
// The file is replaced only when it is complete. False, with a log line, on failure.
[[nodiscard]] bool CreateSymbolList(const platform::Path& output, platform::Progress& progress);

}  // namespace tickvane::transfer
