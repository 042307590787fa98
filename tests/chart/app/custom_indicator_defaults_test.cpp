#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "chart/app/chart_program.h"
#include "chart/core/model/custom_indicators.h"
#include "indicators/catalogue.h"
#include "indicators/runtime_indicators.h"
#include "platform/replacement_file.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

CustIndDesc OneLine(std::string description, const platform::Path& rules) {
    CustIndDesc descriptor;
    descriptor.description = std::move(description);
    descriptor.path = rules.string();
    descriptor.function1 = "Mid";
    return descriptor;
}

// The indicators charted in new charts are stored by id. Custom ones come after the built-in ones, so they are read
// back only once the custom indicators are known, and they move down when an earlier one is deleted.
TEST(CustomIndicatorDefaults, SurviveARestartAndFollowTheirIndicatorWhenAnotherIsDeleted) {
    test::TestHome home;
    const platform::Path rules = home.Outside() / "lines.rws";
    {
        CCustIndFile custom(CCustIndFile::Change);
        ASSERT_TRUE(custom.AddIndDesc(OneLine("First", rules)));
        ASSERT_TRUE(custom.AddIndDesc(OneLine("Second", rules)));
    }
    const int builtIn = static_cast<int>(indicators::BuiltInIndicators().size());
    ASSERT_TRUE(platform::ReplaceFile(home / std::string(kSettingsFile),
                                      fmt::format("[GRAPHONS]\nINDICATORS=3,{},\n", builtIn + 1)));

    ChartProgram program;
    program.Load();
    EXPECT_EQ(program.Settings().indicators, (std::vector{IndId(3), IndId(builtIn + 1)}));

    {
        CCustIndFile custom(CCustIndFile::Change);
        ASSERT_TRUE(custom.DelIndDesc("First"));
    }
    program.ReloadCustomIndicators();
    EXPECT_EQ(program.Settings().indicators, (std::vector{IndId(3), IndId(builtIn)}));

    {
        CCustIndFile custom(CCustIndFile::Change);
        ASSERT_TRUE(custom.DelIndDesc("Second"));
    }
    program.ReloadCustomIndicators();
    EXPECT_EQ(program.Settings().indicators, (std::vector{IndId(3)}));
    indicators::SetRuntimeIndicators({});
}

}  // namespace
}  // namespace tickvane::chart
