#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/test_home.h"
#include "support/text_lines.h"

namespace tickvane::transfer {
namespace {

using testing::HasSubstr;
using tickvane::test::ReadFile;
using tickvane::test::WriteFile;

using tickvane::test::Lines;

// A home that holds only ferrex.ini and its specifications, and a working directory with the run files.
class Program : public testing::Test {
protected:
    Program() {
        WriteFile(home_ / "ferrex.ini", Lines("[NewFile]|BeginDate=30|StorageType=4"));
        WriteFile(home_ / "PVK/OHLCV.PVI", Lines("DOHLCV|2|0"));
        WriteFile(home_ / "PVK/OHLCV.PVE", Lines("DOHLCV|0|0|1|2|0|0|2|2|2|1|1"));
        WriteFile(work_ / "imp.run", Lines("0|1|in/*.csv|OHLCV.PVI|*||00000"));
        WriteFile(work_ / "exp.run", Lines("0||0|||0|0|1|out/*.csv|OHLCV.PVE"));
        std::filesystem::create_directories(work_ / "out");
    }

    tickvane::test::CommandResult Ferrex(std::string_view mode, std::string_view name) const {
        return tickvane::test::RunCommand({tickvane::test::ProgramPath("ferrex"), std::string(mode), std::string(name)},
                                          work_);
    }

    // Many tickers of a year each.
    void WriteSources(int tickers) const {
        for (int t = 0; t < tickers; ++t) {
            std::string csv = "Date,Open,High,Low,Close,Volume\n";
            // Stopping at day 28 keeps each date valid in February too, which gives 28 * 12 = 336
            // rows per ticker. The month runs in the inner loop, so successive rows jump by a
            // month and the import gets them out of date order.
            for (int day = 1; day <= 28; ++day) {
                for (int month = 1; month <= 12; ++month) {
                    csv += fmt::format("2014-{:02}-{:02},{}.5,{}.75,{}.25,{}.5,{}\n", month, day, t + 10, t + 10,
                                       t + 10, t + 10, 1000 * day);
                }
            }
            WriteFile(work_ / fmt::format("in/T{:03}.csv", t), csv);
        }
    }

    std::string ExportAll() const {
        // Emptied first, so that files of an earlier export cannot pass for results of this one.
        std::filesystem::remove_all(work_ / "out");
        std::filesystem::create_directories(work_ / "out");
        EXPECT_EQ(Ferrex("e", "exp.run").status, 0);
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(work_ / "out")) {
            // The file name goes in before the contents, so a ticker that is absent shows up even
            // where the prices of others are alike.
            all += entry.path().filename().string() + ReadFile(entry.path());
        }
        return all;
    }

    // The order of these members matters: both directories are made from `outer_`, and the
    // variable takes its value from `home_`. Members are initialized as declared, so moving one up
    // would read another before it exists.
    tickvane::test::TestHome outer_;
    platform::Path home_ = outer_.Outside() / "home";
    platform::Path work_ = outer_.Outside() / "work";
    tickvane::test::ScopedEnvironment homeVariable_{"TICKVANE_HOME", home_.string()};
    tickvane::test::ScopedEnvironment now_{"TICKVANE_NOW", "2014-12-31T20:00"};
};

TEST_F(Program, ImportsAndExportsInABareHome) {
    WriteFile(work_ / "in/AAA.csv",
              "Date,Open,High,Low,Close,Volume\n2014-12-31,112.82,113.13,110.21,110.379997,3372969600\n");
    const auto imported = Ferrex("i", "imp.run");
    ASSERT_EQ(imported.status, 0) << imported.errors;
    const auto exported = Ferrex("e", "exp.run");
    ASSERT_EQ(exported.status, 0) << exported.errors;
    EXPECT_THAT(ReadFile(work_ / "out/AAA.csv"),
                HasSubstr("\n2014-12-31,112.8200,113.1300,110.2100,110.3800,3372969600\n"));
    // Neither the specification nor the settings may be rewritten by a plain import and export.
    EXPECT_EQ(ReadFile(home_ / "PVK/OHLCV.PVI"), Lines("DOHLCV|2|0"));
    EXPECT_EQ(ReadFile(home_ / "ferrex.ini"), Lines("[NewFile]|BeginDate=30|StorageType=4"));
}

TEST_F(Program, FailuresExitWithOneAndALogLine) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"i", "none.run"},
        {"e", "none.run"},
        {"x", "imp.run"},
        {"i", ""},
    };
    for (const auto& [mode, name] : cases) {
        const auto result = Ferrex(mode, name);
        EXPECT_EQ(result.status, 1) << mode << " " << name;
        EXPECT_FALSE(result.errors.empty());
    }
    EXPECT_THAT(ReadFile(home_ / "sysmsg.log"), HasSubstr("none.run cannot be read"));
}

