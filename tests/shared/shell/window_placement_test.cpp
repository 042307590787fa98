/*
 * Checks how a window's stored placement is read from text, written back, given a default and
 * fitted to a screen. Literal values go straight into the parsing, formatting and fitting
 * functions, and the tests keep no state between them. The fitting cases share one screen and one
 * minimum size, and their expected rectangles follow from those two.
 */
#include "shared/shell/window_placement.h"

#include <gtest/gtest.h>

namespace tickvane::shared {
namespace {

constexpr ScreenRect kScreen{0, 0, 1600, 1000};
constexpr MinimumSize kMinimum{480, 320};

TEST(WindowPlacement, ReadsAndWritesEachStoredForm) {
    struct Case {
        PlacementForm form;
        std::string_view text;
        WindowPlacement placement;
    };
    // Rectangles here are left, top, right, bottom. The first form stores left, right, top, bottom
    // instead, so 10,810,20,620 must come out as {10, 20, 810, 620}.
    const Case cases[] = {
        {PlacementForm::ShowLeftRightTopBottom,
         "1,10,810,20,620",
         {.show = ShowCommand::Normal, .normal = {10, 20, 810, 620}}},
        {PlacementForm::ShowLeftTopRightBottom,
         "3,10,20,810,620",
         {.show = ShowCommand::Maximized, .normal = {10, 20, 810, 620}}},
        {PlacementForm::TenNumbers,
         "2,1,-1,-1,-8,-8,10,20,810,620",
         {.show = ShowCommand::Normal,
          .normal = {10, 20, 810, 620},
          .flags = 2,
          .minimizedX = -1,
          .minimizedY = -1,
          .maximizedX = -8,
          .maximizedY = -8}},
    };
    for (const Case& c : cases) {
        const std::optional<WindowPlacement> parsed = ParsePlacement(c.form, c.text);
        // An assertion rather than an expectation, because the lines below dereference the
        // optional.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.placement) << c.text;
        // Writing the parsed value must give the same text again, so reader and writer cannot
        // drift apart in field order.
        EXPECT_EQ(FormatPlacement(c.form, *parsed), c.text);
    }
}

TEST(WindowPlacement, RefusesDamagedEntries) {
    // Too few numbers, too many, a letter and an empty field each spoil the whole entry; nothing
    // is read in part.
    for (const std::string_view text : {"", "3,0,200,0", "3,0,200,0,200,7", "3,a,200,0,200", "3,0,,0,200"}) {
        EXPECT_FALSE(ParsePlacement(PlacementForm::ShowLeftRightTopBottom, text)) << text;
    }
    EXPECT_TRUE(ParsePlacement(PlacementForm::ShowLeftRightTopBottom, " 3, 0, 200, 0, 200 "));
}

TEST(WindowPlacement, TheDefaultsOfTheForms) {
    // This default is only 200 by 200, less than kMinimum; the next test shows such a rectangle
    // being enlarged and centred.
    EXPECT_EQ(FormatPlacement(PlacementForm::ShowLeftRightTopBottom,
                              DefaultPlacement(PlacementForm::ShowLeftRightTopBottom, kScreen)),
              "3,0,200,0,200");
    EXPECT_EQ(FormatPlacement(PlacementForm::ShowLeftTopRightBottom,
                              DefaultPlacement(PlacementForm::ShowLeftTopRightBottom, kScreen)),
              "3,0,0,1600,1000");
}

TEST(WindowPlacement, AWindowIsNeverOffScreenOrUselesslySmall) {
    struct Case {
        ScreenRect stored;
        ScreenRect fitted;
    };
    // Centring 480 by 320 gives left (1600 - 480) / 2 = 560 and top (1000 - 320) / 2 = 340. A
    // window that is merely misplaced keeps its size: 800 by 600 at 1500,900 moves to 800,400.
    const Case cases[] = {
        {{100, 100, 900, 700}, {100, 100, 900, 700}},       // as it was
        {{0, 0, 200, 200}, {560, 340, 1040, 660}},          // too small: the smallest useful size, centred
        {{1500, 900, 2300, 1500}, {800, 400, 1600, 1000}},  // off to the bottom right
        {{-3000, -50, -2200, 550}, {0, 0, 800, 600}},       // on a screen that is gone
        {{-100, 0, 3100, 2000}, {0, 0, 1600, 1000}},        // larger than the screen
        {{900, 700, 100, 100}, {100, 100, 900, 700}},       // corners the wrong way round
    };
    for (const Case& c : cases) {
        const WindowPlacement fitted =
            FitToScreen({.show = ShowCommand::Normal, .normal = c.stored}, kScreen, kMinimum);
        EXPECT_EQ(fitted.normal, c.fitted) << c.stored.left << "," << c.stored.top;
    }
}

TEST(WindowPlacement, AWindowNeverStartsHiddenOrMinimised) {
    for (const ShowCommand show : {ShowCommand::Hidden, ShowCommand::Minimized}) {
        EXPECT_EQ(FitToScreen({.show = show, .normal = {0, 0, 800, 600}}, kScreen, kMinimum).show, ShowCommand::Normal);
    }
    // Parsing keeps the minimised state as stored; it is fitting that turns it into Normal.
    EXPECT_EQ(ParsePlacement(PlacementForm::ShowLeftRightTopBottom, "7,0,800,0,600")->show, ShowCommand::Minimized);
}

}  // namespace
}  // namespace tickvane::shared
