/*
 * Builds the generator's window, triggers the single entry of its first menu and expects the
 * window to be hidden afterwards.
 */
#include "reports/generator/app/generator_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace tickvane::reports::generator {
namespace {

TEST(GeneratorWindow, FileExitClosesIt) {
    const auto window = MakeGeneratorWindow();
    window->show();
    const auto menus = window->menuBar()->actions();
    // Calling front() on an empty list is undefined, so the test stops here.
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus.front()->text(), "&File");
    const auto items = menus.front()->menu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front()->text(), "E&xit");
    items.front()->trigger();
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace tickvane::reports::generator
