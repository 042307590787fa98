/*
 * Runs whole exports and imports between test homes and the MetaStock, TeleChart 2000 and
 * SuperCharts file formats, then compares bars, file bytes and log text. Most tests follow one
 * path: ImportText fills a PackageHome with rows, Export writes a package, the test may damage or
 * edit its files, and a second run reads or updates them. A package moves from one home to another
 * as a Files map, because the first home is gone before the second is used. What a run does is set
 * by a specification that Spec stores and by the run string that names it, so the specification
 * has to be stored before the run.
 */
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/calendar/days.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "transfer/engine/export_spec_defaults.h"
#include "transfer/engine/metastock_directory.h"
#include "transfer/engine/package_dialog_rules.h"
#include "transfer/engine/telechart_files.h"
#include "transfer/engine/transfer_settings.h"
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
    // Volumes tell the days apart and prices tell the tickers apart. Ticker 0 closes at 10.375 on
    // every day and trades 4000 shares on its fourth, while ticker 1 closes at 11.375 and trades
    // 4100.
    int n = 0;
    for (const char* day : days) {
        ++n;
        rows += fmt::format("{},{},{}.25,{}.5,{}.125,{}.375,{}\n", ticker, day, 10 + tickerNumber, 11 + tickerNumber,
                            9 + tickerNumber, 10 + tickerNumber, 1000 * n + 100 * tickerNumber);
    }
    return rows;
}

// Goes down into subdirectories but keeps regular files only, so an empty folder leaves no trace
// in the result. The iterator throws if the directory does not exist, so callers read only what an
// export or a setup step has made.
Files ReadDirectory(const platform::Path& directory) {
    Files files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), directory).string()] = test::ReadFile(entry.path());
        }
    }
    return files;
}

// Adds to or overwrites what is there and removes nothing. A caller that needs exactly these files
// has to clear the directory first, as the damage test at the end does.
void WriteDirectory(const platform::Path& directory, const Files& files) {
    for (const auto& [name, contents] : files) test::WriteFile(directory / name, contents);
}

// The first date the master list gives a ticker of the current home.
std::optional<marketdb::BusinessDay> FirstDate(const std::string& ticker) {
    // A ticker the list does not hold gives nullopt, which equals no day. Comparing the result
    // with kFirstPriceDay therefore also fails when the ticker was never made.
    marketdb::MasterList master(marketdb::OpenMode::Read);
    const auto desc = master.FindTicker(ticker);
    if (!desc) return std::nullopt;
    return desc->firstDate;
}

// The earliest date in PriceRows, and so the first date expected of a ticker made from an export
// of those rows.
constexpr marketdb::BusinessDay kFirstPriceDay = marketdb::ctbday(marketdb::dmy_to_j(1, 3, 1999));

// The texts of the boxes shown while it lives, as if someone were at the screen.
class ShownBoxes {
public:
    // The hook answers Ok to every box, so a run that shows one goes on without a person. It is
    // one setting for the whole process and is taken out again by the destructor, so an object's
    // scope decides which runs are recorded.
    ShownBoxes() {
        platform::SetMessageBoxHook([this](platform::BoxStyle, std::string_view, std::string_view text) {
            texts.emplace_back(text);
            return platform::Answer::Ok;
        });
    }
    // The hook holds this object's address, so a copy would record nothing, and its destructor
    // would take the hook away from the original.
    ShownBoxes(const ShownBoxes&) = delete;
    ShownBoxes& operator=(const ShownBoxes&) = delete;
    ~ShownBoxes() { platform::SetMessageBoxHook({}); }

    std::vector<std::string> texts;
};

// A home of 2026 whose history reaches 1999.
class PackageHome {
public:
    // Both members are built before this body runs, so the clock is already fixed when the
    // settings are stored. BeginDate=30 counts back from 2026 to 1996, which keeps the 1999 rows
    // of PriceRows in reach.
    PackageHome() { home_.Settings("[NewFile]|BeginDate=30|StorageType=4|[MetaStock]|VolumeFactor=100"); }

    test::TransferHome& operator*() { return home_; }
    test::TransferHome* operator->() { return &home_; }

    // Stores the SDOHLCV.PVI specification as well as the rows. Later steps of a test import
    // further files by naming that specification, so they depend on an earlier call here. A failed
    // ASSERT leaves only this function, not the test that called it.
    void ImportText(std::string_view rows) {
        home_.Spec("SDOHLCV.PVI", "SDOHLCV|2|0");
        home_.Source("in.csv", rows);
        ASSERT_TRUE(home_.Import(fmt::format("0|1|{}|SDOHLCV.PVI|||00000", home_.Outside("in.csv").string())));
    }

private:
    test::TransferHome home_;
    // Lies after the last day of PriceRows, 2026-06-30, and after the July 2026 days that some
    // tests add, so none of these days counts as later than today.
    tickvane::test::ScopedEnvironment now_{"TICKVANE_NOW", "2026-12-31T20:00"};
};

// The MetaStock directory that an export of these rows from a home of their own writes.
Files ExportedToMetaStock(std::string_view rows) {
    PackageHome home;
    // The leading 1 of the specification lets the export make its own directory, QOR1, under the
    // parent it names. QOR1 itself is read here, so the keys are plain names such as F1.DAT.
    home.ImportText(rows);
    home->Spec("MS.MSE", fmt::format("1|{}", home->Outside("ms").string()));
    // An ASSERT cannot stand in a function that returns a value, so a failed export is reported
    // here and the function goes on to read the directory.
    EXPECT_TRUE(home->Export("0||0|||0|3|0||MS.MSE")) << home->Log();
    return ReadDirectory(home->Outside("ms/QOR1"));
}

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
        // The parent is read, not QOR1, so the keys carry the directory's name. The bars are
        // copied out too, since this home ends with the block and the comparison happens in
        // another one.
        exported = ReadDirectory(parent);
        aaa = home->Bars("AAA");
        bbb = home->Bars("BBB");
    }
    ASSERT_EQ(aaa.size(), 8U);
    ASSERT_TRUE(exported.contains("QOR1/MASTER"));
    ASSERT_TRUE(exported.contains("QOR1/EMASTER"));
    ASSERT_TRUE(exported.contains("QOR1/F1.DAT"));
    ASSERT_TRUE(exported.contains("QOR1/F2.DAT"));
    // MASTER opens with a header record, and one record per security follows: two securities make
    // three records. The first byte of the file is the number of securities.
    EXPECT_EQ(exported["QOR1/MASTER"].size(), 3 * kMasterRecordSize);
    EXPECT_EQ(exported["QOR1/MASTER"][0], 2);
    // A header of 28 bytes, then eight days of seven fields.
    EXPECT_EQ(exported["QOR1/F1.DAT"].size(), 28U * 9);

    PackageHome fresh;
    const platform::Path directory = fresh->Outside("ms");
    WriteDirectory(directory, exported);
    fresh->Spec("MS.MSI", fmt::format("0||0|||{}", (directory / "QOR1").string()));
    // AAA and BBB do not exist in this home, so the import has to make them. Equal bars then show
    // that prices, volumes and dates all survive the trip through the files.
    ASSERT_TRUE(fresh->Import("3|1||MS.MSI|||00000")) << fresh->Log();
    EXPECT_EQ(fresh->Bars("AAA"), aaa);
    EXPECT_EQ(fresh->Bars("BBB"), bbb);
    // BeginDate reaches 1996, but the package's files start in 1999.
    EXPECT_EQ(FirstDate("AAA"), kFirstPriceDay);
    // An import may only read the package: the same files with the same bytes must be left
    // afterwards.
    EXPECT_EQ(ReadDirectory(directory), exported);
}

