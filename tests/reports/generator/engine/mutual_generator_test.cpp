#include "reports/generator/engine/mutual_generator.h"

#include <gtest/gtest.h>

#include "report_fixture.h"

namespace tickvane::reports::generator {
namespace {

using db::ReportFile;

const BusinessDay kReportDay = marketdb::ctbday(marketdb::dmy_to_j(13, 3, 1998));
constexpr int kBars = 600;

std::vector<double> Rising(double from, double step) {
    std::vector<double> closes;
    for (int i = 0; i < kBars; ++i) closes.push_back(from + step * i);
    return closes;
}

struct FundReports : ::testing::Test {
    FundReports() {
        const BusinessDay first = kReportDay - (kBars - 1);
        fixture.market.Fund("UPFUND", first, Rising(10, 0.01))
            .Fund("BFLAT", first, std::vector<double>(kBars, 20))
            .Fund("AFLAT", first, std::vector<double>(kBars, 30))
            .Index("SPX", first, std::vector<double>(kBars, 900))
            .Stock("NOTAFUND", first, std::vector<double>(kBars, 5));
    }

    std::string Ranks(ReportFile file) {
        return fixture.Query(file,
                             "SELECT group_concat(Ticker || \"1WRank\", ' ') FROM (SELECT * FROM MutualFundData "
                             "ORDER BY \"1WRank\")");
    }

