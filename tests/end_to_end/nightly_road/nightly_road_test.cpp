#include <QItemSelectionModel>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "end_to_end/chart_window.h"
#include "end_to_end/report_tree.h"
#include "end_to_end/sample_road.h"
#include "marketdb/calendar/days.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/messages.h"
#include "platform/programs.h"
#include "reports/viewer/lectern_doc.h"
#include "reports/viewer/main_frame.h"
#include "reports/viewer/rpt_list_view.h"
#include "reports/viewer/rpt_tree_view.h"
#include "shared/shell/message_receiver.h"
#include "support/child_process.h"
#include "support/test_home.h"

// One night and the next morning, through the real programs: the day's rows of a price file go in with ferrex, whose
// after-update actions compute the composites and run gazette; the report viewer shows the day, and its Chart command
// starts the chart program on that ticker, whose chart ends on the new bar.
namespace tickvane {
namespace {

using test::RunToEnd;

constexpr int kShortPriceChange = 29;
constexpr int kLargestGains = 1;

// Ends the chart program that the Chart command starts, however the test ends.
struct ChartProgramStopper {
    ChartProgramStopper() = default;
    ChartProgramStopper(const ChartProgramStopper&) = delete;
    ChartProgramStopper& operator=(const ChartProgramStopper&) = delete;
    ~ChartProgramStopper() { (void)platform::KillApplication("plotwise"); }
};

struct Bar {
    std::string date;
    double close = 0;
};

// The last row of a sample stock's file: Date,Open,High,Low,Close,Volume,Description.
Bar LastRow(const std::filesystem::path& csv) {
    std::string text = test::ReadFile(csv);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const std::string line = text.substr(text.rfind('\n') + 1);
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return {fields.at(0), std::stod(fields.at(4))};
}

// Kind of file 0, make missing tickers, the pattern, the specification, file names as symbols, no date of its own,
// then compute the composites and run the report generator.
std::string DayRunFile(const std::filesystem::path& folder) {
    return fmt::format("0\r\n1\r\n{}\r\nSAMPLE.PVI\r\n*\r\n\r\n11000\r\n", (folder / "*.csv").string());
}

int ColumnOf(const QAbstractItemModel& model, const QString& heading) {
    for (int column = 0; column < model.columnCount(); ++column) {
        if (model.headerData(column, Qt::Horizontal).toString() == heading) return column;
    }
    return -1;
}

TEST(NightlyRoad, ADaysRowsReachTheReportsAndTheChartEndsOnTheNewBar) {
    test::TestHome home;
    const std::filesystem::path files = home.Outside() / "files";
    {
        test::ScopedEnvironment before("TICKVANE_NOW", "2014-12-30T20:00");
        RunToEnd({test::ToolPath("sample-market"), "write", files.string(), "--stocks", "12", "--funds", "2", "--years",
                  "2", "--seed", "11"});
        ASSERT_NO_FATAL_FAILURE(test::ImportSampleFiles(files));
        RunToEnd({test::ToolPath("sample-market"), "finish", files.string()});
    }

    // The next day's row of one stock: a rise of a quarter, so that it leads the short price change.
    std::filesystem::path first;
    for (const auto& entry : std::filesystem::directory_iterator(files / "stocks"))
        if (first.empty() || entry.path() < first) first = entry.path();
    const std::string symbol = first.stem().string();
    const Bar last = LastRow(first);
    ASSERT_EQ(last.date, "2014-12-30");
    const double close = std::round(last.close * 125.0) / 100.0;
    const std::filesystem::path day = home.Outside() / "day";
    test::WriteFile(day / (symbol + ".csv"),
                    fmt::format("Date,Open,High,Low,Close,Volume,Description\n2014-12-31,{:.2f},{:.2f},{:.2f},{:.2f},"
                                "250000,\n",
                                last.close, close, last.close, close));
    test::WriteFile(home.Outside() / "day.run", DayRunFile(day));
    test::ScopedEnvironment now("TICKVANE_NOW", "2014-12-31T20:00");
    RunToEnd({test::ProgramPath("ferrex"), "i", (home.Outside() / "day.run").string()});

    const marketdb::BusinessDay newDay = marketdb::ctbday(marketdb::dmy_to_j(31, 12, 2014));
    {
        const auto ticker = marketdb::GetTicker(symbol, platform::OpenMode::Read);
        ASSERT_TRUE(ticker);
        ASSERT_EQ(ticker->GetLastDate(), newDay);
    }

    // The morning: the report of the day, then its Chart command, with the chart program not running.
    platform::SetProgramDirectory(std::filesystem::path(test::ProgramPath("plotwise")).parent_path());
    test::ScopedEnvironment headless("QT_QPA_PLATFORM", "offscreen");
    shared::MessageReceiver heard;
    ASSERT_TRUE(heard.Listen("lectern", platform::LogChanges::Ignore));
    std::optional<std::string> charted;
    QObject::connect(&heard, &shared::MessageReceiver::QORMessageReceived, [&](const platform::QORMessage& message) {
        if (message.kind == platform::QORMSG_SHOWTICKER && !platform::IsMessageMine(message)) charted = message.text;
    });

    reports::viewer::CMainFrame viewer;
    viewer.Tree().setCurrentItem(test::ReportList(viewer.Tree(), kShortPriceChange, kLargestGains));
    EXPECT_EQ(viewer.Document().Titles()[1].substr(0, 8), "12/31/14") << home.Log();
    reports::viewer::CRptListView& list = viewer.List();
    int row = -1;
    for (int r = 0; r < list.Model().rowCount(); ++r)
        if (list.Model().Cell(r, 0) == symbol) row = r;
    ASSERT_GE(row, 0) << symbol << " is not among the largest gains\n" << home.Log();
    const int price = ColumnOf(*list.model(), "Price");
    ASSERT_GE(price, 0);
    EXPECT_EQ(list.Model().Cell(row, price), fmt::format("{:.2f}", close));

    list.selectionModel()->select(list.model()->index(row, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const ChartProgramStopper stopper;
    list.OnChart();
    EXPECT_TRUE(QTest::qWaitFor([&] { return charted.has_value(); }, 20000)) << "the chart program never charted";
    EXPECT_EQ(charted.value_or(""), symbol);

    // The chart program's window on the same request, here where its chart can be looked into.
    test::ChartWindow window(symbol);
    const chart::HistoricalChart* chart = window.Chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->CurrentBar(), newDay);
}

}  // namespace
}  // namespace tickvane
