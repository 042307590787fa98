#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "correlation/engine/correlation_run.h"
#include "correlation/engine/report_reader.h"
#include "end_to_end/chart_window.h"
#include "end_to_end/report_tree.h"
#include "end_to_end/sample_road.h"
#include "fetch/engine/update_options.h"
#include "fundamentals/data/fund_tables.h"
#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/days.h"
#include "marketdb/options/option_series.h"
#include "marketdb/tasks/tic_task.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "news/engine/news_download.h"
#include "platform/directory.h"
#include "platform/ini_file.h"
#include "reports/viewer/lectern_doc.h"
#include "reports/viewer/main_frame.h"
#include "reports/viewer/rpt_list_view.h"
#include "reports/viewer/rpt_tree_view.h"
#include "rules/lang/market_tickers.h"
#include "rules/lang/rule_engine.h"
#include "rules/model/report.h"
#include "rules/model/rule_document.h"
#include "service/settings/service_settings.h"
#include "shared/shell/message_receiver.h"
#include "support/child_process.h"
#include "support/feed/loopback_feed_server.h"
#include "support/fundamentals/value_strategy.h"
#include "support/recording_progress.h"
#include "support/test_home.h"

// A night through the data feed, with the real programs where a user starts them: the sample market's history goes
// in with ferrex; fetchline downloads the two days after it from the feed on a loopback web server (prices, a split,
// a fund's distribution, breadth and fundamentals), brings the composites and ranks up to date and runs gazette; the
// news program's download brings the day's headlines and an article and marks the chart; fetchline refreshes the
// options; rulewright runs a rule document over the new day. Then each program's view of the day is checked
// against the feed's own files.
namespace tickvane {
namespace {

using marketdb::BusinessDay;
using test::RunToEnd;

// Friday 14 November 2014: the feed holds Thursday and Friday, the imported files end on Wednesday.
constexpr std::string_view kEvening = "2014-11-14T20:00";
constexpr int kFeedDays = 2;
const BusinessDay kNewDay = marketdb::ctbday(marketdb::dmy_to_j(14, 11, 2014));
const BusinessDay kMondayOfTheWeek = marketdb::ctbday(marketdb::dmy_to_j(10, 11, 2014));
constexpr int kShortPriceChange = 29;
constexpr int kLargestGains = 1;
constexpr std::int16_t kEarningsField = 1;  // the first field of the strategy, ranked ascending
constexpr std::uint32_t kFundDistributionThousandths = 500;

// A CSV file of the feed, cells by the header's names.
class CsvFile {
public:
    explicit CsvFile(const std::filesystem::path& path) {
        const std::string text = test::ReadFile(path);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            rows_.push_back(Split(text.substr(start, end - start)));
            start = end + 1;
        }
        if (!rows_.empty()) {
            header_ = rows_.front();
            rows_.erase(rows_.begin());
        }
    }
    [[nodiscard]] std::size_t Rows() const { return rows_.size(); }
    [[nodiscard]] std::string Cell(std::size_t row, std::string_view column) const {
        const auto at = std::find(header_.begin(), header_.end(), column);
        if (at == header_.end() || row >= rows_.size()) return {};
        const auto index = static_cast<std::size_t>(at - header_.begin());
        return index < rows_[row].size() ? rows_[row][index] : std::string();
    }
    [[nodiscard]] double Number(std::size_t row, std::string_view column) const { return std::stod(Cell(row, column)); }
    // The last row whose cells in the columns are these values.
    [[nodiscard]] std::optional<std::size_t> LastWhere(
        std::initializer_list<std::pair<std::string_view, std::string_view>> cells) const {
        for (std::size_t row = rows_.size(); row-- > 0;) {
            if (std::all_of(cells.begin(), cells.end(),
                            [&](const auto& cell) { return Cell(row, cell.first) == cell.second; }))
                return row;
        }
        return std::nullopt;
    }

private:
    // Quoted cells of the feed hold no commas but the headline's, which only the news files have.
    static std::vector<std::string> Split(const std::string& line) {
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (const char c : line) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                cells.emplace_back();
            } else if (c != '\r') {
                cells.back() += c;
            }
        }
        return cells;
    }

    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
};

