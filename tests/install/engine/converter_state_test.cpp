/*
 * A destination directory that cannot be made must yield no list and exactly one message, shown by
 * the frontend and not by the platform library as well.
 */
#include "install/engine/converter_state.h"

#include <gmock/gmock.h>

#include "platform/errors.h"
#include "scripted_frontend.h"
#include "support/test_home.h"

namespace tickvane::install {
namespace {

using testing::ElementsAre;

TEST(ValidateDestination, ADirectoryThatCannotBeMadeIsToldInOneBox) {
    const tickvane::test::TestHome home;
    // A file holds the name, so the directory cannot be made although its parent is there.
    const platform::Path blocked = home.Outside() / "BLOCKED";
    tickvane::test::WriteFile(blocked, "");
    int libraryBoxes = 0;
    platform::SetMessageBoxHook([&](platform::BoxStyle, std::string_view, std::string_view) {
        ++libraryBoxes;
        return platform::Answer::Ok;
    });
    // The library's own error boxes are switched on, as a count of zero would prove nothing
    // otherwise. Switch and hook outlive the test, so both are put back before the checks.
    const bool earlier = platform::QOR_SetAutoLibErrors(true);
    test::ScriptedFrontend frontend;
    const auto list = ValidateDestination(blocked.string(), "Ticker", frontend);
    (void)platform::QOR_SetAutoLibErrors(earlier);
    platform::SetMessageBoxHook({});
    EXPECT_FALSE(list);
    EXPECT_THAT(frontend.messages, ElementsAre("Unable To Make Ticker Path\n" + blocked.string() + "!"));
    EXPECT_EQ(libraryBoxes, 0);
}

}  // namespace
}  // namespace tickvane::install
