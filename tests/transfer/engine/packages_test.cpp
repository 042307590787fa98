#include <map>
#include <optional>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/calendar/days.h"
#include "transfer/formats/metastock_records.h"
#include "transfer_home.h"

namespace tickvane::transfer {
namespace {

using testing::HasSubstr;
using Files = std::map<std::string, std::string>;

// Days in three centuries' worth of date forms: before 2000, just after, and far on.
std::string PriceRows(std::string_view ticker, int tickerNumber) {
    std::string rows;
    const char* days[] = {"1999-03-01", "1999-03-02", "1999-03-05", "2005-01-03",
                          "2005-01-04", "2005-01-07", "2026-06-29", "2026-06-30"};
    int n = 0;
    for (const char* day : days) {
        ++n;
        rows += fmt::format("{},{},{}.25,{}.5,{}.125,{}.375,{}\n", ticker, day, 10 + tickerNumber, 11 + tickerNumber,
                            9 + tickerNumber, 10 + tickerNumber, 1000 * n + 100 * tickerNumber);
    }
    return rows;
}

Files ReadDirectory(const platform::Path& directory) {
    Files files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), directory).string()] = test::ReadFile(entry.path());
        }
    }
    return files;
}

void WriteDirectory(const platform::Path& directory, const Files& files) {
    for (const auto& [name, contents] : files) test::WriteFile(directory / name, contents);
}

// A home of 2026 whose history reaches 1999.
class PackageHome {
public:
    PackageHome() { home_.Settings("[NewFile]|BeginDate=30|StorageType=4|[MetaStock]|VolumeFactor=100"); }

    test::TransferHome& operator*() { return home_; }
    test::TransferHome* operator->() { return &home_; }

    void ImportText(std::string_view rows) {
        home_.Spec("SDOHLCV.PVI", "SDOHLCV|2|0");
        home_.Source("in.csv", rows);
        ASSERT_TRUE(home_.Import(fmt::format("0|1|{}|SDOHLCV.PVI|||00000", home_.Outside("in.csv").string())));
    }

private:
    test::TransferHome home_;
    tickvane::test::ScopedEnvironment now_{"TICKVANE_NOW", "2026-12-31T20:00"};
};

TEST(MetaStockPackage, ExportThenImportIntoAFreshHomeGivesTheSameBars) {
    Files exported;
    std::vector<marketdb::tagPriceData> aaa;
    std::vector<marketdb::tagPriceData> bbb;
    {
        PackageHome home;
        home.ImportText(PriceRows("AAA", 0) + PriceRows("BBB", 1));
        const platform::Path parent = home->Outside("ms");
        home->Spec("MS.MSE", fmt::format("1|{}", parent.string()));
        ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE")) << home->Log();
        exported = ReadDirectory(parent);
        aaa = home->Bars("AAA");
        bbb = home->Bars("BBB");
    }
    ASSERT_EQ(aaa.size(), 8U);
    ASSERT_TRUE(exported.contains("QOR1/MASTER"));
    ASSERT_TRUE(exported.contains("QOR1/EMASTER"));
    ASSERT_TRUE(exported.contains("QOR1/F1.DAT"));
    ASSERT_TRUE(exported.contains("QOR1/F2.DAT"));
    EXPECT_EQ(exported["QOR1/MASTER"].size(), 3 * kMasterRecordSize);
    EXPECT_EQ(exported["QOR1/MASTER"][0], 2);
    // A header of 28 bytes, then eight days of seven fields.
    EXPECT_EQ(exported["QOR1/F1.DAT"].size(), 28U * 9);

    PackageHome fresh;
    const platform::Path directory = fresh->Outside("ms");
    WriteDirectory(directory, exported);
    fresh->Spec("MS.MSI", fmt::format("0||0|||{}", (directory / "QOR1").string()));
    ASSERT_TRUE(fresh->Import("3|1||MS.MSI|||00000")) << fresh->Log();
    EXPECT_EQ(fresh->Bars("AAA"), aaa);
    EXPECT_EQ(fresh->Bars("BBB"), bbb);
    EXPECT_EQ(ReadDirectory(directory), exported);
}

}  // namespace
}  // namespace tickvane::transfer
