/*
 * Turns a calendar day into the service's two-digit text and back: 5 March 2024 becomes
 * "03/05/24", the century is dropped, and on reading ParseRecordDate has to supply one before
 * CheckedDay makes the day.
 */
#include "fetch/engine/record_dates.h"

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "service/records.h"

namespace tickvane::fetch {

std::string RecordDateText(marketdb::CalendarDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    return fmt::format("{:02}/{:02}/{:02}", date.month, date.day, date.year % 100);
}

std::optional<marketdb::CalendarDay> RecordDay(std::string_view text) {
    const auto date = service::ParseRecordDate(text);
    if (!date) return std::nullopt;
    return marketdb::CheckedDay(static_cast<int>(static_cast<unsigned>(date->day())),
                                static_cast<int>(static_cast<unsigned>(date->month())), static_cast<int>(date->year()));
}

}  // namespace tickvane::fetch
