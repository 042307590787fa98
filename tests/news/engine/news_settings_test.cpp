/*
 * Checks how the news settings turn stored or typed text into column widths, path entries and a
 * current list, and which lists qualify as that list. The list tests build a small market in a
 * temporary home, because the answers depend on the lists stored there.
 */
#include "news/engine/news_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/lists/user_list.h"
#include "news/engine/list_stocks.h"
#include "platform/profile.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::news {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(NewsSettingsTest, ColumnWidthsAreReadUpToSixteen) {
    // An entry that is not a number becomes 0 instead of being dropped, so the widths after it
    // keep their columns.
    EXPECT_THAT(ParseColumnWidths("10, 20,x,30"), ElementsAre(10, 20, 0, 30));
    EXPECT_THAT(ParseColumnWidths(""), IsEmpty());
    EXPECT_EQ(ParseColumnWidths("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18").size(), 16U);
    EXPECT_EQ(FormatColumnWidths({5, 60, 7}), "5,60,7");
}

TEST(NewsSettingsTest, ATypedNewsPathKeepsEachUsableEntry) {
    const test::TestHome home;
    EXPECT_THAT(NewsPathEntries(" NEWS ;; /srv/news; "), ElementsAre("NEWS", "/srv/news"));
    // An entry of 80 characters is left out whole, not cut short.
    EXPECT_THAT(NewsPathEntries(std::string(80, 'x')), IsEmpty());
    // A path inside the home is written relative to it; others stay absolute.
    EXPECT_EQ(NewsPathText({home / "NEWS", "/"}), "NEWS;/");
}

// A list whose member has members of its own is not single-level; the stored list gives way to the profile's.
TEST(NewsSettingsTest, OnlyASingleLevelListIsTheCurrentList) {
    const test::TestHome home;
    test::MarketBuilder()
        .Stock("IBM", marketdb::BusinessDay{11000}, {1, 2})
        .Fund("FUNDX", marketdb::BusinessDay{11000}, {1, 2})
        .List("FLAT", {{"FLAT", "IBM"}, {"FLAT", "FUNDX"}})
        .List("DEEP", {{"DEEP", "TECH"}, {"TECH", "IBM"}});
    EXPECT_TRUE(IsSingleLevelList("FLAT"));
    EXPECT_FALSE(IsSingleLevelList("DEEP"));
    // A list that does not exist has no nested members and passes, but SingleLevelLists does not
    // offer it.
    EXPECT_TRUE(IsSingleLevelList("MISSING"));
    EXPECT_FALSE(IsSingleLevelList("../FLAT"));
    EXPECT_THAT(SingleLevelLists(), ElementsAre("FLAT"));

    platform::IniFile file = SettingsFile();
    ASSERT_TRUE(file.Set("Settings", "List", "DEEP"));
    ASSERT_TRUE(platform::SuiteProfile().Set("Roster", "List", "FLAT"));
    EXPECT_EQ(NewsSettings::Load(file).list, "FLAT");
    // With both the stored list and the profile's nested, no list is left and the result is empty.
    ASSERT_TRUE(platform::SuiteProfile().Set("Roster", "List", "DEEP"));
    EXPECT_EQ(NewsSettings::Load(file).list, "");

    std::vector<std::string> symbols;
    for (const ListedStock& stock : StocksOfList("FLAT")) symbols.push_back(stock.symbol);
    EXPECT_THAT(symbols, ElementsAre("IBM"));  // the fund is no stock
}

}  // namespace
}  // namespace tickvane::news
