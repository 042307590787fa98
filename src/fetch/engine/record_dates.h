#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"

// The data service's dates, "MM/DD/YY", as days of the market database: responses name calendar days, and the
// database counts business days.
namespace tickvane::fetch {

[[nodiscard]] std::string RecordDateText(marketdb::CalendarDay day);
// Nothing for a text that is no date.
[[nodiscard]] std::optional<marketdb::CalendarDay> RecordDay(std::string_view text);

}  // namespace tickvane::fetch