TEST(MetaStockPackage, AnUpdateOnlyImportTakesTheDaysAfterEachTickersLast) {
    const Files exported = ExportedToMetaStock(PriceRows("AAA", 0));
    PackageHome fresh;
    // Closes of 99 mark the days the ticker already had. They differ from the package's 10.375, so
    // an overwritten day would show.
    fresh.ImportText("AAA,1999-03-01,99,99,99,99,100\nAAA,1999-03-05,99,99,99,99,100\n");
    WriteDirectory(fresh->Outside("ms"), exported);
    fresh->Spec("MS.MSI", fmt::format("0||1|||{}", fresh->Outside("ms").string()));
    ASSERT_TRUE(fresh->Import("3|0||MS.MSI|||00000")) << fresh->Log();
    const auto bars = fresh->Bars("AAA");
    // Two days were there, and the package adds the five after 1999-03-05: three in 2005 and two
    // in 2026.
    ASSERT_EQ(bars.size(), 7U);  // 1999-03-02 lies before the last day the ticker had
    EXPECT_EQ(bars[0].close, 99.0F);
    EXPECT_EQ(bars[1].close, 99.0F);
    EXPECT_EQ(bars[1].day, marketdb::dmy_to_j(5, 3, 1999));
    EXPECT_EQ(bars[2].day, marketdb::dmy_to_j(3, 1, 2005));
    EXPECT_EQ(bars[2].close, 10.375F);
    EXPECT_EQ(bars[2].volume, 40U);  // 4000 shares, in hundreds
}

// Days a package holds before a ticker's start stay out: BeginDate years back for a new ticker, its own first date for
// a known one.
TEST(MetaStockPackage, AnImportStartsEachTickerAtItsOwnFirstDate) {
    // Forty years back from 2026 is 1986, so the 1990 rows get into the database and from there
    // into the package. With the usual 30 years they would be dropped before the export.
    constexpr std::string_view kReachesBack = "[NewFile]|BeginDate=40|StorageType=4|[MetaStock]|VolumeFactor=100";
    Files exported;
    {
        PackageHome home;
        home->Settings(kReachesBack);
        home.ImportText(
            "AAA,1990-03-01,1,2,1,2,100\nAAA,1999-03-01,1,2,1,2,100\n"
            "BBB,1990-03-01,1,2,1,2,100\nBBB,1999-03-01,1,2,1,2,100\n");
        home->Spec("MS.MSE", fmt::format("1|{}", home->Outside("ms").string()));
        ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE")) << home->Log();
        exported = ReadDirectory(home->Outside("ms/QOR1"));
    }
    PackageHome fresh;
    fresh->Settings(kReachesBack);
    // BBB is made while BeginDate still reaches 1986, and keeps that start when the setting is
    // shortened on the next line. AAA is made later, by the package import, and so starts in 1996.
    fresh.ImportText("BBB,2005-01-03,1,2,1,2,100\n");
    fresh->Settings("[NewFile]|BeginDate=30|StorageType=4|[MetaStock]|VolumeFactor=100");
    WriteDirectory(fresh->Outside("ms"), exported);
    // The update range has to run first. It makes AAA, and the all-dates run after it meets AAA as
    // a known ticker, so both ways of finding the start are tried: 1990 must stay out each time,
    // leaving the one day of 1999.
    for (const char* range : {"1", "0"}) {
        SCOPED_TRACE(range);
        fresh->Spec("MS.MSI", fmt::format("0||{}|||{}", range, fresh->Outside("ms").string()));
        ASSERT_TRUE(fresh->Import("3|1||MS.MSI|||00000")) << fresh->Log();
        ASSERT_EQ(fresh->Bars("AAA").size(), 1U);
        EXPECT_EQ(FirstDate("AAA"), kFirstPriceDay);
    }
    // The all-dates run adds 1990 and 1999 to the one day of 2005, since BBB's own start lies
    // before both. The count is taken after the loop because the update run takes only days after
    // 2005-01-03.
    EXPECT_EQ(fresh->Bars("BBB").size(), 3U);
}

// Missing master files are the specification's fault only when the export does not make them.
TEST(MetaStockPackage, MissingMasterFilesAreReportedOnlyWithoutTheCreateAction) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0));
    const ShownBoxes boxes;
    // The directory "gone" is never made, so both runs fail. Only the second, whose specification
    // starts with 0 and so does not create files, may give the master files as the reason.
    for (const auto& [notFound, reported] : {std::pair{"1", false}, std::pair{"0", true}}) {
        SCOPED_TRACE(notFound);
        home->Spec("MS.MSE",
                   fmt::format("{}|{}|{}", notFound, home->Outside("ms").string(), home->Outside("gone").string()));
        // The log grows over the whole life of the home, so the text from before the run is cut
        // off to see what this run added.
        const std::string logBefore = home->Log();
        EXPECT_FALSE(home->Export("0||0|||0|3|0||MS.MSE"));
        EXPECT_EQ(home->Log().substr(logBefore.size()).find("Master files cannot be found") != std::string::npos,
                  reported);
    }
    // The boxes of both runs are collected in one object. A single element therefore also proves
    // that the run with the create action showed none.
    EXPECT_THAT(boxes.texts, testing::ElementsAre(HasSubstr("MS.MSE.  MetaStock Master files cannot be found.")));
}

TEST(MetaStockPackage, ADateRangeWhoseDatesCannotBeReadImportsNothingAndFails) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0));
    home->Spec("MS.MSE", fmt::format("1|{}", home->Outside("ms").string()));
    ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE"));
    // The first date is sound and only "soon" cannot be read, so one bad end is enough to refuse
    // the whole range.
    home->Spec("MS.MSI", fmt::format("0||2|01/03/05|soon|{}", home->Outside("ms/QOR1").string()));
    EXPECT_FALSE(home->Import("3|0||MS.MSI|||00000"));
    EXPECT_THAT(home->Log(), HasSubstr("MS.MSI: the dates of the range cannot be read"));
}

// A specification written by hand may reach past today; the days after it stay out.
TEST(MetaStockPackage, ADateRangeEndsToday) {
    const Files exported = ExportedToMetaStock(PriceRows("AAA", 0));
    PackageHome fresh;
    // Has to be declared after the PackageHome, which sets the same variable when it is built. The
    // package was exported with the clock in December, so it does hold 2026-06-30.
    const tickvane::test::ScopedEnvironment now("TICKVANE_NOW", "2026-06-29T20:00");
    WriteDirectory(fresh->Outside("ms"), exported);
    fresh->Spec("MS.MSI", fmt::format("0||2|01/01/05|12/31/26|{}", fresh->Outside("ms").string()));
    ASSERT_TRUE(fresh->Import("3|1||MS.MSI|||00000")) << fresh->Log();
    const auto bars = fresh->Bars("AAA");
    // The range asks for 2005 up to the end of 2026. Three days of 2005 and 2026-06-29 come in,
    // while 2026-06-30 is in the package but lies one day after today.
    ASSERT_EQ(bars.size(), 4U);
    EXPECT_EQ(bars.back().day, marketdb::dmy_to_j(29, 6, 2026));
}

