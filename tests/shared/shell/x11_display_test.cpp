/*
 * Checks the guess whether Qt would run on X11, and the probes for an X display and a window
 * manager. The inputs are environment variables, which each test sets through scoped objects
 * before it asks.
 */
#include "shared/shell/x11_display.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::shared {
namespace {

using Value = std::optional<std::string>;

TEST(X11Display, QtIsExpectedOnXOnlyWhereNothingElseIsNamedOrPreferred) {
    struct Case {
        Value platform;
        Value wayland;
        Value session;
        bool x11;
    };
    // A named platform decides first: xcb wins even though both other variables point to Wayland.
    // With no platform named, either a Wayland display or a wayland session is enough for false.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, true},
        {"", "", "x11", true},
        {"xcb", "wayland-0", "wayland", true},  // named, whatever the session
        {"offscreen", std::nullopt, std::nullopt, false},
        {"wayland", std::nullopt, std::nullopt, false},
        {std::nullopt, "wayland-0", std::nullopt, false},
        {std::nullopt, std::nullopt, "wayland", false},
    };
    for (const Case& c : cases) {
        // These need names: an unnamed temporary would be destroyed before the expectation runs.
        const test::ScopedEnvironment platform("QT_QPA_PLATFORM", c.platform);
        const test::ScopedEnvironment wayland("WAYLAND_DISPLAY", c.wayland);
        const test::ScopedEnvironment session("XDG_SESSION_TYPE", c.session);
        EXPECT_EQ(QtWouldUseX11(), c.x11)
            << c.platform.value_or("-") << " " << c.wayland.value_or("-") << " " << c.session.value_or("-");
    }
}

TEST(X11Display, ADisplayThatIsNotThereDoesNotOpen) {
    const test::ScopedEnvironment display("DISPLAY", ":9999");
    EXPECT_FALSE(X11DisplayOpens());
    // Declared while `display` still lives. Destruction runs in reverse order, so this one goes
    // first.
    const test::ScopedEnvironment none("DISPLAY", std::nullopt);
    EXPECT_FALSE(X11DisplayOpens());
}

// Only an X display is asked; on the tests' offscreen platform windows keep the size the platform gives them.
TEST(X11Display, AnotherPlatformCountsAsPlacingWindows) {
    EXPECT_TRUE(WindowManagerRuns());
}

}  // namespace
}  // namespace tickvane::shared
