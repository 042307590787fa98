/*
 * Checks the conditions tested before a strategy is edited, reranked, used for codes or turned
 * into a report list. The tests store settings, criteria or lists, call one check and look at its
 * answer, mostly a refusal text. Two of the checks also write to the settings file, which is why
 * the tests open that file again to see the result.
 */
#include "fundamentals/engine/strategy_checks.h"

#include <gtest/gtest.h>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/engine/field_selection.h"
#include "fundamentals/engine/report_list.h"
#include "marketdb/lists/user_list.h"
#include "platform/home.h"
#include "support/fundamentals/value_strategy.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

using test::kPE;

class StrategyChecks : public ::testing::Test {
protected:
    void SetUp() override {
        market_.Stock("AAA", marketdb::BusinessDay(8000), {10}).Stock("BBB", marketdb::BusinessDay(8000), {10});
    }
    static void Service(std::string_view id) {
        // The first section holds the id of the service in use, the second the names that go with
        // the ids.
        test::WriteFile(platform::GetProjectPath() / "qorcom.ini",
                        fmt::format("[config]\nservice={}\n[services]\nTSCAN32=TeleScan\nZZ=Other Service\n", id));
    }

    test::TestHome home_;
    test::MarketBuilder market_;
};

TEST_F(StrategyChecks, OnlyAServiceThatDeliversFundamentalsOpensTheStrategyEditor) {
    test::WriteFile(SettingsPath(), "[Preferences]\n");
    platform::IniFile settings(SettingsPath());
    Service("TSCAN32");
    EXPECT_TRUE(CheckFundamentalService(settings).Passed());
    // A missing list of services is written as the default one.
    EXPECT_EQ(platform::IniFile(SettingsPath()).GetString("AvailServices", "services"), "ZU32;TSCAN32;IDC32");

    // The settings object stays the same; only the service file changes, and the next check has to
    // notice it. ZZ is not in the default list, and the refusal shows its name and not its id.
    Service("ZZ");
    const ServiceCheck other = CheckFundamentalService(settings);
    EXPECT_EQ(other.refusal,
              "You unable to download fundamental information for your current data service - Other "
              "Service.  Change your data service in communication setup to download fundamentals!");
    // Ids compare with case.
    Service("tscan32");
    EXPECT_FALSE(CheckFundamentalService(settings).Passed());
}

TEST_F(StrategyChecks, RerankNeedsDataAndAFieldThatTheScanFileDoesNotRank) {
    test::WriteValueStrategy();
    const platform::IniFile settings(SettingsPath());
    // An empty result allows the rerank. value_or turns it into a text without the phrase, so an
    // unexpected pass fails the test instead of reading an empty optional.
    EXPECT_NE(CheckRerank(settings).value_or("").find("You do not have any fundamental data."), std::string::npos);
    { FundData data(platform::OpenMode::Create); }
    // The table has been created but holds no records, and that is enough to pass.
    EXPECT_FALSE(CheckRerank(settings));
    {
        CritData criteria(platform::OpenMode::ReadWrite);
        // Only PE is changed, so a single field ranked by the scan file is enough for a refusal.
        ASSERT_TRUE(criteria.AddCritera({kPE, 'P', true, kAscending, RankSource::ScanFile, 60}));
    }
    EXPECT_NE(CheckRerank(settings).value_or("").find("ranked by Scan File"), std::string::npos);
}

TEST_F(StrategyChecks, CodesFromTheOverallRatingNeedAWeightedField) {
    test::WriteValueStrategy("[URCSettings]\nSetUrc=1\nGenerateFrom=0\nFieldsType=PROSEARCH\n");
    platform::IniFile settings(SettingsPath());
    EXPECT_EQ(CheckCodeSettings(settings, "PROSEARCH"), "");
    {
        CritData criteria(platform::OpenMode::ReadWrite);
        // Both fields have to change: PE gets weight 0 and ROE is no longer ranked. Either change
        // alone would leave a field that counts towards the rating.
        ASSERT_TRUE(criteria.AddCritera({kPE, 'P', true, kAscending, RankSource::Master, 0}));
        ASSERT_TRUE(criteria.AddCritera({test::kROE, 'P', false}));
    }
    EXPECT_NE(
        CheckCodeSettings(settings, "PROSEARCH").find("none of your Fundamental Fields have a Fundamental Weight"),
        std::string::npos);
    // The check does more than report: it also sets SetUrc to 0 in the file.
    EXPECT_EQ(platform::IniFile(SettingsPath()).GetString("URCSettings", "SetUrc"), "0");
}

TEST_F(StrategyChecks, BuildListRefusesTheStrategysOwnListTickersAndGroupLists) {
    // SECT is a sector, which makes GRPS a list of groups. OLDTOP holds a ticker, so it may be
    // replaced once the user agrees.
    market_.Sector("SECT").List("GRPS", {{"GRPS", "SECT"}}).List("OLDTOP", {{"OLDTOP", "AAA"}});
    const struct {
        std::string_view name;
        BuildListAnswer answer;
    } cases[] = {
        {"VALUE", BuildListAnswer::Refuse},  {"AAA", BuildListAnswer::Refuse},
        {"GRPS", BuildListAnswer::Refuse},   {"OLDTOP", BuildListAnswer::AskOverwrite},
        {"NEWTOP", BuildListAnswer::Accept}, {"", BuildListAnswer::Refuse},
    };
    for (const auto& [name, answer] : cases) EXPECT_EQ(CheckBuildListName(name, "VALUE").answer, answer) << name;

    const std::vector<std::string> tickers{"BBB", "AAA"};
    const BuiltReportList built = CreateReportList({"NEWTOP", false, true}, tickers);
    EXPECT_TRUE(built.made);
    EXPECT_TRUE(built.chart);
    EXPECT_EQ(built.firstTicker, "BBB");
    // The list keeps the order of the tickers given, BBB before AAA, and is not sorted.
    EXPECT_EQ(test::ListMembers("NEWTOP"), tickers);
    // With the same flags but no tickers, no chart is reported.
    EXPECT_FALSE(CreateReportList({"EMPTY", false, true}, {}).chart);
}

}  // namespace
}  // namespace tickvane::fundamentals