TEST_F(Program, HelpNamesTheCommandsAndTouchesNoHome) {
    const auto result = tickvane::test::RunCommand({tickvane::test::ProgramPath("ferrex"), "--help"}, work_);
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.output, HasSubstr("i RUNFILE"));
    // The constructor has already made the home itself, so the log is what tells whether the
    // program touched it.
    EXPECT_FALSE(std::filesystem::exists(home_ / "sysmsg.log"));
}

TEST_F(Program, AKilledImportRunAgainEndsAsOneNeverKilled) {
    WriteSources(40);
    ASSERT_EQ(Ferrex("i", "imp.run").status, 0);
    const std::string clean = ExportAll();
    for (const int milliseconds : {30, 120, 400}) {
        // Each round begins with a bare home at the same path, or the data of the complete import
        // before it would hide what the kill left undone. The source files in the working
        // directory stay.
        std::filesystem::remove_all(home_);
        WriteFile(home_ / "ferrex.ini", Lines("[NewFile]|BeginDate=30|StorageType=4"));
        WriteFile(home_ / "PVK/OHLCV.PVI", Lines("DOHLCV|2|0"));
        WriteFile(home_ / "PVK/OHLCV.PVE", Lines("DOHLCV|0|0|1|2|0|0|2|2|2|1|1"));
        tickvane::test::ChildProcess killed({tickvane::test::ProgramPath("ferrex"), "i", "imp.run"}, work_);
        // The waits differ so that the kill can fall in different stages of the import; whichever
        // it is, the next run must succeed and give the same export.
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        killed.Kill();
        ASSERT_EQ(Ferrex("i", "imp.run").status, 0) << milliseconds;
        EXPECT_EQ(ExportAll(), clean) << milliseconds;
    }
}

TEST_F(Program, TwoImportsAtOnceLoseNothing) {
    WriteSources(30);
    WriteFile(work_ / "imp2.run", Lines("0|1|in2/*.csv|OHLCV.PVI|*||00000"));
    std::filesystem::create_directories(work_ / "in2");
    for (const auto& entry : std::filesystem::directory_iterator(work_ / "in")) {
        // T007.csv becomes BT007.csv. The ticker comes from the file name, so the two imports
        // write different tickers into one home.
        std::filesystem::copy_file(entry.path(), work_ / "in2" / ("B" + entry.path().filename().string()));
    }
    // Both are started before either is waited for, so that they can overlap.
    tickvane::test::ChildProcess first({tickvane::test::ProgramPath("ferrex"), "i", "imp.run"}, work_);
    tickvane::test::ChildProcess second({tickvane::test::ProgramPath("ferrex"), "i", "imp2.run"}, work_);
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    const std::string all = ExportAll();
    for (int t = 0; t < 30; ++t) {
        EXPECT_THAT(all, HasSubstr(fmt::format("T{:03}.csv", t)));
        EXPECT_THAT(all, HasSubstr(fmt::format("BT{:03}.csv", t)));
    }
}

}  // namespace
}  // namespace tickvane::transfer