    test::ReportFixture fixture;
};

TEST_F(FundReports, DailyRowsRankTheLastChangeWithTiesBySymbol) {
    fixture.LoadParameters(db::Period::Daily);
    ASSERT_TRUE(fixture.ready);
    ASSERT_EQ(GenerateMutualFundReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(Ranks(ReportFile::Daily), "UPFUND1 AFLAT2 BFLAT3");
    EXPECT_EQ(fixture.Query(ReportFile::Daily,
                            "SELECT COUNT(*) FROM MutualFundData WHERE VAR IS NULL AND Grade IS "
                            "NULL AND M1pChg IS NULL AND Q1pChg IS NULL"),
              "3")
        << "the weekly columns stay empty";
    EXPECT_EQ(fixture.Query(ReportFile::Catalog, "SELECT Date FROM ReportDate WHERE Database = 'M' AND Period = 'D'"),
              "1998-03-13");
}

TEST_F(FundReports, WeeklyRowsAreGradedAndMeasuredAgainstTheIndex) {
    fixture.LoadParameters(db::Period::Weekly);
    ASSERT_EQ(GenerateMutualFundReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(fixture.Query(ReportFile::Weekly, "SELECT COUNT(*) FROM MutualFundData"), "3");
    // A flat fund against a flat index stands at 100; the rising one above it.
    EXPECT_EQ(fixture.Query(ReportFile::Weekly, "SELECT RS FROM MutualFundData WHERE Ticker = 'AFLAT'"), "100");
    EXPECT_GT(std::stoi(fixture.Query(ReportFile::Weekly, "SELECT RS FROM MutualFundData WHERE Ticker = 'UPFUND'")),
              100);
    // The one fund with a risk-adjusted return is graded by the value it stored: alone in its column, every
    // threshold is its own value, and a value at the lowest threshold is an F.
    const auto grade = fixture.Query(ReportFile::Weekly, "SELECT Grade FROM MutualFundData WHERE Ticker = 'UPFUND'");
    ASSERT_EQ(grade.size(), 5U);
    EXPECT_EQ(grade[0], 'F') << grade;
    EXPECT_EQ(fixture.Query(ReportFile::Weekly, "SELECT Grade FROM MutualFundData WHERE Ticker = 'AFLAT'"), "*****");
    EXPECT_EQ(fixture.Query(ReportFile::Weekly, "SELECT Q1pChg FROM MutualFundData WHERE Ticker = 'AFLAT'"), "0");
}

// Daily closes that stay put within each week and change from week to week by `changes`, the oldest of them first,
// over the last weeks of the data.
std::vector<double> WeeklySteps(const std::vector<double>& changes) {
    std::vector<double> weekCloses(kBars / 5, 1000);
    for (std::size_t k = 0; k < changes.size(); ++k) {
        const std::size_t week = weekCloses.size() - changes.size() + k;
        weekCloses[week] = weekCloses[week - 1] * (1 + changes[k]);
    }
    std::vector<double> closes;
    for (const double close : weekCloses) closes.insert(closes.end(), 5, close);
    return closes;
}

TEST_F(FundReports, TheRankCorrelationSetsTheWeeklyChangesAgainstTheReferences) {
    // Against a flat index a line moves as its fund does. BASE's 52 changes rise week by week, ranks 1 to 52. SWAP
    // has the same changes with the first and the last swapped: two ranks 51 apart, so 1 - 6 x 2 x 51 x 51 /
    // (52 x (52 x 52 - 1)) = 0.778. MIRROR's fall week by week: ranks 52 to 1.
    std::vector<double> rising;
    for (int k = 0; k < 52; ++k) rising.push_back(0.001 * (k + 1));
    std::vector<double> swapped = rising;
    std::swap(swapped.front(), swapped.back());
    const std::vector<double> falling(rising.rbegin(), rising.rend());
    const BusinessDay first = kReportDay - (kBars - 1);
    fixture.market.Fund("BASE", first, WeeklySteps(rising))
        .Fund("SWAP", first, WeeklySteps(swapped))
        .Fund("MIRROR", first, WeeklySteps(falling))
        .Reference("SWAP", "BASE")
        .Reference("MIRROR", "BASE");
    fixture.LoadParameters(db::Period::Weekly);
    ASSERT_EQ(GenerateMutualFundReports(fixture.context, kReportDay), db::Status::Ok);
    const auto rcc = [&](std::string_view fund) {
        return fixture.Query(ReportFile::Weekly,
                             "SELECT RCC FROM MutualFundData WHERE Ticker = '" + std::string(fund) + "'");
    };
    EXPECT_EQ(rcc("SWAP"), "778");
    EXPECT_EQ(rcc("MIRROR"), "-1000");
    EXPECT_EQ(rcc("BASE"), "") << "a fund without a reference";
}

TEST_F(FundReports, AFundListedTwiceCountsOnce) {
    fixture.LoadParameters(db::Period::Daily);
    // A list cannot hold one link twice, but a fund can stand under two of its entries.
    fixture.market.Group("INCOME");
    fixture.market.List("FUNDS", {{"FUNDS", "UPFUND"}, {"FUNDS", "AFLAT"}, {"FUNDS", "INCOME"}, {"INCOME", "UPFUND"}});
    fixture.context.Criteria().mutualList = "FUNDS";
    ASSERT_EQ(GenerateMutualFundReports(fixture.context, kReportDay), db::Status::Ok);
    EXPECT_EQ(fixture.Query(ReportFile::Daily, "SELECT COUNT(*) FROM MutualFundData"), "2");
    EXPECT_NE(fixture.home.Log().find("UPFUND is a duplicate symbol in the list."), std::string::npos);
}

TEST_F(FundReports, AWeeklyRunMidweekAdmitsTheFundsOfThatWeek) {
    fixture.LoadParameters(db::Period::Weekly);
    ASSERT_EQ(GenerateMutualFundReports(fixture.context, kReportDay - 2), db::Status::Ok);
    EXPECT_EQ(fixture.Query(ReportFile::Weekly, "SELECT COUNT(*) FROM MutualFundData"), "3");
    EXPECT_EQ(fixture.Query(ReportFile::Weekly, "SELECT Date FROM MutualFundData LIMIT 1"), "1998-03-13");
}

// 40, then 50, 60, a day without data, 80, 88 and 96.8: each change stands alone, over the bars that have data.
TEST_F(FundReports, EachBarsChangeIsComputedAlone) {
    fixture.LoadParameters(db::Period::Daily);
    std::vector<double> closes(kBars - 6, 40);
    closes.insert(closes.end(), {50, 60, 0, 80, 88, 96.8});
    fixture.market.Fund("GAPFUND", kReportDay - (kBars - 1), closes);
    ASSERT_EQ(GenerateMutualFundReports(fixture.context, kReportDay), db::Status::Ok);
    const std::string changes = fixture.Query(
        ReportFile::Daily,
        "SELECT round(\"1WpChg\", 2) || ' ' || round(\"2WpChg\", 2) || ' ' || round(\"3WpChg\", 2) || ' ' || "
        "round(\"4WpChg\", 2) || ' ' || round(\"5WpChg\", 2) FROM MutualFundData WHERE Ticker = 'GAPFUND'");
    EXPECT_EQ(changes, "10.0 10.0 33.33 20.0 25.0");
}

}  // namespace
}  // namespace tickvane::reports::generator
