#pragma once

#include <optional>
#include <string>

#include "marketdb/calendar/days.h"

namespace tickvane::transfer {

// Why a From and a To date make no range to transfer, or nothing: every dialog that takes a range refuses it so,
// before anything is written.
[[nodiscard]] std::optional<std::string> CheckDateRange(marketdb::BusinessDay from, marketdb::BusinessDay to);

}  // namespace tickvane::transfer