TEST(TeleChartPackage, ExportThenImportIntoAFreshHomeGivesTheSameBars) {
    Files exported;
    std::vector<marketdb::tagPriceData> aaa;
    {
        PackageHome home;
        home.ImportText(PriceRows("AAA", 0) + PriceRows("BBB", 1));
        const platform::Path directory = home->Outside("tc");
        std::filesystem::create_directories(directory);
        home->Spec("TC.TCE", fmt::format("1|{}", directory.string()));
        ASSERT_TRUE(home->Export("0||0|||0|5|0||TC.TCE")) << home->Log();
        exported = ReadDirectory(directory);
        aaa = home->Bars("AAA");
    }
    ASSERT_TRUE(exported.contains("a/AAA.ndx"));
    ASSERT_TRUE(exported.contains("b/BBB.ndx"));
    // A header of 48 bytes, then eight days of 24 bytes each, 240 in all.
    EXPECT_EQ(exported["a/AAA.ndx"].size(), 48U + 8 * 24);
    // The basename file holds the number of symbols, then the symbols, each line ended by CR and
    // LF.
    EXPECT_EQ(exported["basename"], "2\r\nAAA\r\nBBB\r\n");

    PackageHome fresh;
    const platform::Path directory = fresh->Outside("TC");
    WriteDirectory(directory, exported);
    // This specification picks AAA alone, so BBB stays empty even though its file lies in the
    // directory. The run below names the specification in lower case, which must find it all the
    // same.
    fresh->Spec("TC.TCI", fmt::format("2|AAA|0|||{}", directory.string()));
    ASSERT_TRUE(fresh->Import("5|1||tc.tci|||00000")) << fresh->Log();
    EXPECT_EQ(fresh->Bars("AAA"), aaa);
    EXPECT_TRUE(fresh->Bars("BBB").empty());
    EXPECT_EQ(FirstDate("AAA"), kFirstPriceDay);
    EXPECT_EQ(ReadDirectory(directory), exported);
}

TEST(SuperChartsPackage, ExportThenImportIntoAFreshHomeGivesTheSameBars) {
    Files exported;
    std::vector<marketdb::tagPriceData> aaa;
    std::vector<marketdb::tagPriceData> fut;
    {
        PackageHome home;
        home.ImportText(PriceRows("AAA", 0));
        std::filesystem::create_directories(home->Outside("sc"));
        ASSERT_TRUE(
            WriteExportSpec(SpecPath("SC.PVE"), DefaultExportSpec(Destination::SuperCharts, ClassFilter::Stocks)));
        // The target is a pattern, and the star stands for the ticker: AAA goes to AAA.csv.
        ASSERT_TRUE(home->Export(fmt::format("0||0|||0|4|1|{}|SC.PVE", (home->Outside("sc") / "*.csv").string())))
            << home->Log();
        exported = ReadDirectory(home->Outside("sc"));
        aaa = home->Bars("AAA");
    }
    ASSERT_TRUE(exported.contains("AAA.csv"));
    EXPECT_THAT(exported["AAA.csv"], HasSubstr("\"TICKER\",\"DATE\""));
    EXPECT_THAT(exported["AAA.csv"], HasSubstr("\"AAA\",\"06/30/26\","));

    PackageHome fresh;
    const platform::Path directory = fresh->Outside("sc");
    WriteDirectory(directory, exported);
    // A futures contract, which a home of stocks does not take.
    test::WriteFile(directory / "FUT.CSV",
                    "\"TICKER\",\"DATE\",\"HIGH\",\"LOW\",\"CLOSE\",\"VOLUME\",\"OPEN "
                    "INTEREST\"\nFUT,06/30/26,2,1,1.5,10,20\n");
    // Stored once and used for both imports below, so the only thing that changes between the
    // failing and the passing run is omega.ini.
    fresh->Spec("SC.SCI", fmt::format("0||0|||{}", directory.string()));
    {
        // The inner block ends the recording before the second import, and ElementsAre makes sure
        // that the failing run shows exactly one box.
        const ShownBoxes boxes;
        EXPECT_FALSE(fresh->Import("4|1||SC.SCI|||00000"));
        EXPECT_THAT(boxes.texts, testing::ElementsAre(HasSubstr("SuperCharts application must be installed")));
    }
    EXPECT_THAT(fresh->Log(), HasSubstr("SuperCharts application must be installed"));

    // The import looks here for the installed application. Once Prog names a directory, the same
    // run that was refused above goes through.
    test::WriteFile(fresh->Home() / "omega.ini", test::Lines("[Main]|Prog=" + fresh->Outside("").string()));
    ASSERT_TRUE(fresh->Import("4|1||SC.SCI|||00000")) << fresh->Log();
    EXPECT_EQ(fresh->Bars("AAA"), aaa);
    EXPECT_TRUE(fresh->Bars("FUT").empty());
    EXPECT_EQ(FirstDate("AAA"), kFirstPriceDay);
    // Only the number of files is compared: the exported ones plus the FUT.CSV written by this
    // test.
    EXPECT_EQ(ReadDirectory(directory).size(), exported.size() + 1);
}

// A ticker the class filter skips gets nothing, not even a check of its symbol or a letter folder.
TEST(TeleChartPackage, TheCreatePassWritesOnlyTickersOfTheFilteredClass) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0) + PriceRows("3M", 1));
    // The class of new tickers is changed between the two imports, so AAA and 3M keep the earlier
    // class and NDX alone becomes an index. The 2 in the export's run string then filters for that
    // class, where the other exports have 0.
    home->Settings("[NewFile]|BeginDate=30|StorageType=4|Class=IndexClass");
    home.ImportText(PriceRows("NDX", 2));
    const platform::Path directory = home->Outside("tc");
    std::filesystem::create_directories(directory);
    home->Spec("TC.TCE", fmt::format("1|{}", directory.string()));
    ASSERT_TRUE(home->Export("0||0|||2|5|0||TC.TCE")) << home->Log();
    std::set<std::string> made;
    // Walks the tree itself because ReadDirectory leaves folders out, and an empty folder "a" for
    // the skipped AAA would go unseen. The set is sorted, which fixes the order expected below.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        made.insert(std::filesystem::relative(entry.path(), directory).string());
    }
    EXPECT_THAT(made, testing::ElementsAre("basename", "n", "n/NDX.ndx"));
}

// IBM goes out as XIBM; the ticker XIBM, which no file stands for, must not write over IBM's file.
TEST(TeleChartPackage, ACreatedFileNeverReplacesOneThatExists) {
    PackageHome home;
    home.ImportText(PriceRows("IBM", 0) + PriceRows("XIBM", 1));
    // The translation is added after the import, so the database holds both IBM and XIBM. On
    // export both names lead to x/XIBM.ndx, and the second one has to be refused.
    home->Settings("[NewFile]|BeginDate=30|StorageType=4|[Symbols]|IBM=XIBM");
    const platform::Path directory = home->Outside("tc");
    std::filesystem::create_directories(directory);
    home->Spec("TC.TCE", fmt::format("1|{}", directory.string()));
    EXPECT_FALSE(home->Export("0||0|||0|5|0||TC.TCE"));
    EXPECT_THAT(home->Log(), HasSubstr("XIBM: the TeleChart 2000 file"));
    const auto file = ReadTeleChartFile(directory / "x/XIBM.ndx");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->records.size(), 8U);
    // The price tells whose data the file holds: IBM has ticker number 0 and closes at 10.375,
    // while XIBM's days would close at 11.375.
    EXPECT_EQ(file->records[0].close, 10.375F);
}

TEST(SuperChartsPackage, ADirectoryWithoutSecurityFilesIsLogged) {
    PackageHome home;
    test::WriteFile(home->Outside("sc") / "AAA.TXT", "\"TICKER\",\"DATE\",\"CLOSE\"\nAAA,06/30/26,1\n");
    test::WriteFile(home->Home() / "omega.ini", test::Lines("[Main]|Prog=" + home->Outside("").string()));
    home->Spec("SC.SCI", fmt::format("0||0|||{}", home->Outside("sc").string()));
    // A directory with nothing to read is not a failure: the run succeeds, and only the log tells
    // that the .TXT file was passed over.
    EXPECT_TRUE(home->Import("4|1||SC.SCI|||00000"));
    EXPECT_THAT(home->Log(),
                HasSubstr(home->Outside("sc").string() + ": the SuperCharts directory holds no .csv file"));
    EXPECT_TRUE(home->Bars("AAA").empty());
}

