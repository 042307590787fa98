/*
 * Checks how a computed value is fitted to a 16-bit column, both by the number returned and by
 * whether the log grew.
 */
#include "reports/generator/engine/short_field.h"

#include <cmath>

#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::reports::generator {
namespace {

TEST(FitShort, TruncatesWithinTheColumnAndHoldsAndLogsBeyondIt) {
    const tickvane::test::TestHome home;
    struct Case {
        double value;
        std::int16_t stored;
        bool logged;
    };
    // The fraction goes before the range is judged: 32767.9 becomes 32767 and is not logged, while
    // 32768 is held at 32767 and logged. A NaN gives 0 without a log line.
    const Case cases[] = {
        {12.9, 12, false},         {-12.9, -12, false},      {32767.9, 32767, false},
        {-32768.5, -32768, false}, {32768, 32767, true},     {99900, 32767, true},
        {-40000, -32768, true},    {std::nan(""), 0, false}, {1e300, 32767, true},
    };
    for (const auto& c : cases) {
        const std::string before = home.Log();
        EXPECT_EQ(FitShort(c.value, "Q1chg", "ROCKET"), c.stored) << c.value;
        EXPECT_EQ(home.Log() != before, c.logged) << c.value;
    }
    EXPECT_NE(home.Log().find("The Q1chg of ROCKET, 99900, does not fit its column; 32767 is stored."),
              std::string::npos)
        << home.Log();
}

}  // namespace
}  // namespace tickvane::reports::generator
