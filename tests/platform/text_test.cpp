/*
 * Checks that Truncate limits bytes, not characters.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace tickvane::platform {
namespace {

TEST(Text, TruncateNeverSplitsACharacter) {
    // The ü takes two bytes in UTF-8, so a limit of 2 would cut through it.
    EXPECT_EQ(Truncate("Zürich", 2), "Z");
    EXPECT_EQ(Truncate("Zürich", 3), "Zü");
    EXPECT_EQ(Truncate("abc", 10), "abc");
}

}  // namespace
}  // namespace tickvane::platform