// A list opened only for reading would leave its tickers as they were. The list names data files, whose symbols
// the translation table turns into tickers.
TEST(TeleChartPackage, AUserListImportTakesTheFilesItNamesAndMarksThemActive) {
    Files exported;
    {
        PackageHome home;
        home.ImportText(PriceRows("AAA", 0) + PriceRows("BBB", 1));
        std::filesystem::create_directories(home->Outside("tc"));
        home->Spec("TC.TCE", fmt::format("1|{}", home->Outside("tc").string()));
        ASSERT_TRUE(home->Export("0||0|||0|5|0||TC.TCE"));
        exported = ReadDirectory(home->Outside("tc"));
    }
    ASSERT_TRUE(exported.contains("b/BBB.ndx"));
    // Moves BBB's file to the name that the translation gives it, x/XBB.ndx. AAA's file stays in
    // the package although the list does not name it, and must not be imported.
    exported["x/XBB.ndx"] = exported["b/BBB.ndx"];
    exported.erase("b/BBB.ndx");
    PackageHome fresh;
    fresh->Settings("[NewFile]|BeginDate=30|StorageType=4|[Symbols]|BBB=XBB");
    {
        marketdb::UserList list("WATCH", marketdb::OpenMode::Create);
        ASSERT_FALSE(list.isBad());
        ASSERT_TRUE(list.SetParentChild("WATCH", "XBB", false, 1));
    }
    WriteDirectory(fresh->Outside("tc"), exported);
    fresh->Spec("TC.TCI", fmt::format("1|WATCH|0|||{}", fresh->Outside("tc").string()));
    ASSERT_TRUE(fresh->Import("5|1||TC.TCI|||00000")) << fresh->Log();
    EXPECT_TRUE(fresh->Bars("AAA").empty());
    // The bars arrive under the ticker BBB, but the entry marked active is still XBB: the list is
    // never renamed to tickers.
    EXPECT_EQ(fresh->Bars("BBB").size(), 8U);
    marketdb::UserList list("WATCH", marketdb::OpenMode::Read);
    marketdb::NODEKEEPER node;
    ASSERT_TRUE(list.FindSymbol("XBB", node));
    EXPECT_TRUE(node.active);
}

// A symbol that two directories hold is taken from the first. Of the list's tickers, only those the import makes
// are marked active.
TEST(SuperChartsPackage, AUserListImportTakesEachSymbolOnceAndMarksOnlyNewTickersActive) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0));
    // Each of the four files holds the same single day, 2026-07-01, and differs only in its close,
    // so the close tells which file was taken. The day follows the last one AAA already has.
    const auto securityFile = [](std::string_view symbol, std::string_view close) {
        return fmt::format("\"TICKER\",\"DATE\",\"HIGH\",\"LOW\",\"CLOSE\",\"VOLUME\"\n{},07/01/26,20,1,{},10\n",
                           symbol, close);
    };
    test::WriteFile(home->Outside("sc1") / "AAA.csv", securityFile("AAA", "2"));
    test::WriteFile(home->Outside("sc1") / "NEW.csv", securityFile("NEW", "3"));
    test::WriteFile(home->Outside("sc2") / "AAA.csv", securityFile("AAA", "4"));
    test::WriteFile(home->Outside("sc2") / "NEW.csv", securityFile("NEW", "5"));
    test::WriteFile(home->Home() / "omega.ini", test::Lines("[Main]|Prog=" + home->Outside("").string()));
    {
        marketdb::UserList list("WATCH", marketdb::OpenMode::Create);
        ASSERT_TRUE(list.SetParentChild("WATCH", "AAA", false, 1));
        ASSERT_TRUE(list.SetParentChild("WATCH", "NEW", false, 2));
    }
    home->Spec("SC.SCI",
               fmt::format("1|WATCH|0|||{}|{}", home->Outside("sc1").string(), home->Outside("sc2").string()));
    ASSERT_TRUE(home->Import("4|1||SC.SCI|||00000")) << home->Log();

    const auto lastClose = [&](std::string_view ticker) {
        const auto bars = home->Bars(ticker);
        // Zero stands for a ticker without bars. No file gives that close, so a missing ticker
        // fails the comparison and back() is never called on an empty vector.
        return bars.empty() ? 0.0F : bars.back().close;
    };
    EXPECT_EQ(lastClose("AAA"), 2.0F);
    EXPECT_EQ(lastClose("NEW"), 3.0F);
    marketdb::UserList list("WATCH", marketdb::OpenMode::Read);
    const auto active = [&](std::string_view symbol) {
        marketdb::NODEKEEPER node;
        return list.FindSymbol(symbol, node) && node.active;
    };
    // AAA was in the database before the run, so its entry stays inactive although it received a
    // day. NEW was made by the import and is switched on.
    EXPECT_FALSE(active("AAA"));
    EXPECT_TRUE(active("NEW"));
}

// The records after the header, one string each.
std::vector<std::string> Records(const std::string& file, std::size_t header, std::size_t size) {
    std::vector<std::string> records;
    // Bytes at the end that do not fill a whole record are left out. A MetaStock file of 308
    // bytes, with header and records of 28, gives ten records.
    for (std::size_t at = header; at + size <= file.size(); at += size) records.push_back(file.substr(at, size));
    return records;
}

