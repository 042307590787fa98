#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"

// The day the reports are made for, and the end of a report week.
namespace tickvane::reports::db {

// The day the reports are for by default: today from the market's close on (qorcom.ini [config] MktClose, HHMM,
// 1800 if missing), else the business day before; on a weekend or holiday the last business day before it.
[[nodiscard]] marketdb::BusinessDay DefaultReportDate();

// DefaultReportDate, but not later than the newest data, when there is any.
[[nodiscard]] marketdb::BusinessDay GetBDayReportDate(std::optional<marketdb::BusinessDay> newestData);

// GetBDayReportDate with the newest last date of the master table.
[[nodiscard]] marketdb::BusinessDay GetBDayReportDate();

// The latest last date of the tickers of the master table; nothing when it has none or cannot be read.
[[nodiscard]] std::optional<marketdb::BusinessDay> NewestDataDate();

// Why no report can be made for `day`, as a message, when the market database has no prices at all or none of
// that day (it lies after the newest data); nothing when it has.
[[nodiscard]] std::optional<std::string> NoDataForReportDay(marketdb::BusinessDay day);

// Whether no trading day follows `day` in its week.
[[nodiscard]] bool isEndofWeek(marketdb::BusinessDay day);

// Whether the weekly reports are due for the day of a date text: when it ends a report week.
[[nodiscard]] bool ShouldWeeklyReportPrint(std::string_view dateText);

}  // namespace tickvane::reports::db
