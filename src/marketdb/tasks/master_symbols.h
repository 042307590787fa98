#pragma once

#include <string>
#include <vector>

#include "marketdb/tickers/class_type.h"

namespace tickvane::marketdb {

// The symbols of the master table's tickers of one class, in symbol order, for a choice in a dialog. Empty when
// there are none or the table cannot be read.
[[nodiscard]] std::vector<std::string> LoadSymbolsForDialog(ClassType type);

}  // namespace tickvane::marketdb