TEST(PackageUpdates, UpdateAndDateRangeExportsLeaveTheOtherRecordsAsTheyWere) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0));
    const platform::Path parent = home->Outside("ms");
    const platform::Path telechart = home->Outside("tc");
    std::filesystem::create_directories(telechart);
    home->Spec("MS.MSE", fmt::format("1|{}", parent.string()));
    home->Spec("TC.TCE", fmt::format("1|{}", telechart.string()));
    ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE"));
    ASSERT_TRUE(home->Export("0||0|||0|5|0||TC.TCE"));
    const platform::Path metastock = parent / "QOR1";
    // Specifications made with 1 create a new directory. From here on the export must work on the
    // one that exists, so it is stored again with 0 and QOR1 as a listed directory.
    home->Spec("MS.MSE", fmt::format("0|{}|{}", parent.string(), metastock.string()));
    // A value too small for the other encoding, which the file must keep as it stands.
    std::string dataFile = test::ReadFile(metastock / "F1.DAT");
    // Offset 28 skips the header and 24 more reaches the last four-byte field of the first day.
    // Decoding and encoding the record again could change these bytes, so they show whether old
    // records are copied as raw bytes.
    dataFile.replace(28 + 24, 4, std::string("\x12\x34\x56\x01", 4));
    test::WriteFile(metastock / "F1.DAT", dataFile);
    const std::string msBefore = test::ReadFile(metastock / "F1.DAT");
    std::string ndx = test::ReadFile(telechart / "a/AAA.ndx");
    // The same four bytes go into the last field of the first day here: 48 for the header, then 20
    // into a record of 24.
    ndx.replace(48 + 20, 4, std::string("\x12\x34\x56\x01", 4));
    test::WriteFile(telechart / "a/AAA.ndx", ndx);
    const std::string tcBefore = test::ReadFile(telechart / "a/AAA.ndx");

    // Two new days, and a changed close in the middle of 2005.
    home->Source("more.csv",
                 "AAA,2005-01-04,10.25,11.5,9.125,10.75,2000\nAAA,2026-07-01,10,11,9,10.5,100\n"
                 "AAA,2026-07-02,10,11,9,10.5,100\n");
    ASSERT_TRUE(home->Import(fmt::format("0|1|{}|SDOHLCV.PVI|||00000", home->Outside("more.csv").string())));

    ASSERT_TRUE(home->Export("0||1|||0|3|0||MS.MSE")) << home->Log();
    ASSERT_TRUE(home->Export("0||1|||0|5|0||TC.TCE")) << home->Log();
    auto ms = Records(test::ReadFile(metastock / "F1.DAT"), 28, 28);
    auto tc = Records(test::ReadFile(telechart / "a/AAA.ndx"), 48, 24);
    ASSERT_EQ(ms.size(), 10U);
    ASSERT_EQ(tc.size(), 10U);
    // Eight old days and two new ones. The changed close of 2005-01-04 must not show yet, since an
    // update only looks at days after the last one in the file.
    EXPECT_EQ(std::vector(ms.begin(), ms.begin() + 8), Records(msBefore, 28, 28));
    EXPECT_EQ(std::vector(tc.begin(), tc.begin() + 8), Records(tcBefore, 48, 24));
    const std::string msUpdated = test::ReadFile(metastock / "F1.DAT");
    const std::string tcUpdated = test::ReadFile(telechart / "a/AAA.ndx");

    // Running it again on the same day writes nothing new.
    ASSERT_TRUE(home->Export("0||1|||0|3|0||MS.MSE"));
    EXPECT_EQ(test::ReadFile(metastock / "F1.DAT"), msUpdated);

    // The range covers three days, 2005-01-03 to 2005-01-07. Two of them are the same in the
    // database, so rewriting them gives the same bytes.
    ASSERT_TRUE(home->Export("0||2|01/03/05|01/07/05|0|3|0||MS.MSE")) << home->Log();
    ASSERT_TRUE(home->Export("0||2|01/03/05|01/07/05|0|5|0||TC.TCE")) << home->Log();
    ms = Records(test::ReadFile(metastock / "F1.DAT"), 28, 28);
    tc = Records(test::ReadFile(telechart / "a/AAA.ndx"), 48, 24);
    const auto msOld = Records(msUpdated, 28, 28);
    const auto tcOld = Records(tcUpdated, 48, 24);
    ASSERT_EQ(ms.size(), 10U);
    ASSERT_EQ(tc.size(), 10U);
    for (std::size_t i = 0; i < 10; ++i) {
        // Index 4 is 2005-01-04, the fifth day, whose close went from 10.375 to 10.75. Each other
        // record must match byte for byte, including the altered first day and the two days of
        // July 2026.
        EXPECT_EQ(ms[i] == msOld[i], i != 4) << i;
        EXPECT_EQ(tc[i] == tcOld[i], i != 4) << i;
    }
    // The index keeps the last day of the file, not of the range.
    const std::string master = test::ReadFile(metastock / "MASTER");
    const Security security = DecodeMasterRecord(
        std::span(reinterpret_cast<const std::uint8_t*>(master.data()) + kMasterRecordSize, kMasterRecordSize));
    EXPECT_EQ(security.firstDate, 990301.0F);
    // Dates are numbers of the form (year - 1900) * 10000 + month * 100 + day: 2026-07-02 gives
    // 1260702, and 1999-03-01 gives 990301.
    EXPECT_EQ(security.lastDate, 1260702.0F);
}

// An all-dates export refills a security as a new one, with the name the database gives.
TEST(PackageUpdates, AnAllDatesExportTakesTheNameFromTheDatabase) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0));
    const platform::Path parent = home->Outside("ms");
    home->Spec("MS.MSE", fmt::format("1|{}", parent.string()));
    ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE"));
    const platform::Path metastock = parent / "QOR1";
    // Writes over just the bytes of the given name in an index file. MASTER keeps the name at
    // offset 7 of a record and EMASTER at 32, and the record's start skips the header record.
    const auto setName = [&](std::string_view file, std::size_t record, std::size_t offset, std::string_view name) {
        std::string contents = test::ReadFile(metastock / file);
        contents.replace(record + offset, name.size(), name);
        test::WriteFile(metastock / file, contents);
    };
    setName("MASTER", kMasterRecordSize, 7, "OLD NAME");
    setName("EMASTER", kEmasterRecordSize, 32, "OLD NAME");
    {
        auto ticker = marketdb::GetTicker("AAA", marketdb::OpenMode::ReadWrite);
        ASSERT_TRUE(ticker && !ticker->isBad());
        ticker->SetDescription("Triple A Corp");
    }
    home->Spec("MS.MSE", fmt::format("0|{}|{}", parent.string(), metastock.string()));
    ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE")) << home->Log();
    const std::string master = test::ReadFile(metastock / "MASTER");
    const std::string emaster = test::ReadFile(metastock / "EMASTER");
    // The name field is 16 bytes, and 13 letters leave three zero bytes. The explicit length keeps
    // those zeros in the expected string, and also shows that nothing of the old name is left
    // behind.
    EXPECT_EQ(master.substr(kMasterRecordSize + 7, kNameLength), std::string("Triple A Corp\0\0\0", 16));
    EXPECT_EQ(emaster.substr(kEmasterRecordSize + 32, kNameLength), std::string("Triple A Corp\0\0\0", 16));
}

// A data file that has lost its records takes up again from the last date of the index, not from the first day.
// The last date of the first security that EMASTER keeps, in single precision; MASTER keeps its own.
void SetExtendedLastDate(const platform::Path& directory, float date) {
    std::string emaster = test::ReadFile(directory / "EMASTER");
    const auto bits = std::bit_cast<std::uint32_t>(date);
    // Stores the lowest byte first, whatever the byte order of the machine. The record after the
    // header belongs to the first security, and its last date starts at offset 72.
    for (std::size_t i = 0; i < 4; ++i) emaster[kEmasterRecordSize + 72 + i] = static_cast<char>(bits >> (8 * i));
    test::WriteFile(directory / "EMASTER", emaster);
}

// Where MASTER and EMASTER differ, both the update and the security list go by EMASTER.
TEST(PackageUpdates, AnUpdateOfAnEmptyDataFileStartsAtTheExtendedIndexsLastDate) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0));
    const platform::Path parent = home->Outside("ms");
    home->Spec("MS.MSE", fmt::format("1|{}", parent.string()));
    ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE"));
    const platform::Path metastock = parent / "QOR1";
    // The header's count includes the header itself, so 1 means a file without any day.
    const auto header = EncodeDataHeader(1, kMaxDataFields);
    test::WriteFile(metastock / "F1.DAT", std::string(header.begin(), header.end()));
    // MASTER still gives 2026-06-30. With EMASTER one day earlier, the list and the update each
    // show which index they follow.
    SetExtendedLastDate(metastock, 1260629.0F);
    const auto listed = ListMetaStockSecurities(metastock.string());
    ASSERT_EQ(listed.size(), 1U);
    EXPECT_EQ(listed[0].dates, "03/01/99 - 06/29/26");
    home->Spec("MS.MSE", fmt::format("0|{}|{}", parent.string(), metastock.string()));

    ASSERT_TRUE(home->Export("0||1|||0|3|0||MS.MSE")) << home->Log();
    const auto records = Records(test::ReadFile(metastock / "F1.DAT"), 28, 28);
    std::vector<float> dates;
    for (const std::string& record : records) {
        dates.push_back(
            DecodeDataRecord(std::span(reinterpret_cast<const std::uint8_t*>(record.data()), 28U), kMaxDataFields)
                .date);
    }
    // The last date of the index is itself written again, because the file no longer holds it.
    // Going by MASTER would give one record, and starting from the first day would give eight.
    EXPECT_EQ(dates, (std::vector<float>{1260629.0F, 1260630.0F}));
}

