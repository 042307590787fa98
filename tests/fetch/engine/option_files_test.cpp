#include "fetch/engine/option_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::test {
namespace {

using testing::HasSubstr;

fetch::OptionPriceRecord Option(std::string name, float close) {
    fetch::OptionPriceRecord record;
    record.stem = "AAA";
    record.name = std::move(name);
    record.close = close;
    record.date = marketdb::dmy_to_j(12, 1, 2024);
    return record;
}

// A day file that is not whole records was not written by this program: nothing is written into it.
TEST(OptionPriceFiles, LeaveADamagedDayFileAsItIs) {
    const TestHome home;
    const Path path = fetch::OptionFilePath(home.GetPath(), "AAA", marketdb::dmy_to_j(12, 1, 2024), ".od");
    const std::string damaged(fetch::OptionPriceRecord::kSize + 5, 'x');
    WriteFile(path, damaged);
    fetch::OptionPriceFiles files;
    EXPECT_FALSE(files.Write(path, Option("AAA AJ", 2.25F)));
    EXPECT_EQ(ReadFile(path), damaged);
    EXPECT_THAT(home.Log(), HasSubstr(path.string() + ": the file is damaged or unreadable"));

    // A sound file of the same day takes the record, and the same option again replaces it.
    WriteFile(path, "");
    ASSERT_TRUE(files.Write(path, Option("AAA AJ", 2.25F)));
    ASSERT_TRUE(files.Write(path, Option("AAA MJ", 1.25F)));
    ASSERT_TRUE(files.Write(path, Option("AAA AJ", 3.5F)));
    const std::string written = ReadFile(path);
    ASSERT_EQ(written.size(), 2 * fetch::OptionPriceRecord::kSize);
    EXPECT_EQ(fetch::OptionPriceRecord::Load(platform::AsBytes(written).subspan(0, 75)).close, 3.5F);
}

}  // namespace
}  // namespace tickvane::test
