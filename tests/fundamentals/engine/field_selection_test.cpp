/*
 * Checks how a field set in the settings file becomes the lists of available and selected fields,
 * how a selection is stored and cleared, and how the codes of a scan file are matched to fields.
 * Apart from the column test, the tests write one settings file, call the engine on it and compare
 * field numbers. Saved settings are read back through a new IniFile, so the checks see the file
 * and not the object that was changed.
 */
#include "fundamentals/engine/field_selection.h"

#include <gtest/gtest.h>

#include "fundamentals/data/balsheet_settings.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

// The order keys put the fields as 2 (10), 5 (20), 4 (30), 1 (40), unlike their numbers, so a list
// that ignored the keys would fail. The import section holds the codes of scan files; its field
// 120 lies past the set's lastfield.
constexpr std::string_view kFieldSet = R"([PROSEARCH]
firstfield=1
lastfield=5
1=PE
2=ROE
3=
4=Yield
5=Beta
[PROSEARCH-ORDER]
numfields=4
1=40
2=10
4=30
5=20
[PROSEARCHIMPORT]
firstfield=1
lastfield=120
1=PE
2=ROE
4=YIELD
120=Exchg
)";

std::vector<std::int16_t> Numbers(const std::vector<FieldLine>& lines) {
    std::vector<std::int16_t> numbers;
    // A location error counts as -1, so one comparison covers the order and the fields that are
    // gone.
    for (const FieldLine& line : lines) numbers.push_back(line.locationError ? -1 : line.number);
    return numbers;
}

class FieldSelection : public ::testing::Test {
protected:
    void Write(std::string_view more) { test::WriteFile(SettingsPath(), std::string(kFieldSet) + std::string(more)); }
    platform::IniFile Settings() const { return platform::IniFile(SettingsPath()); }

    test::TestHome home_;
};

TEST_F(FieldSelection, ALineHoldsItsOrderKeyAndNumberInTheirColumns) {
    // 36 columns for the name, 5 for the order key and 7 for the number make 48.
    const std::string text = FieldLine{17, 5, "Price/Earnings Ratio"}.Text();
    EXPECT_EQ(text.size(), 48U);
    EXPECT_EQ(text.substr(0, 36), std::string("Price/Earnings Ratio").append(16, ' '));
    EXPECT_EQ(text.substr(36, 5), "5    ");
    EXPECT_EQ(text.substr(41), "17     ");
}

TEST_F(FieldSelection, AvailableFieldsFollowTheirOrderKeys) {
    Write("");
    const FieldLists lists = LoadFieldLists(Settings(), "PROSEARCH");
    // Field 3 has no name and is no field of the set.
    EXPECT_EQ(Numbers(lists.available), (std::vector<std::int16_t>{2, 5, 4, 1}));
    EXPECT_TRUE(lists.selected.empty());
}

TEST_F(FieldSelection, TheStoredSelectionKeepsItsPlacesAndShowsFieldsThatAreGone) {
    // Field 9 left the set: its place stays as a location error. A negative or repeated place is ignored.
    Write(
        "[SelectedFields]\nfieldstype=PROSEARCH\nNumFields=3\n0=5\n1=9\n2=1\n"
        "[DisplayOrder]\n5=0\n9=1\n1=2\n2=-1\n4=2\n");
    const FieldLists lists = LoadFieldLists(Settings(), "PROSEARCH");
    // Fields 1 and 4 both claim place 2: field 1 keeps it and field 4 stays available.
    EXPECT_EQ(Numbers(lists.selected), (std::vector<std::int16_t>{5, -1, 1}));
    EXPECT_EQ(Numbers(lists.available), (std::vector<std::int16_t>{2, 4}));
    EXPECT_EQ(lists.selected[1].Text(), "field location error");

    // Another set's selection leaves every field available.
    const FieldLists other = LoadFieldLists(Settings(), "DIALDATA");
    EXPECT_TRUE(other.selected.empty());
}

TEST_F(FieldSelection, SavingStoresOnlyRealFieldsInOrder) {
    Write("[DisplayOrder]\n7=0\n");
    platform::IniFile settings = Settings();
    // The location error in the middle is dropped and the places close up, so field 1 gets place 1
    // and not 2. Field 7, left from an earlier selection, loses its place.
    const std::vector<FieldLine> selected{{4, 30, "Yield"}, {kNoField, 0, {}, true}, {1, 40, "PE"}};
    ASSERT_TRUE(SaveSelection(settings, {"PROSEARCH", "TSCAN32", selected, "VALUE", "Cheap", true}));
    const platform::IniFile stored = Settings();
    EXPECT_EQ(ReadSelectedFields(stored).fields, (std::vector<std::int16_t>{4, 1}));
    EXPECT_EQ(stored.GetString("DisplayOrder", "4"), "0");
    EXPECT_EQ(stored.GetString("DisplayOrder", "1"), "1");
    EXPECT_FALSE(stored.Get("DisplayOrder", "7"));
    EXPECT_EQ(stored.GetString("TSCAN32", "Fields"), "PROSEARCH");
    EXPECT_EQ(stored.GetString("LoadStrategies", "StrategyModified"), "1");

    // Clearing empties the fields but keeps the name of the set.
    ASSERT_TRUE(ClearSelection(settings, "PROSEARCH", "TSCAN32"));
    EXPECT_TRUE(ReadSelectedFields(Settings()).fields.empty());
    EXPECT_EQ(Settings().GetString("SelectedFields", "fieldstype"), "PROSEARCH");
}

TEST_F(FieldSelection, ScanFileCodesNameTheirFieldsButNeverTheExchange) {
    Write("");
    const std::string text =
        "ProSearch 5.0 - 03/13/98\n >AAA               - A Inc\n"
        "   PE   =   10.0  ROE  =   20.0  YIELD=  1.0\n   Exchg=      1  Gross=    5\n";
    const auto found = ReadScanFileFields(Settings(), text);
    ASSERT_TRUE(found);
    // Exchg has an import entry, yet it is returned neither as a field nor as an unknown code.
    // Gross has no entry and is reported.
    EXPECT_EQ(found->fields, (std::vector<std::int16_t>{1, 2, 4}));
    EXPECT_EQ(found->unknownCodes, (std::vector<std::string>{"Gross"}));
    EXPECT_FALSE(ReadScanFileFields(Settings(), "no tickers here\n"));
}

}  // namespace
}  // namespace tickvane::fundamentals
