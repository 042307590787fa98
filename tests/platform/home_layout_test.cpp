#include "platform/home_layout.h"

#include <array>

#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::platform {
namespace {

using test::ReadFile;

class HomeLayout : public testing::Test {
protected:
    // A home that nothing has been made in yet.
    HomeLayout() { std::filesystem::remove_all(home_.GetPath()); }

    test::TestHome home_;
};

TEST_F(HomeLayout, EveryProgramGetsTheProfileAndTheDateSettingsAlone) {
    ASSERT_TRUE(PrepareHome({}));
    EXPECT_NE(ReadFile(home_ / "qor32.ini").find("EquityPath=TDATA/"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(home_ / "TDATA"));
    EXPECT_EQ(ReadFile(home_ / "win.ini"), "[intl]\niDate=0\nsDate=/\n");
    // What the libraries above the platform keep in a home is for the programs that hand in those steps.
    EXPECT_FALSE(std::filesystem::exists(home_ / "TDATA" / "master.vdf"));
    EXPECT_EQ(home_.Log(), "");
}

std::vector<std::string> ranSteps;

TEST_F(HomeLayout, AProgramsStepsRunAfterTheSharedOnesAndAFailureIsNamed) {
    ranSteps.clear();
    constexpr std::array kSteps = {
        HomeStep{"the first file",
                 [] {
                     // The data directories are there for a program's steps.
                     ranSteps.push_back(std::filesystem::is_directory(InHome("TDATA")) ? "first" : "first too early");
                     return false;
                 }},
        HomeStep{"the second file",
                 [] {
                     ranSteps.push_back("second");
                     return true;
                 }},
    };
    EXPECT_FALSE(PrepareHome(kSteps));
    EXPECT_EQ(ranSteps, (std::vector<std::string>{"first", "second"}));
    EXPECT_NE(home_.Log().find("Cannot prepare the first file in " + home_.GetPath().string()), std::string::npos)
        << home_.Log();
    EXPECT_EQ(home_.Log().find("the second file"), std::string::npos);
}

}  // namespace
}  // namespace tickvane::platform
