/*
 * Turns a recordset cell into display text and engine codes into names. VariantToText dispatches
 * on the type the variant holds; shorts, longs and singles all go on to NumberText as floats, so
 * the format codes are interpreted in one place. The two code lookups share NameOf and differ only
 * in their table.
 */
#include "reports/db/value.h"

#include <array>
#include <cmath>
#include <utility>

#include <fmt/printf.h>

#include "marketdb/calendar/date_text.h"

namespace tickvane::reports::db {

namespace {

bool IsBracketed(int format) {
    return format == 1 || format == 2 || format == 5;
}

// The sign is read before rounding, so -0.3 in format 1 becomes "(0)". In format 5, -1.234 gives
// "(1.23)" and 1.234 gives " 1.23 ", the blanks taking the place of the brackets. The unbracketed
// formats show the magnitude alone.
std::string NumberText(float number, int format) {
    const bool negative = number < 0;
    const float magnitude = std::fabs(number);
    std::string text = format == 4   ? fmt::sprintf("%.3f", magnitude)
                       : format == 5 ? fmt::sprintf("%.2f", magnitude)
                                     : fmt::sprintf("%.0f", magnitude);
    if (!IsBracketed(format)) return text;
    return negative ? "(" + text + ")" : " " + text + " ";
}

struct Named {
    int code;
    std::string_view name;
};

constexpr std::array kFieldTypes{
    Named{1, "Bool"},     Named{2, "Byte"},         Named{3, "Integer"}, Named{4, "Long"},
    Named{5, "Currency"}, Named{6, "Single"},       Named{7, "Double"},  Named{8, "Date"},
    Named{10, "Text"},    Named{11, "Long Binary"}, Named{12, "Memo"},   Named{15, "GUID"},
};

constexpr std::array kQueryTypes{
    Named{0, "Select"},          Named{16, "Crosstab"},  Named{32, "Delete"},  Named{48, "Update"},
    Named{64, "Append"},         Named{80, "MakeTable"}, Named{96, "DDL"},     Named{112, "SQLPassThrough"},
    Named{128, "Set Operation"}, Named{144, "SPTBulk"},  Named{240, "Action"},
};

// The first entry with the code wins. The returned view points at a string literal, so it stays
// valid for the whole run.
template <std::size_t N>
std::string_view NameOf(const std::array<Named, N>& table, int code) {
    for (const Named& entry : table) {
        if (entry.code == code) return entry.name;
    }
    return "Unknown";
}

}  // namespace

std::string VariantToText(const Value& value, int format) {
    // Each alternative of Value has its own overload, so no value is converted to another type on
    // the way in. A new alternative needs one here too.
    struct Visitor {
        int format;
        std::string operator()(Null) const { return {}; }
        std::string operator()(bool flag) const { return std::string(GetBoolText(flag)); }
        std::string operator()(std::int16_t number) const { return NumberText(static_cast<float>(number), format); }
        std::string operator()(std::int32_t number) const { return NumberText(static_cast<float>(number), format); }
        std::string operator()(float number) const { return NumberText(number, format); }
        // A double bypasses NumberText and ignores the format: 1234.5 becomes "1.234500e+03".
        std::string operator()(double number) const { return fmt::sprintf("%e", number); }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(marketdb::CalendarDay day) const { return marketdb::jdate2str(day); }
    };
    return std::visit(Visitor{format}, value);
}

std::string_view GetBoolText(bool value) {
    return value ? "TRUE" : "FALSE";
}

std::string_view GetFieldTypeName(int code) {
    return NameOf(kFieldTypes, code);
}

std::string_view GetQueryDefTypeName(int code) {
    return NameOf(kQueryTypes, code);
}

}  // namespace tickvane::reports::db