const std::string kNewDayText = "2014-11-14";

// Runs a program while this process's event loop serves the feed; its exit status.
int RunWhileServing(const std::vector<std::string>& command) {
    test::ChildProcess child(command);
    while (child.IsRunning()) QTest::qWait(20);
    return child.Wait();
}

// The rank correlation of two series' percentage changes, in thousandths, worked out here the textbook way.
double SpearmanThousandths(const std::vector<double>& a, const std::vector<double>& b) {
    const auto ranks = [](const std::vector<double>& values) {
        std::vector<double> ranked(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            ranked[i] = static_cast<double>(
                std::count_if(values.begin(), values.end(), [&](double other) { return other < values[i]; }));
        return ranked;
    };
    const std::vector<double> ra = ranks(a);
    const std::vector<double> rb = ranks(b);
    double squares = 0;
    for (std::size_t i = 0; i < a.size(); ++i) squares += (ra[i] - rb[i]) * (ra[i] - rb[i]);
    const auto n = static_cast<double>(a.size());
    return (1 - 6 * squares / (n * (n * n - 1))) * 1000;
}

// The daily percentage changes of a ticker's last `days` closes in the feed.
std::vector<double> LastChanges(const std::filesystem::path& feed, const std::string& symbol, std::size_t days) {
    const CsvFile prices(feed / "prices" / (symbol + ".csv"));
    std::vector<double> changes;
    for (std::size_t row = prices.Rows() - days; row < prices.Rows(); ++row)
        changes.push_back(prices.Number(row, "Close") / prices.Number(row - 1, "Close") - 1);
    return changes;
}

TEST(FeedRoad, ANightsDownloadReachesEveryProgram) {
    test::TestHome home;
    const test::ScopedEnvironment now("TICKVANE_NOW", std::string(kEvening));
    const test::ScopedEnvironment noX11("DISPLAY", std::nullopt);
    const test::ScopedEnvironment noWayland("WAYLAND_DISPLAY", std::nullopt);
    // The programs started below run as cron starts them, without a window of their own.
    std::optional<test::ScopedEnvironment> unattended(std::in_place, "QT_QPA_PLATFORM", std::nullopt);
    const std::filesystem::path files = home.Outside() / "files";
    const std::filesystem::path feed = files / "feed";
    RunToEnd({test::ToolPath("sample-market"), "write", files.string(), "--stocks", "12", "--funds", "2", "--years",
              "2", "--groups", "3", "--seed", "11", "--feed-days", std::to_string(kFeedDays)});
    ASSERT_NO_FATAL_FAILURE(test::ImportSampleFiles(files));
    RunToEnd({test::ToolPath("sample-market"), "finish", files.string()});

    // The feed's first stock splits on the new day, and it is one of those with fundamentals, options and news.
    std::string symbol;
    for (const std::string& name : platform::FindFiles(feed / "prices", "*.csv")) {
        const CsvFile prices(feed / "prices" / name);
        if (prices.Cell(prices.Rows() - 1, "Split") == "2") symbol = std::filesystem::path(name).stem().string();
    }
    ASSERT_FALSE(symbol.empty()) << "the feed has no split";
    ASSERT_TRUE(std::filesystem::exists(feed / "news" / (symbol + ".csv"))) << symbol;
    const CsvFile prices(feed / "prices" / (symbol + ".csv"));
    const std::size_t last = prices.Rows() - 1;
    ASSERT_EQ(prices.Cell(last, "Date"), kNewDayText);
    const std::optional<BusinessDay> lastImported = [&]() -> std::optional<BusinessDay> {
        const auto ticker = marketdb::GetTicker(symbol, platform::OpenMode::Read);
        if (!ticker) return std::nullopt;
        return ticker->GetLastDate();
    }();
    ASSERT_EQ(lastImported, kNewDay - kFeedDays);

    // fetchline set up once, on the loopback server, as its Setup leaves qorcom.ini.
    ASSERT_TRUE(service::PrepareServiceFiles());
    test::LoopbackFeedServer server(feed);
    {
        using namespace fetch::update_option;
        const fetch::UpdateOptionFlags update = kEquities | kIndices | kMarkets | kMutualFunds | kUpdateGroups |
                                                kGenerateReports | kSplits | kDistributions | kCheckData |
                                                kRankFundamentals | kOptionPrices;
        platform::IniFile settings(service::SettingsPath());
        ASSERT_TRUE(settings.Set(service::kConfigSection, "setup", "1"));
        ASSERT_TRUE(settings.Set(service::kConfigSection, "logging", "1"));
        ASSERT_TRUE(settings.Set(service::kConfigSection, "update", std::to_string(update)));
        ASSERT_TRUE(settings.Set("ZU32", "open_host", server.BaseUrl()));
    }
    test::WriteValueStrategy();
    ASSERT_EQ(RunWhileServing({test::ProgramPath("fetchline"), "/c", "/f"}), 0) << home.Log();

    // Prices and the split: the imported days are adjusted to the feed's prices, which run on without a cliff.
    {
        const auto ticker = marketdb::GetTicker(symbol, platform::OpenMode::Read);
        ASSERT_TRUE(ticker);
        ASSERT_EQ(ticker->GetLastDate(), kNewDay);
        const auto bars = ticker->ReadBars(kNewDay - 2, kNewDay);
        ASSERT_EQ(bars.size(), 3U);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            // The imported day was stored with two decimals before the split halved it.
            EXPECT_NEAR(bars[i].close, prices.Number(last - 2 + i, "Close"), 0.006) << i;
        }
        EXPECT_LT(bars[2].close / bars[1].close, 1.3F) << "a cliff at the split";
    }
    // The fund's distribution, in thousandths of a dollar in the day's volume.
    std::string fund;
    for (const std::string& name : platform::FindFiles(feed / "prices", "*.csv")) {
        const CsvFile file(feed / "prices" / name);
        if (!file.Cell(file.Rows() - 1, "Distribution").empty()) fund = std::filesystem::path(name).stem().string();
    }
    ASSERT_FALSE(fund.empty());
    {
        const auto ticker = marketdb::GetTicker(fund, platform::OpenMode::Read);
        ASSERT_TRUE(ticker);
        EXPECT_EQ(ticker->ReadBars(kNewDay, kNewDay).at(0).volume, kFundDistributionThousandths) << fund;
    }
    // The breadth of the new day.
    {
        const CsvFile breadth(feed / "breadth" / "NYSE.csv");
        const auto row = breadth.LastWhere({{"Date", kNewDayText}});
        ASSERT_TRUE(row);
        marketdb::Market nyse("NYSE", platform::OpenMode::Read);
        ASSERT_FALSE(nyse.isBad());
        const auto days = nyse.ReadBreadth(kNewDay, kNewDay);
        ASSERT_EQ(days.size(), 1U);
        EXPECT_EQ(days[0].advancing, breadth.Number(*row, "ADVI"));
        EXPECT_EQ(days[0].declining, breadth.Number(*row, "DECI"));
        EXPECT_EQ(days[0].newHighs, breadth.Number(*row, "HIGHS"));
    }
    // The group composite of the ticker reaches the new day.
    std::string group;
    std::vector<std::string> partners;
    {
        const CsvFile groups(files / "groups.csv");
        for (std::size_t row = 0; row < groups.Rows(); ++row)
            if (groups.Cell(row, "Symbol") == symbol) group = groups.Cell(row, "Group");
        for (std::size_t row = 0; row < groups.Rows(); ++row)
            if (groups.Cell(row, "Group") == group && groups.Cell(row, "Symbol") != symbol)
                partners.push_back(groups.Cell(row, "Symbol"));
        ASSERT_FALSE(partners.empty()) << symbol << " is alone in " << group;
        const auto composite = marketdb::GetTicker(group, platform::OpenMode::Read);
        ASSERT_TRUE(composite) << group;
        EXPECT_EQ(composite->GetLastDate(), kNewDay) << group;
    }
    // The fundamentals: the newest value of each field, and ratings in the strategy's order. Its first field is
    // ranked ascending and its second descending; both are fixed fractions of the close, so with the first field's
    // greater weight the lower value rates higher.
    {
        const CsvFile values(feed / "fundamentals" / (symbol + ".csv"));
        const auto newest = values.LastWhere({{"Date", kNewDayText}, {"Field", "1"}});
        ASSERT_TRUE(newest);
        fundamentals::FundData data(platform::OpenMode::Read);
        const auto stored = data.FindFundamentals(symbol, 'P', kEarningsField);
        ASSERT_TRUE(stored) << home.Log();
        EXPECT_FLOAT_EQ(static_cast<float>(stored->value), static_cast<float>(values.Number(*newest, "Value")));
        EXPECT_EQ(stored->date, kNewDay);

        std::vector<std::pair<double, std::string>> byValue;
        for (const std::string& name : platform::FindFiles(feed / "fundamentals", "*.csv")) {
            const CsvFile file(feed / "fundamentals" / name);
            byValue.emplace_back(file.Number(*file.LastWhere({{"Date", kNewDayText}, {"Field", "1"}}), "Value"),
                                 std::filesystem::path(name).stem().string());
        }
        std::sort(byValue.begin(), byValue.end());
        const std::map<std::string, int> ratings = test::StoredRatings();
        ASSERT_EQ(ratings.size(), byValue.size()) << home.Log();
        for (std::size_t i = 1; i < byValue.size(); ++i)
            EXPECT_GT(ratings.at(byValue[i - 1].second), ratings.at(byValue[i].second)) << byValue[i].second;
    }

    // The news program's download: the day's headlines, then the article of the ticker's, which marks its chart.
    const CsvFile newsFile(feed / "news" / (symbol + ".csv"));
    const auto todaysNews = newsFile.LastWhere({{"Date", kNewDayText}});
    ASSERT_TRUE(todaysNews);
    {
        news::HeadlineDatabase headlines;
        news::DownloadLog log;
        news::QuietDownloadHost host;
        news::NewsDownload download(headlines, log, host);
        download.DownloadHeadlines({.fromList = true, .list = ""});
        ASSERT_NE(headlines.Store(), nullptr);
        std::vector<news::StoredHeadline> stored = headlines.Store()->OfTicker(symbol);
        ASSERT_EQ(stored.size(), 1U) << home.Log();
        EXPECT_EQ(stored[0].record.headline, newsFile.Cell(*todaysNews, "Headline"));
        EXPECT_EQ(stored[0].record.article, newsFile.Cell(*todaysNews, "Id"));
        stored[0].record.flags |= news::kTaggedFlag;
        ASSERT_TRUE(headlines.Store()->Update(stored[0].record));
        download.DownloadArticles();
        EXPECT_EQ(download.RequestsAnswered(), 1) << home.Log();
    }

    // The options of the ticker's base, as the feed lists them.
    ASSERT_EQ(RunWhileServing({test::ProgramPath("fetchline"), "/o"}), 0) << home.Log();
    {
        const CsvFile listed(feed / "options" / (symbol + ".csv"));
        std::set<std::string> expected;
        for (std::size_t row = 0; row < listed.Rows(); ++row)
            expected.insert(listed.Cell(row, "Symbol") + listed.Cell(row, "Expiry").substr(2, 2));
        marketdb::OptionSeries series(marketdb::OptionSeriesMode::Read);
        ASSERT_EQ(series.Status(), 0);
        std::set<std::string> ofTheBase;
        for (const marketdb::OptionDesc& option : series.All()) {
            const std::string name = option.SymbolWithYear();
            if (name.starts_with(symbol) && name.size() == symbol.size() + 4) ofTheBase.insert(name);
        }
        EXPECT_EQ(ofTheBase, expected);
    }

    // A rule document over the new day, run unattended.
    const platform::Path night = home.Outside() / "night.rws";
    {
        rules::MarketTickers tickers;
        rules::RuleEngine engine(tickers);
        rules::RuleDocument document;
        document.SetCode("Priced if [Close] > 0.");
        ASSERT_TRUE(document.InsertReport("Priced", 0));
        document.Tabs()[0].report.AddColumn(
            {.code = rules::kFieldCode | rules::kShowDecimals, .name = "Close", .alignment = 1});
        ASSERT_TRUE(document.Save(night, engine, tickers, {}));
    }
    RunToEnd({test::ProgramPath("rulewright"), "/r", night.string()});
    {
        std::string error;
        const std::optional<rules::RuleDocument> document = rules::RuleDocument::Open(night, error);
        ASSERT_TRUE(document) << error;
        const std::string rows = rules::ExportText(document->Tabs()[0].report, rules::ExportFormat::Comma);
        EXPECT_NE(rows.find(fmt::format("\r\n{},{}\r\n", symbol, prices.Cell(last, "Close"))), std::string::npos)
            << rows;
    }

    // lectern: the day's report, each listed ticker at its new close.
    unattended.reset();
    {
        shared::MessageReceiver quiet;
        reports::viewer::CMainFrame viewer;
        QTreeWidgetItem* gains = test::ReportList(viewer.Tree(), kShortPriceChange, kLargestGains);
        ASSERT_NE(gains, nullptr);
        viewer.Tree().setCurrentItem(gains);
        EXPECT_EQ(viewer.Document().Titles()[1].substr(0, 8), "11/14/14") << home.Log();
        const auto& model = viewer.List().Model();
        ASSERT_GT(model.rowCount(), 0) << home.Log();
        int price = -1;
        for (int column = 0; column < viewer.List().model()->columnCount(); ++column)
            if (viewer.List().model()->headerData(column, Qt::Horizontal).toString() == "Price") price = column;
        ASSERT_GE(price, 0);
        for (int row = 0; row < model.rowCount(); ++row) {
            const std::string listed = model.Cell(row, 0);
            const CsvFile its(feed / "prices" / (listed + ".csv"));
            EXPECT_EQ(model.Cell(row, price), its.Cell(its.Rows() - 1, "Close")) << listed;
        }
    }

    // plotwise: the chart ends on the new bar, with the news marker on it.
    {
        test::ChartWindow window(symbol);
        const chart::HistoricalChart* charted = window.Chart();
        ASSERT_NE(charted, nullptr);
        const chart::HistoricalChart& chart = *charted;
        EXPECT_EQ(chart.CurrentBar(), kNewDay);
        const auto& marks = chart.Drawings(true);
        EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [](const drawings::Attribute& drawing) {
            return drawing.Kind() == drawings::AttributeKind::News && drawing.Date(0) == kNewDay;
        }));
    }

    // pairloom: the ticker against its group's other stocks over the new week's daily changes.
    {
        correlation::RunSetup setup;
        marketdb::InitialzeTaskStructure(setup.sourceA);
        marketdb::InitialzeTaskStructure(setup.sourceB);
        setup.sourceA.kind = marketdb::TaskKind::Tickers;
        setup.sourceA.tickers = symbol;
        setup.sourceB.kind = marketdb::TaskKind::Tickers;
        for (const std::string& partner : partners) setup.sourceB.tickers += partner + ";";
        setup.params.weekly = false;
        setup.params.firstDate = kMondayOfTheWeek;
        setup.params.lastDate = kNewDay;
        setup.params.removeIndex = false;
        test::RecordingProgress progress;
        ASSERT_EQ(correlation::RunCorrelation(setup, progress).result, correlation::RunResult::Succeeded) << home.Log();
        auto reader = correlation::ReportReader::Open();
        ASSERT_TRUE(reader);
        const std::vector<correlation::Correlation> ranked =
            reader->Correlations(symbol, correlation::ReportOrder::Descending);
        ASSERT_EQ(ranked.size(), partners.size());
        const std::vector<double> own = LastChanges(feed, symbol, 5);
        for (const correlation::Correlation& partner : ranked) {
            EXPECT_NEAR(partner.value, SpearmanThousandths(own, LastChanges(feed, partner.symbol, 5)), 1.0)
                << partner.symbol;
        }
    }
}

}  // namespace
}  // namespace tickvane
