/*
 * Takes one scan file job through a series of changes and checks after each whether
 * CheckScanFileJob lets it pass or names the control at fault. The steps build on each other: the
 * file, the flags and the stored criteria of earlier steps still hold in later ones, so their
 * order matters.
 */
#include "fundamentals/engine/scan_file_job_check.h"

#include <gtest/gtest.h>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

TEST(ScanFileJobCheck, RefusesWhatCannotRunAndNamesTheControl) {
    test::TestHome home;
    test::MarketBuilder market;
    market.Stock("IBM", marketdb::BusinessDay(1000), {1, 2}).Group("COMPUTER");
    market.List("GROUPS", {{"GROUPS", "COMPUTER"}, {"COMPUTER", "IBM"}});
    test::WriteFile(SettingsPath(), "[SelectedFields]\nfieldstype=PROSEARCH\nNumFields=1\n0=1\n");
    const platform::Path scan = home.Outside() / "SCAN.TXT";
    test::WriteFile(scan, "ProSearch 03/13/98\n");

    ScanFileJob job;
    job.file = home.Outside() / "MISSING.TXT";
    job.import = true;
    // The job is captured by reference, so each call checks it as it stands then. The result is
    // false both when the job passes and when another control is named.
    const auto refused = [&](ScanFileJobField field) {
        const auto refusal = CheckScanFileJob(job);
        return refusal && refusal->field == field;
    };
    EXPECT_TRUE(refused(ScanFileJobField::File));
    job.file = scan;
    EXPECT_EQ(CheckScanFileJob(job), std::nullopt);
    job.rank = true;
    EXPECT_TRUE(refused(ScanFileJobField::Rank));
    {
        CritData criteria(platform::OpenMode::Create);
        // One stored field with ranking switched on is enough for the rank task to pass.
        ASSERT_TRUE(criteria.AddCritera({1, 'P', true, kAscending, RankSource::ScanFile, 50}));
    }
    EXPECT_EQ(CheckScanFileJob(job), std::nullopt);
    job.import = job.rank = false;
    EXPECT_TRUE(refused(ScanFileJobField::Tasks));

    job.createReportList = true;
    // Refused in turn: no name, a stock, a list that holds a group, a name with a slash and one of
    // nine letters.
    for (const char* name : {"", "IBM", "GROUPS", "A/B", "NINELETTR"}) {
        job.reportList = name;
        EXPECT_TRUE(refused(ScanFileJobField::ReportList)) << name;
    }
    job.reportList = "TOP";
    EXPECT_EQ(CheckScanFileJob(job), std::nullopt);
    // An order by rating is refused unless the same job also ranks.
    job.order = ReportListOrder::Rating;
    EXPECT_TRUE(refused(ScanFileJobField::Order));
    job.rank = true;
    EXPECT_EQ(CheckScanFileJob(job), std::nullopt);
}

}  // namespace
}  // namespace tickvane::fundamentals