// Each way a listed data file can be damaged as a whole: the update export names the file, fails, and writes
// neither it nor the index files.
TEST(PackageUpdates, AnUpdateLeavesADamagedDataFileAndItsIndexAsTheyWere) {
    struct Damage {
        const char* name;
        std::function<void(std::string&)> apply;
        const char* message;
    };
    // Each change is applied to a sound file of 252 bytes, a header and eight days of 28. Cutting
    // five bytes leaves 247, which is no whole number of records, and a count of 40 in the header
    // exceeds the nine that are there.
    const std::vector<Damage> damages = {
        {"zeroed header", [](std::string& f) { f.replace(0, 16, std::string(16, '\0')); }, "its header is damaged"},
        {"empty", [](std::string& f) { f.clear(); }, "it is empty"},
        {"cut within a record", [](std::string& f) { f.resize(f.size() - 5); },
         "its length is not a whole number of records"},
        {"cut within its header", [](std::string& f) { f.resize(20); }, "it is cut within its header"},
        {"last record past the end", [](std::string& f) { f[2] = 40; }, "its header counts more records than it holds"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        PackageHome home;
        home.ImportText(PriceRows("AAA", 0));
        const platform::Path parent = home->Outside("ms");
        home->Spec("MS.MSE", fmt::format("1|{}", parent.string()));
        ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE"));
        const platform::Path metastock = parent / "QOR1";
        std::string data = test::ReadFile(metastock / "F1.DAT");
        damage.apply(data);
        test::WriteFile(metastock / "F1.DAT", data);
        // Taken after the damage, so the comparison below covers the damaged file as it stands
        // together with MASTER and EMASTER.
        const Files before = ReadDirectory(metastock);
        // Gives the update a day to write. Without it the files could stay unchanged simply
        // because there was nothing to do.
        home->Source("more.csv", "AAA,2026-07-01,10,11,9,10.5,100\n");
        ASSERT_TRUE(home->Import(fmt::format("0|1|{}|SDOHLCV.PVI|||00000", home->Outside("more.csv").string())));
        home->Spec("MS.MSE", fmt::format("0|{}|{}", parent.string(), metastock.string()));

        EXPECT_FALSE(home->Export("0||1|||0|3|0||MS.MSE"));
        EXPECT_EQ(ReadDirectory(metastock), before);
        EXPECT_THAT(home->Log(), HasSubstr((metastock / "F1.DAT").string() + " is damaged: " + damage.message));
    }
}

// A 5- or 6-field data file that was restarted empty has a header of the full record length, and records of that
// length or of its own. It is sound: its days are read, and kept at the security's own length for a rewrite.
TEST(PackageDamage, AShortRecordFileWithAFullLengthHeaderIsSound) {
    const tickvane::test::TestHome home;
    const std::vector<DataRecord> days = {
        {.date = 1260629.0F, .open = 10, .high = 11, .low = 9, .close = 10.5F, .volume = 100},
        {.date = 1260630.0F, .open = 10.5F, .high = 12, .low = 10, .close = 11, .volume = 200}};
    constexpr std::size_t kFull = 28;
    for (const int fields : {5, 6}) {
        const std::size_t own = static_cast<std::size_t>(fields) * 4;
        for (const std::size_t recordLength : {kFull, own}) {
            SCOPED_TRACE(fmt::format("{} fields, records of {} bytes", fields, recordLength));
            // The header takes the full 28 bytes whatever the field count, and its count is one
            // more than the number of days.
            const auto header = EncodeDataHeader(static_cast<int>(days.size()) + 1, kMaxDataFields);
            std::string file(header.begin(), header.end());
            for (const DataRecord& day : days) {
                const auto encoded = EncodeDataRecord(day, fields);
                ASSERT_TRUE(encoded);
                std::string record(encoded->begin(), encoded->end());
                // Pads the record with zeros when the file uses the full length. When it uses the
                // security's own length, 20 or 24 bytes, the size is already right and nothing
                // changes.
                record.resize(recordLength, '\0');
                file += record;
            }
            const platform::Path path = home.Outside() / "F1.DAT";
            tickvane::test::WriteFile(path, file);

            const auto contents = ReadDataFile(path, fields);
            ASSERT_TRUE(contents);
            EXPECT_EQ(contents->flaw, "");
            EXPECT_EQ(contents->damaged, 0);
            ASSERT_EQ(contents->days.size(), days.size());
            for (std::size_t i = 0; i < days.size(); ++i) {
                // The expected day goes through the same encoding and decoding, so whatever a
                // record of five or six fields cannot hold is missing on both sides.
                EXPECT_EQ(contents->days[i].record, DecodeDataRecord(*EncodeDataRecord(days[i], fields), fields));
                EXPECT_EQ(contents->days[i].bytes.size(), own);
            }
            ASSERT_TRUE(WriteDataFile(path, fields, contents->days));
            // The rewrite brings the header to the security's own length too. For five fields that
            // is 20 bytes three times, 60 in all, whichever layout was read.
            EXPECT_EQ(tickvane::test::ReadFile(path).size(), own * (days.size() + 1));
        }
    }
}

// Days after the last interday date (an intraday bar) stay out of a rewrite.
TEST(PackageUpdates, AnAllDatesExportEndsOnTheLastInterdayDate) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0));
    {
        auto ticker = marketdb::GetTicker("AAA", marketdb::OpenMode::ReadWrite);
        ASSERT_TRUE(ticker && !ticker->isBad());
        // The database still holds a bar for 2026-06-30, one day after this date, so the export
        // has to leave out exactly that one and write seven days.
        ASSERT_TRUE(ticker->SetLastInterdayDate(marketdb::ctbday(marketdb::dmy_to_j(29, 6, 2026))));
    }
    const platform::Path parent = home->Outside("ms");
    home->Spec("MS.MSE", fmt::format("1|{}", parent.string()));
    ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE")) << home->Log();
    const auto records = Records(test::ReadFile(parent / "QOR1/F1.DAT"), 28, 28);
    ASSERT_EQ(records.size(), 7U);
    EXPECT_EQ(
        DecodeDataRecord(std::span(reinterpret_cast<const std::uint8_t*>(records.back().data()), 28U), kMaxDataFields)
            .date,
        1260629.0F);
}

// A field count that no data file can have is damage to MASTER: that security is refused and its data file kept,
// while the others are exported.
TEST(PackageUpdates, AnAllDatesExportRefusesASecurityWhoseFieldCountCannotBeRead) {
    // Field counts of 5, 6 and 7 are in use, so 4 and 8 stand just outside the range, and 0 is the
    // count of a zeroed byte.
    for (const std::uint8_t fields : {std::uint8_t{0}, std::uint8_t{4}, std::uint8_t{8}}) {
        SCOPED_TRACE(static_cast<int>(fields));
        PackageHome home;
        home.ImportText(PriceRows("AAA", 0) + PriceRows("BBB", 1));
        const platform::Path parent = home->Outside("ms");
        home->Spec("MS.MSE", fmt::format("1|{}", parent.string()));
        ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE"));
        const platform::Path metastock = parent / "QOR1";
        std::string master = test::ReadFile(metastock / "MASTER");
        // Skips the header record; byte 4 of a security's record is its number of fields.
        master[kMasterRecordSize + 4] = static_cast<char>(fields);
        test::WriteFile(metastock / "MASTER", master);
        const std::string aaa = test::ReadFile(metastock / "F1.DAT");
        // Emptying BBB's file makes its refill visible: the eight records counted at the end can
        // only come from this export.
        test::WriteFile(metastock / "F2.DAT", "");
        home->Spec("MS.MSE", fmt::format("0|{}|{}", parent.string(), metastock.string()));

        EXPECT_FALSE(home->Export("0||0|||0|3|0||MS.MSE"));
        EXPECT_EQ(test::ReadFile(metastock / "F1.DAT"), aaa);
        // Compares the header and AAA's record only, since the export may write BBB's record anew.
        EXPECT_EQ(test::ReadFile(metastock / "MASTER").substr(0, 2 * kMasterRecordSize),
                  master.substr(0, 2 * kMasterRecordSize));
        EXPECT_THAT(home->Log(), HasSubstr((metastock / "MASTER").string() + " is damaged: the security AAA gives " +
                                           std::to_string(fields) + " fields"));
        EXPECT_EQ(Records(test::ReadFile(metastock / "F2.DAT"), 28, 28).size(), 8U);
    }
}

