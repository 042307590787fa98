/*
 * Checks that one table of columns yields both the INSERT text and the values bound to it, in the
 * same order.
 */
#include "reports/generator/engine/insert_columns.h"

#include <gtest/gtest.h>

namespace tickvane::reports::generator {
namespace {

// A default Sample has an empty ticker and no rank, which become NULL; change has no such state,
// and its 0 goes in as a number.
struct Sample {
    std::string ticker;
    float change = 0;
    std::optional<std::int16_t> rank;
};

// The position in this array ties a name to its placeholder and its value. The checks below index
// by it, so a column put in the middle shifts them.
constexpr std::array<Column<Sample>, 3> kSampleColumns{{
    {"Ticker", [](const Sample& r) -> db::Value { return TextOrNull(r.ticker); }},
    {"1WpChg", [](const Sample& r) -> db::Value { return r.change; }},
    {"Rank_s", [](const Sample& r) -> db::Value { return ValueOrNull(r.rank); }},
}};

TEST(InsertColumns, TheStatementAndTheValuesComeFromOneList) {
    // A name that begins with a digit is quoted; a word with an underscore is not.
    EXPECT_EQ(InsertStatement("Funds", kSampleColumns),
              "INSERT INTO Funds (Ticker, \"1WpChg\", Rank_s) VALUES (?, ?, ?)");
    EXPECT_EQ(InsertStatement("Funds", kSampleColumns, InsertConflict::Replace),
              "INSERT OR REPLACE INTO Funds (Ticker, \"1WpChg\", Rank_s) VALUES (?, ?, ?)");
    const std::vector<db::Value> values = ValuesOf(kSampleColumns, Sample{"IBM", 1.5F, std::int16_t{3}});
    ASSERT_EQ(values.size(), 3U);
    EXPECT_EQ(values[0], db::Value{std::string("IBM")});
    EXPECT_EQ(values[2], db::Value{std::int16_t{3}});
    // Empty texts and unmeasured values are NULL cells.
    const std::vector<db::Value> empty = ValuesOf(kSampleColumns, Sample{});
    EXPECT_EQ(empty[0], db::Value{db::Null{}});
    EXPECT_EQ(empty[2], db::Value{db::Null{}});
}

}  // namespace
}  // namespace tickvane::reports::generator
