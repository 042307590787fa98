/*
 * The converter's wizard pages are driven directly, with a scripted frontend in place of message
 * boxes. A sheet starts from a ConverterState, and a page that validates writes its destination
 * list and its copy or move bit back into that state, where the tests read them. A page that fails
 * tells the frontend why and leaves the choice unstored. The earlier version named in the state
 * decides how many pages there are to go through.
 */
#include "install/app/cprop_sheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include <gmock/gmock.h>

#include "install/engine/scripted_frontend.h"
#include "support/test_home.h"

namespace tickvane::install {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tickvane::test::TestHome;

ConverterState EarlierVersion(PriorVersion version) {
    ConverterState state;
    state.version = version;
    for (std::size_t i = 0; i < kDataKinds; ++i) {
        // Each kind gets its own text, so a page showing another kind's entry is noticed: kind 4
        // has the source C:\OLD\4 and the destination NEW4.
        state.sources.entries[i] = "C:\\OLD\\" + std::to_string(i);
        state.destinations.entries[i] = "NEW" + std::to_string(i);
    }
    return state;
}

TEST(CPropSheet, ADosVersionFinishesOnTheThirdPageAndTheWindowsVersionOnTheFifth) {
    test::ScriptedFrontend frontend;
    ConverterState dos = EarlierVersion(PriorVersion::DosSuite);
    const CPropSheet dosSheet(dos, frontend);
    EXPECT_EQ(dosSheet.Page(CPropSheet::kTickerPage).nextId(), CPropSheet::kGroupPage);
    // QWizard takes -1 as no next page, which makes this the page with Finish.
    EXPECT_EQ(dosSheet.Page(CPropSheet::kGroupPage).nextId(), -1);
    // Only the Windows version names Gainkeeper and note directories.
    EXPECT_THAT(dosSheet.Page(CPropSheet::kNotesPage).SourceEdit().text().toStdString(), IsEmpty());

    ConverterState windows = EarlierVersion(PriorVersion::WinRuv16);
    const CPropSheet windowsSheet(windows, frontend);
    EXPECT_EQ(windowsSheet.Page(CPropSheet::kGroupPage).nextId(), CPropSheet::kGainkeeperPage);
    EXPECT_EQ(windowsSheet.Page(CPropSheet::kNotesPage).nextId(), -1);
    EXPECT_EQ(windowsSheet.Page(CPropSheet::kNotesPage).SourceEdit().text(), QStringLiteral("C:\\OLD\\4"));
}

TEST(CPropSheet, CopyAndMoveExcludeEachOtherAndLeavingThePageKeepsTheChoice) {
    TestHome home;
    test::ScriptedFrontend frontend;
    ConverterState state = EarlierVersion(PriorVersion::WinRuv16);
    CPropSheet sheet(state, frontend);
    CDataKindPage& page = sheet.Page(CPropSheet::kTickerPage);
    page.CopyBox().setChecked(true);
    // Checking Move has to clear Copy, which was set just before.
    page.MoveBox().setChecked(true);
    EXPECT_FALSE(page.CopyBox().isChecked());
    // The blanks around the semicolon must be gone from the stored list.
    page.DestinationEdit().setText(QStringLiteral("TDATA ; MINE"));

    ASSERT_TRUE(page.validatePage());

    // One question comes for two entries: TDATA raises none, and the scripted yes lets MINE be
    // made.
    EXPECT_THAT(frontend.questions, ElementsAre("Ticker Data Path Not Found! \nCreate path MINE?"));
    EXPECT_TRUE(std::filesystem::is_directory(home / "MINE"));
    EXPECT_EQ(state.moveSet, kTickerBit);
    EXPECT_EQ(state.copySet, 0U);
    EXPECT_EQ(state.destinations[DataKind::Ticker], "TDATA;MINE");
}

TEST(CPropSheet, ADestinationThatCannotBeMadeKeepsThePage) {
    TestHome home;
    test::ScriptedFrontend frontend;
    ConverterState state = EarlierVersion(PriorVersion::DosSuite);
    CPropSheet sheet(state, frontend);
    CDataKindPage& page = sheet.Page(CPropSheet::kGroupPage);
    page.CopyBox().setChecked(true);
    // The parent directories are not there and are not made on the way, so even a yes to every
    // question cannot help.
    page.DestinationEdit().setText(QStringLiteral("missing/parent/GRP"));
    EXPECT_FALSE(page.validatePage());
    EXPECT_THAT(frontend.messages, ElementsAre("Unable To Make Group//Sector Path\nmissing/parent/GRP!"));

    page.DestinationEdit().clear();
    EXPECT_FALSE(page.validatePage());
    EXPECT_EQ(frontend.messages.back(), "Error - You must have at least one Group//Sector Data Path!");
    // The Copy box is still checked, but neither failed attempt may have stored it.
    EXPECT_EQ(state.copySet, 0U);
}

TEST(CPropSheet, BackLeavesAPageOnlyOnceItsDestinationPassed) {
    TestHome home;
    test::ScriptedFrontend frontend;
    ConverterState state = EarlierVersion(PriorVersion::DosSuite);
    CPropSheet sheet(state, frontend);
    // Qt reports a widget as visible only once its window is shown, so the button checks below
    // need this.
    sheet.show();
    EXPECT_FALSE(sheet.button(QWizard::CustomButton1)->isVisible());
    sheet.next();
    ASSERT_EQ(sheet.currentId(), CPropSheet::kTickerPage);
    EXPECT_TRUE(sheet.button(QWizard::CustomButton1)->isVisible());

    sheet.Page(CPropSheet::kTickerPage).DestinationEdit().clear();
    // This custom button stands in for Back, since QWizard's own back step does not validate the
    // page being left.
    sheet.button(QWizard::CustomButton1)->click();
    EXPECT_EQ(sheet.currentId(), CPropSheet::kTickerPage);
    EXPECT_EQ(frontend.messages.back(), "Error - You must have at least one Ticker Data Path!");

    sheet.Page(CPropSheet::kTickerPage).DestinationEdit().setText(QStringLiteral("TDATA"));
    sheet.button(QWizard::CustomButton1)->click();
    // With a destination given, the same click reaches the page before the ticker page.
    EXPECT_EQ(sheet.currentId(), CPropSheet::kMarketPage);
}

}  // namespace
}  // namespace tickvane::install