TEST(PackageUpdates, NewSecuritiesSpillIntoAnotherDirectoryAndNeverOverwrite) {
    PackageHome home;
    std::string rows;
    // Three hundred tickers are more than one directory can list, because the count of securities
    // has to fit in a single byte.
    for (int t = 0; t < 300; ++t) rows += fmt::format("T{:03},2026-06-30,10,11,9,10.5,{}\n", t, 100 + t);
    home.ImportText(rows);
    const platform::Path parent = home->Outside("ms");
    const platform::Path listed = home->Outside("listed");
    std::filesystem::create_directories(listed);
    home->Spec("MS.MSE", fmt::format("1|{}|{}", parent.string(), listed.string()));

    // Two securities in the listed directory first; then all the others.
    ASSERT_TRUE(home->Export("2|T000;T001|0|||0|3|0||MS.MSE")) << home->Log();
    const Files before = ReadDirectory(listed);
    ASSERT_TRUE(home->Export("2|T002|0|||0|3|0||MS.MSE")) << home->Log();
    EXPECT_EQ(ReadDirectory(listed).at("F1.DAT"), before.at("F1.DAT"));
    EXPECT_EQ(ReadDirectory(listed).at("F2.DAT"), before.at("F2.DAT"));
    EXPECT_TRUE(ReadDirectory(listed).contains("F3.DAT"));
    // The 297 tickers not yet exported go to new directories under the parent, and the three in
    // the listed directory are met again as known securities.
    ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE")) << home->Log();

    std::set<std::string> symbols;
    std::map<std::string, int> counts;
    for (const platform::Path& directory : {listed, parent / "QOR1", parent / "QOR2"}) {
        const std::string master = test::ReadFile(directory / "MASTER");
        // Read as unsigned, because a count of 254 would turn negative where char is signed.
        const int count = static_cast<unsigned char>(master.at(0));
        counts[directory.filename().string()] = count;
        std::set<int> files;
        // Record 1 is the header, so the securities are records 2 to count + 1, each starting at
        // (index - 1) times the record size.
        for (int index = 2; index <= count + 1; ++index) {
            const Security security = DecodeMasterRecord(
                std::span(reinterpret_cast<const std::uint8_t*>(master.data()) + (index - 1) * kMasterRecordSize,
                          kMasterRecordSize));
            // The set of symbols spans all three directories, so a ticker exported twice fails
            // here. File numbers need to be unique only within their own directory and start
            // afresh for each.
            EXPECT_TRUE(symbols.insert(security.symbol).second) << security.symbol;
            EXPECT_TRUE(files.insert(security.fileNumber).second) << security.fileNumber;
            EXPECT_TRUE(std::filesystem::exists(directory / fmt::format("F{}.DAT", security.fileNumber)));
        }
    }
    EXPECT_EQ(symbols.size(), 300U);
    EXPECT_EQ(counts["listed"], 3);
    // One full directory of 254 and one with the remaining 43 make up the 297.
    EXPECT_EQ(counts["QOR1"], 254);
    EXPECT_EQ(counts["QOR2"], 43);
}

// Neither index file is replaced until both are written, and the log names the one that failed.
TEST(PackageDamage, AnIndexFileThatCannotBeWrittenIsNamedAndTheOtherIsKept) {
    PackageHome home;
    const platform::Path directory = home->Outside("ms");
    std::filesystem::create_directories(directory);
    auto opened = MetaStockDirectory::Open(directory, MetaStockDirectory::Access::Write, true);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(
        opened->AddSecurity({.fileNumber = 1, .name = "A", .symbol = "A", .firstDate = 1050103, .lastDate = 1050103}));
    std::filesystem::create_directories(directory / "MASTER");  // a rename cannot replace it
    // EMASTER itself could be written without trouble. It must still be missing afterwards, or the
    // two index files would disagree about the new security.
    EXPECT_FALSE(opened->Save());
    EXPECT_FALSE(std::filesystem::exists(directory / "EMASTER"));
    EXPECT_THAT(home->Log(), HasSubstr((directory / "MASTER").string() + " could not be written"));
}

// A directory of another case is the same directory: a new one takes the next number.
TEST(PackageUpdates, ANewDirectoryNeverStandsBesideOneOfAnotherCase) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0));
    const platform::Path parent = home->Outside("ms");
    std::filesystem::create_directories(parent / "qor1");
    home->Spec("MS.MSE", fmt::format("1|{}", parent.string()));
    ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE")) << home->Log();
    EXPECT_FALSE(std::filesystem::exists(parent / "QOR1"));
    EXPECT_TRUE(std::filesystem::exists(parent / "QOR2" / "MASTER"));
}

// The MetaStock and TeleChart 2000 files that an export of one ticker writes, read back from a home of their own.
void ExportAaaToBothPackages(Files& metastock, Files& telechart) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0));
    home->Spec("MS.MSE", fmt::format("1|{}", home->Outside("ms").string()));
    std::filesystem::create_directories(home->Outside("tc"));
    home->Spec("TC.TCE", fmt::format("1|{}", home->Outside("tc").string()));
    ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE"));
    ASSERT_TRUE(home->Export("0||0|||0|5|0||TC.TCE"));
    metastock = ReadDirectory(home->Outside("ms/QOR1"));
    telechart = ReadDirectory(home->Outside("tc"));
}

// A record dated 0 ends a file's days; the records after it are padding, not damage.
TEST(PackageDamage, ARecordDatedZeroEndsTheFile) {
    Files metastock;
    Files telechart;
    ASSERT_NO_FATAL_FAILURE(ExportAaaToBothPackages(metastock, telechart));
    // The seventh day's date zeroed; the eighth day after it is dropped without a word.
    metastock["F1.DAT"].replace(28 + 6 * 28, 4, 4, '\0');
    telechart["a/AAA.ndx"].replace(48 + 6 * 24, 4, 4, '\0');
    for (const auto& [files, directory, spec, run] : {std::tuple{metastock, "ms", "MS.MSI", "3|1||MS.MSI|||00000"},
                                                      std::tuple{telechart, "tc", "TC.TCI", "5|1||TC.TCI|||00000"}}) {
        SCOPED_TRACE(directory);
        PackageHome fresh;
        WriteDirectory(fresh->Outside(directory), files);
        fresh->Spec(spec, fmt::format("0||0|||{}", fresh->Outside(directory).string()));
        ASSERT_TRUE(fresh->Import(run)) << fresh->Log();
        const auto bars = fresh->Bars("AAA");
        // Six days remain, ending on 2005-01-07, and the import counts as a success.
        ASSERT_EQ(bars.size(), 6U);
        EXPECT_EQ(bars.back().day, marketdb::dmy_to_j(7, 1, 2005));
    }
}

