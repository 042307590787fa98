#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "transfer/engine/export_spec_defaults.h"
#include "transfer/engine/field_positions.h"
#include "transfer/engine/spec_names.h"
#include "transfer_home.h"

namespace tickvane::transfer {
namespace {

using testing::HasSubstr;

std::size_t FieldOf(char letter) {
    return static_cast<std::size_t>(
        std::ranges::find_if(kFieldChoices, [&](const FieldChoice& c) { return c.letter == letter; }) -
        kFieldChoices.begin());
}

TEST(FieldPositions, UnusedPositionsLeaveNoGap) {
    FieldPositions positions;
    for (const char letter : {'S', 'D', 'C'}) positions.Toggle(FieldOf(letter));
    EXPECT_EQ(positions.Letters(), "SDC");
    ASSERT_TRUE(positions.Set(FieldOf('C'), 5));
    EXPECT_EQ(positions.Letters(), "SDC");
    positions.Toggle(FieldOf('D'));
    positions.Toggle(FieldOf('V'));
    EXPECT_EQ(positions.Position(FieldOf('V')), 4);
    EXPECT_EQ(positions.Letters(), "SVC");
    EXPECT_FALSE(positions.Set(FieldOf('O'), 100));
}

TEST(FieldPositions, LoadingGivesEachXItsOwnIgnoreField) {
    FieldPositions positions;
    ASSERT_TRUE(positions.Load("DXOHLCXV"));
    EXPECT_EQ(positions.Letters(), "DXOHLCXV");
    EXPECT_EQ(positions.Position(FieldOf('X')), 2);
    EXPECT_EQ(positions.Position(FieldOf('X') + 1), 7);
    EXPECT_FALSE(positions.Load("DXXX"));
    EXPECT_EQ(positions.Letters(), "DXOHLCXV");
}

TEST(ExportOrders, ABoxCheckedGoesLastAndOneClearedGoesWherever) {
    EXPECT_EQ(ToggledOrder("", 'C', true), "C");
    EXPECT_EQ(ToggledOrder("CO", 'D', true), "COD");
    EXPECT_EQ(ToggledOrder("COD", 'O', false), "CD");
    EXPECT_EQ(DefaultExportSpec(Destination::Excel, ClassFilter::MutualFunds),
              (ExportSpec{.order = "SDA",
                          .header = true,
                          .textDelimiter = TextDelimiter::DoubleQuote,
                          .dateDelimiter = DateDelimiter::Slash,
                          .dateOrder = DateOrder::MonthDayYear}));
}

TEST(SpecNames, AreShortAndFitForFiles) {
    EXPECT_EQ(CheckSpecName("daily", ".PVE").name, "DAILY.PVE");
    EXPECT_EQ(CheckSpecName("Daily.xli", ".PVI").name, "DAILY.XLI");
    EXPECT_FALSE(CheckSpecName("", ".PVI").name);
    const std::pair<std::string_view, std::string_view> refused[] = {
        {"ninechars", "Maximum 8 characters"}, {"a.long", "Extension is too long"}, {".pvi", "Maximum 8 characters"},
        {"a/b", "invalid characters"},         {"a b", "invalid characters"},
    };
    for (const auto& [name, message] : refused) EXPECT_THAT(CheckSpecName(name, ".PVI").message, HasSubstr(message));
}

TEST(FileNames, SourcesMustExistAndDestinationsNeedTheirDirectory) {
    test::TransferHome home;
    test::WriteFile(home.Outside("in/a long name.csv"), "x");
    const std::string in = home.Outside("in").string();
    EXPECT_EQ(CheckFileName(in + "/a long name.csv", FilePurpose::ImportSource), std::nullopt);
    EXPECT_EQ(CheckFileName(in + "/*.csv", FilePurpose::ImportSource), std::nullopt);
    EXPECT_THAT(CheckFileName(in + "/none.csv", FilePurpose::ImportSource).value_or(""), HasSubstr("does not exist"));
    EXPECT_THAT(CheckFileName("", FilePurpose::ImportSource).value_or(""), HasSubstr("Source file name"));
    EXPECT_EQ(CheckFileName(in + "/new file.csv", FilePurpose::ExportFile), std::nullopt);
    EXPECT_THAT(CheckFileName(in + "/none/*.csv", FilePurpose::ExportFile).value_or(""), HasSubstr("Path Not Found"));
}

}  // namespace
}  // namespace tickvane::transfer
