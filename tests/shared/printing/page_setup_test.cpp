/*
 * Edits page layouts in the user's units and checks the margin limits and the text that goes to
 * and from a settings file. The cases build a PageSetup from a QPageLayout, change it through its
 * setters and read it back through Margin or Layout, so the clamping is judged from outside. Cases
 * that need a settings file or win.ini create a TestHome first and write the file themselves
 * before reading it.
 */
#include "shared/printing/page_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shared/printing/page_setup_store.h"
#include "support/test_home.h"

namespace tickvane::shared {
namespace {

using testing::HasSubstr;

QPageLayout Portrait(QPageSize::PageSizeId paper, QMarginsF millimetres = {}) {
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait, millimetres, QPageLayout::Millimeter);
}

TEST(PageSetup, EditsWhatIsStoredInTheUsersUnitsAndStoresItUnderTheSameKeys) {
    const test::TestHome home;
    const platform::Path settings = ProgramSettingsFile("kittest");
    // Paper is stored upright even for Landscape, and the margins run left, top, right, bottom in
    // millimetres: 12.7 / 25.4 gives the 0.5 inch expected on the left.
    test::WriteFile(settings, "[Page Setup]\nPaper=215.9,279.4\nOrientation=Landscape\nMargins=12.7,25.4,6.4,19.1\n");
    const std::optional<QPageLayout> stored = LoadPageSetup(settings);
    ASSERT_TRUE(stored);

    PageSetup setup(*stored);
    EXPECT_EQ(setup.Paper().id(), QPageSize::Letter);
    EXPECT_TRUE(setup.IsOfferedPaper());
    EXPECT_EQ(setup.Orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(setup.Margin(MarginSide::Left, MarginUnit::Inch), 0.5, 1e-3);
    EXPECT_NEAR(setup.Margin(MarginSide::Top, MarginUnit::Inch), 1.0, 1e-3);
    EXPECT_NEAR(setup.Margin(MarginSide::Bottom, MarginUnit::Millimetre), 19.1, 1e-3);

    setup.SetPaper(QPageSize(QPageSize::A4));
    setup.SetOrientation(QPageLayout::Portrait);
    // A4 upright allows 210 / 3 = 70 mm at the sides and 99 mm above and below, so 25.4 is stored
    // as typed and the other three margins stay as loaded.
    setup.SetMargin(MarginSide::Right, 1.0, MarginUnit::Inch);
    ASSERT_TRUE(SavePageSetup(settings, setup.Layout()));
    const std::string text = test::ReadFile(settings);
    EXPECT_THAT(text, HasSubstr("Paper=210.0,297.0"));
    EXPECT_THAT(text, HasSubstr("Orientation=Portrait"));
    EXPECT_THAT(text, HasSubstr("Margins=12.7,25.4,25.4,19.1"));
}

TEST(PageSetup, KeepsEachMarginWithinAThirdOfThePaperAcrossIt) {
    // Letter is 215.9 mm wide and 279.4 mm high.
    struct Case {
        QPageLayout::Orientation orientation;
        MarginSide side;
        double typed;
        double kept;
    };
    for (const Case& c : {Case{QPageLayout::Portrait, MarginSide::Left, 100, 215.9 / 3},
                          Case{QPageLayout::Portrait, MarginSide::Top, 90, 90},
                          Case{QPageLayout::Portrait, MarginSide::Bottom, 100, 279.4 / 3},
                          Case{QPageLayout::Landscape, MarginSide::Top, 90, 215.9 / 3},
                          Case{QPageLayout::Landscape, MarginSide::Right, 90, 90},
                          Case{QPageLayout::Portrait, MarginSide::Right, -5, 0}}) {
        PageSetup setup(Portrait(QPageSize::Letter));
        // Turned before the margin is set, because the limit follows the turned sheet: a right
        // margin of 90 fits 279.4 / 3 = 93.1 in landscape but not 215.9 / 3 = 72.0 in portrait.
        setup.SetOrientation(c.orientation);
        setup.SetMargin(c.side, c.typed, MarginUnit::Millimetre);
        EXPECT_NEAR(setup.Margin(c.side, MarginUnit::Millimetre), c.kept, 1e-3)
            << static_cast<int>(c.side) << ' ' << c.typed;
    }
}

TEST(PageSetup, ASmallerPaperOrATurnClampsTheMarginsAgain) {
    // Tabloid is 279.4 x 431.8 mm, with limits of 93.1 and 143.9, so these margins start out
    // unclamped.
    PageSetup setup(Portrait(QPageSize::Tabloid, {90, 120, 90, 120}));
    EXPECT_NEAR(setup.Margin(MarginSide::Top, MarginUnit::Millimetre), 120, 1e-6);
    setup.SetPaper(QPageSize(QPageSize::A5));  // 148 x 210 mm
    EXPECT_NEAR(setup.Margin(MarginSide::Left, MarginUnit::Millimetre), 148.0 / 3, 1e-6);
    EXPECT_NEAR(setup.Margin(MarginSide::Top, MarginUnit::Millimetre), 70, 1e-6);
    // The 148 mm side now runs from top to bottom, so the top limit falls from 70 to 49.3.
    setup.SetOrientation(QPageLayout::Landscape);
    EXPECT_NEAR(setup.Margin(MarginSide::Top, MarginUnit::Millimetre), 148.0 / 3, 1e-6);
    // What the page setup holds, the printer takes whole.
    EXPECT_NEAR(setup.Layout().margins(QPageLayout::Millimeter).top(), 148.0 / 3, 1e-6);
}

TEST(PageSetup, KeepsAPaperThatIsNotOffered) {
    const QPageSize card(QSizeF(100, 150), QPageSize::Millimeter);
    PageSetup setup(QPageLayout(card, QPageLayout::Portrait, {}, QPageLayout::Millimeter));
    EXPECT_FALSE(setup.IsOfferedPaper());
    EXPECT_EQ(setup.Layout().pageSize().size(QPageSize::Millimeter), QSizeF(100, 150));
    // A default-constructed QPageSize is invalid; setting it must leave the card in place.
    setup.SetPaper(QPageSize());
    EXPECT_EQ(setup.Layout().pageSize().size(QPageSize::Millimeter), QSizeF(100, 150));
}

TEST(PageSetup, TheUnitComesFromTheIntlMeasureWhereItIsSet) {
    const test::TestHome home;
    test::WriteFile(home / "win.ini", "[intl]\niMeasure=1\n");
    EXPECT_EQ(UsersMarginUnit(), MarginUnit::Inch);
    // The second answer must come from the rewritten file, so the unit cannot be remembered from
    // the first call.
    test::WriteFile(home / "win.ini", "[intl]\niMeasure=0\n");
    EXPECT_EQ(UsersMarginUnit(), MarginUnit::Millimetre);
}

}  // namespace
}  // namespace tickvane::shared
