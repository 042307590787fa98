#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "marketdb/calendar/days.h"

// Values as the recordsets read them, and their display text.
namespace tickvane::reports::db {

// How a recordset binds a column. The kind, not what the file happens to store, decides the value's type.
enum class ColumnKind { Bool, DateTime, Long, Short, Single, Double, Text };

struct Null {
    friend bool operator==(Null, Null) = default;
};

// Short and Long are held as std::int16_t and std::int32_t, so that both keep their kind.
using Value = std::variant<Null, bool, std::int16_t, std::int32_t, float, double, std::string, marketdb::CalendarDay>;

// The text of a cell: empty for a null; numbers rounded as a float by the format; a date as the user's date text
// whatever the format; text as it is; a boolean as "TRUE" or "FALSE". Formats other than 0 to 5 (-1 for a column
// without heading) show a whole number without sign.
[[nodiscard]] std::string VariantToText(const Value& value, int format);

[[nodiscard]] std::string_view GetBoolText(bool value);

// Names of the engine's field type and query type codes, "Unknown" for any other.
[[nodiscard]] std::string_view GetFieldTypeName(int code);
[[nodiscard]] std::string_view GetQueryDefTypeName(int code);

}  // namespace tickvane::reports::db
