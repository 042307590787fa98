/*
 * Checks the text that report values turn into: numbers under a format code, dates, booleans,
 * nulls and strings, and the names given to field and query type codes.
 */
#include "reports/db/value.h"

#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "support/test_home.h"

namespace tickvane::reports::db {
namespace {

struct TextCase {
    Value value;
    int format;
    std::string_view text;
};

TEST(ValueText, NumbersFollowTheFormat) {
    // Formats 1 and 5 put a negative number in parentheses, and formats 2 and 5 put a blank on
    // both sides of a positive one. Formats 4, 3, 0 and -1 drop the sign, so -3.456 in format 4
    // reads 3.456.
    const TextCase cases[] = {
        {-3.456F, 4, "3.456"},
        {-3.456F, 5, "(3.46)"},
        {-3.456F, 1, "(3)"},
        {-3.456F, 0, "3"},
        {-3.456F, 3, "3"},
        {std::int16_t{12}, 2, " 12 "},
        {std::int16_t{-7}, -1, "7"},
        {2.25F, 5, " 2.25 "},
        {std::int32_t{16777217}, 0, "16777216"},  // through a float, as the columns are read
        {2.0, 0, "2.000000e+00"},
        {Null{}, 5, ""},
        {std::string("A*CDF"), 5, "A*CDF"},
        {true, 0, "TRUE"},
        {false, 1, "FALSE"},
    };
    for (const TextCase& entry : cases) {
        EXPECT_EQ(VariantToText(entry.value, entry.format), entry.text) << entry.text;
    }
}

TEST(ValueText, DatesShowAsTheUsersDateWhateverTheFormat) {
    test::TestHome home;
    const marketdb::CalendarDay day = marketdb::dmy_to_j(15, 3, 1998);
    EXPECT_EQ(VariantToText(day, 5), marketdb::jdate2str(day));
    EXPECT_EQ(VariantToText(day, 5), "03/15/98");
}

TEST(ValueText, TypeNames) {
    EXPECT_EQ(GetFieldTypeName(10), "Text");
    EXPECT_EQ(GetFieldTypeName(9), "Unknown");
    EXPECT_EQ(GetQueryDefTypeName(240), "Action");
    EXPECT_EQ(GetQueryDefTypeName(1), "Unknown");
}

}  // namespace
}  // namespace tickvane::reports::db