// An update over a file with a damaged record would drop it for good: the file stays and the run fails.
TEST(PackageDamage, AnExportLeavesADamagedFileAsItWasAndFails) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0));
    const platform::Path parent = home->Outside("ms");
    const platform::Path telechart = home->Outside("tc");
    std::filesystem::create_directories(telechart);
    home->Spec("MS.MSE", fmt::format("1|{}", parent.string()));
    home->Spec("TC.TCE", fmt::format("1|{}", telechart.string()));
    ASSERT_TRUE(home->Export("0||0|||0|3|0||MS.MSE"));
    ASSERT_TRUE(home->Export("0||0|||0|5|0||TC.TCE"));
    home->Spec("MS.MSE", fmt::format("0|{}|{}", parent.string(), (parent / "QOR1").string()));
    // A new day in the database makes sure that both updates have something to write, so an
    // unchanged file means that the export held back.
    home->Source("more.csv", "AAA,2026-07-01,10,11,9,10.5,100\n");
    ASSERT_TRUE(home->Import(fmt::format("0|1|{}|SDOHLCV.PVI|||00000", home->Outside("more.csv").string())));

    struct Case {
        platform::Path file;
        std::size_t header;
        std::size_t record;
        std::string_view run;
    };
    for (const Case& c : {Case{parent / "QOR1/F1.DAT", 28, 28, "0||1|||0|3|0||MS.MSE"},
                          Case{telechart / "a/AAA.ndx", 48, 24, "0||1|||0|5|0||TC.TCE"}}) {
        SCOPED_TRACE(c.file.string());
        // The fifth day repeats the fourth, so it is out of order.
        std::string contents = test::ReadFile(c.file);
        // Copies a whole record, so each field is valid in itself and only the repeated date gives
        // the damage away. The length of the file stays the same.
        contents.replace(c.header + 4 * c.record, c.record, contents.substr(c.header + 3 * c.record, c.record));
        test::WriteFile(c.file, contents);
        const std::string logBefore = home->Log();
        // Both cases share one home and its log, so the text before the run is cut off. Otherwise
        // the message of the first case would satisfy the second.
        EXPECT_FALSE(home->Export(c.run));
        EXPECT_EQ(test::ReadFile(c.file), contents);
        EXPECT_THAT(home->Log().substr(logBefore.size()), HasSubstr("damaged"));
    }
}

// A listed directory whose index files lost their last security is skipped by both passes.
TEST(PackageDamage, NewSecuritiesNeverGoToADirectoryWhoseIndexIsCutShort) {
    PackageHome home;
    home.ImportText(PriceRows("AAA", 0) + PriceRows("BBB", 1));
    const platform::Path parent = home->Outside("ms");
    const platform::Path listed = home->Outside("listed");
    std::filesystem::create_directories(listed);
    home->Spec("MS.MSE", fmt::format("1|{}|{}", parent.string(), listed.string()));
    ASSERT_TRUE(home->Export("2|AAA|0|||0|3|0||MS.MSE")) << home->Log();
    const std::string master = test::ReadFile(listed / "MASTER");
    // Only the header record is left. It still counts one security, which the file no longer
    // holds, while EMASTER is untouched.
    test::WriteFile(listed / "MASTER", master.substr(0, kMasterRecordSize));
    const Files damaged = ReadDirectory(listed);

    EXPECT_FALSE(home->Export("2|BBB|0|||0|3|0||MS.MSE"));
    EXPECT_EQ(ReadDirectory(listed), damaged);
    // BBB is still exported, into a new directory under the parent, although the run as a whole
    // reports failure because of the damaged one.
    EXPECT_TRUE(std::filesystem::exists(parent / "QOR1/F1.DAT"));
}

// Files cut short at every length and bytes changed at random: the import reads what it can, logs what it finds
// wrong, and never writes to the package.
TEST(PackageDamage, DamagedFilesNeverCrashAndAreNeverChanged) {
    Files metastock;
    Files telechart;
    ASSERT_NO_FATAL_FAILURE(ExportAaaToBothPackages(metastock, telechart));
    PackageHome home;
    const platform::Path ms = home->Outside("ms");
    const platform::Path tc = home->Outside("tc");
    home->Spec("MS.MSI", fmt::format("0||0|||{}", ms.string()));
    home->Spec("TC.TCI", fmt::format("0||0|||{}", tc.string()));
    // A fixed seed repeats the same damage on every run, so a failure can be reproduced. The
    // unsigned product wraps around by definition, and the shift drops the low bits, which vary
    // least in a generator of this kind.
    std::uint32_t seed = 12345;
    const auto random = [&seed] { return (seed = seed * 1103515245 + 12345) >> 8; };
    // Sets up the package from nothing, imports it and returns whether the import failed. With
    // detected set, failure and a new log entry are required; without it either outcome is
    // accepted, and only the untouched files are checked.
    const auto check = [&](const platform::Path& directory, const Files& files, std::string_view run, bool detected) {
        std::filesystem::remove_all(directory);
        WriteDirectory(directory, files);
        std::string sizes;
        // The sizes go into the trace because they identify the cut that was being tried when a
        // check fails.
        for (const auto& [name, contents] : files) sizes += fmt::format(" {}={}", name, contents.size());
        SCOPED_TRACE(sizes);
        const std::string logBefore = home->Log();
        const bool imported = home->Import(run);
        EXPECT_EQ(ReadDirectory(directory), files);
        if (detected) {
            EXPECT_FALSE(imported);
            EXPECT_GT(home->Log().size(), logBefore.size());
        }
        return !imported;
    };
    // Every other round puts the first day's date on a later record, which reading must find out of order; the
    // others change bytes anywhere, and some of those must be found too.
    const auto damage = [&](std::string& file, std::size_t header, std::size_t record, int round) {
        if (round % 2 == 0) {
            // Picks one of the records after the first. With eight days the remainder is 0 to 6,
            // so later runs from 1 to 7 and the first record never replaces its own date.
            const std::size_t later = 1 + random() % ((file.size() - header) / record - 1);
            file.replace(header + later * record, 4, file.substr(header, 4));
            return true;
        }
        for (int n = 0; n < 4; ++n) file[random() % file.size()] = static_cast<char>(random());
        return false;
    };
    for (const auto& [name, contents] : metastock) {
        for (std::size_t size = 0; size < contents.size(); size += name == "EMASTER" ? 13 : 7) {
            Files damaged = metastock;
            damaged[name] = contents.substr(0, size);
            // A data file cut within its header or its records, or index files cut within a security, are found.
            const bool detected = name == "F1.DAT" ? size >= 4 : size < 2 * (name == "MASTER" ? 53U : 192U);
            check(ms, damaged, "3|1||MS.MSI|||00000", detected && size > 0);
        }
        int found = 0;
        for (int round = 0; round < 40; ++round) {
            Files damaged = metastock;
            bool detected = false;
            if (name == "F1.DAT") {
                detected = damage(damaged[name], 28, 28, round);
            } else {
                // Random bytes in an index file may fall where no check can notice them, so
                // nothing is required here beyond surviving and leaving the files alone.
                for (int n = 0; n < 4; ++n) damaged[name][random() % contents.size()] = static_cast<char>(random());
            }
            found += check(ms, damaged, "3|1||MS.MSI|||00000", detected) ? 1 : 0;
        }
        if (name == "F1.DAT") {
            // The 20 even rounds are certain to be found, so more than 20 means that at least one
            // round of random bytes was noticed as well.
            EXPECT_GT(found, 20);
        }
    }
    const std::string ndx = telechart.at("a/AAA.ndx");
    for (std::size_t size = 0; size < ndx.size(); size += 5) {
        Files damaged = telechart;
        damaged["a/AAA.ndx"] = ndx.substr(0, size);
        // Here a cut between records cannot be told from a shorter file, so only cuts within the
        // header or a record have to be found. In steps of five that excuses a single size, 120,
        // which is the header and three whole days.
        check(tc, damaged, "5|1||TC.TCI|||00000", size < 48 || (size - 48) % 24 != 0);
    }
    int found = 0;
    for (int round = 0; round < 40; ++round) {
        Files damaged = telechart;
        const bool detected = damage(damaged["a/AAA.ndx"], 48, 24, round);
        found += check(tc, damaged, "5|1||TC.TCI|||00000", detected) ? 1 : 0;
    }
    EXPECT_GT(found, 20);
}

}  // namespace
}  // namespace tickvane::transfer
