/*
 * Runs whole updates in a scratch home and checks what they leave behind. A test stores a few days
 * for some tickers, writes CSV files as the feed, calls Update and reads back the bars, the logs
 * and the outcome. The feed is read from its folder unless ServeFeed puts a web server in front of
 * it. Beyond the plain case the tests cover splits, distributions, gaps in the feed, failing
 * connections, a quit in mid-run and market breadth.
 */
#include <QCoreApplication>
#include <QEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/tickers/market.h"
#include "platform/messages.h"
#include "support/update/fetch_home.h"

namespace tickvane::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Keeps the order of the bars, so a test can list the closes it expects day by day.
std::vector<float> Closes(const std::vector<tagPriceData>& bars) {
    std::vector<float> closes;
    for (const tagPriceData& bar : bars) closes.push_back(bar.close);
    return closes;
}

// AAA is stored to Tuesday the 9th; the feed has the week.
constexpr std::string_view kAaaWeek =
    "2024-01-08,9,10,8,9.5,100000,,\n"
    "2024-01-09,9.5,10.5,9,10,110000,,\n"
    "2024-01-10,10,11,9.5,10.5,123400,,\n"
    "2024-01-11,10.5,11.5,10,11,123500,,\n"
    "2024-01-12,11,12,10.5,11.5,123600,,\n";

// The parameter picks the way to the feed: true goes through the web server, false reads the
// folder. The same expectations hold for both.
class UpdateTest : public testing::TestWithParam<bool> {
protected:
    UpdateTest() {
        fetch.market.Stock("AAA", FetchHome::Day(2), {9, 9.2, 9.4, 9.5, 9.6, 10});
        fetch.WritePrices("AAA", std::string(kAaaWeek));
        // The member fetch is built before this body runs, and the price file is already written
        // when the server starts.
        if (GetParam()) fetch.ServeFeed();
    }
    FetchHome fetch;
};

// The first run has the 10th to the 12th to fetch, and the second finds the ticker current.
TEST_P(UpdateTest, StoresTheDaysBehindOnceAndThenHasNothingToAsk) {
    const fetch::PassOutcome first = fetch.Update();
    ASSERT_TRUE(first.succeeded) << first.failure << fetch.connectionLog;
    // One request covers all three missing days.
    EXPECT_EQ(first.requests, 1);
    const auto bars = fetch.Bars("AAA", FetchHome::Day(8), FetchHome::Day(12));
    // An ASSERT, because the lines below index into the bars.
    ASSERT_EQ(bars.size(), 5U);
    // The stored days stay; the three new ones come with their volume in hundreds.
    EXPECT_THAT(Closes(bars), testing::ElementsAre(9.6F, 10.0F, 10.5F, 11.0F, 11.5F));
    // The feed's 123400 shares are stored as 1234. The closes above also show that old days were
    // left alone: the feed has 9.5 for the 8th, and the stored 9.6 is still there.
    EXPECT_EQ(bars[2].volume, 1234U);
    EXPECT_EQ(bars[4].volume, 1236U);
    EXPECT_EQ(bars[2].open, 10.0F);
    EXPECT_THAT(fetch.Log(), Not(HasSubstr("Incomplete")));
    EXPECT_THAT(fetch.connectionLog, Not(HasSubstr("No Requests made")));

    const fetch::PassOutcome second = fetch.Update();
    EXPECT_TRUE(second.succeeded) << second.failure;
    // Having nothing to ask for counts as success, with a request count of zero.
    EXPECT_EQ(second.requests, 0);
    EXPECT_THAT(fetch.connectionLog, HasSubstr("Communications Complete. No Requests made"));
    // The connection log's copy holds the run's text too.
    EXPECT_THAT(ReadFile(fetch.home / "qorlog.txt"), HasSubstr("No Requests made\r\n"));
}

// The names returned here become the ends of the test names, so a failure tells which way to the
// feed broke.
INSTANTIATE_TEST_SUITE_P(FolderAndWeb, UpdateTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Web" : "Folder"; });

// The 2:1 split on the 9th halves the stored close of the 8th from 100 to 50. The feed's own
// prices from the 9th on are already at the new level and are stored as they come.
TEST(Update, AppliesASplitOnceAndAReloadLeavesItApplied) {
    FetchHome fetch;
    fetch.market.Stock("SPL", FetchHome::Day(8), {100});
    fetch.WritePrices("SPL",
                      "2024-01-09,51,51,51,51,1000,2,\n"
                      "2024-01-10,52,52,52,52,1000,,\n"
                      "2024-01-11,53,53,53,53,1000,,\n"
                      "2024-01-12,54,54,54,54,1000,,\n");
    ASSERT_TRUE(fetch.Update().succeeded) << fetch.connectionLog;
    EXPECT_THAT(Closes(fetch.Bars("SPL", FetchHome::Day(8), FetchHome::Day(10))), testing::ElementsAre(50, 51, 52));
    EXPECT_EQ(fetch.CountInLog("SPL      01/09/24: applied a 2:1 split"), 1) << fetch.Log();

    // The reload receives the split row of the 9th a second time. Applied again, it would bring
    // the 8th down to 25.
    ASSERT_TRUE(fetch.Reload(FetchHome::Day(8), FetchHome::Day(12)).succeeded) << fetch.connectionLog;
    EXPECT_THAT(Closes(fetch.Bars("SPL", FetchHome::Day(8), FetchHome::Day(12))),
                testing::ElementsAre(50, 51, 52, 53, 54));
    EXPECT_EQ(fetch.CountInLog("applied a 2:1 split"), 1);
}

// The distribution of 0.50 on the 10th scales the days before it by 10 / 10.5, so 10 becomes about
// 9.52. The 10th itself keeps its price.
TEST(Update, AFundsDistributionAdjustsItsEarlierPrices) {
    FetchHome fetch;
    fetch.market.Fund("FND", FetchHome::Day(2), {10, 10, 10, 10, 10, 10});
    fetch.WritePrices("FND",
                      "2024-01-10,,,,10.00,,,0.50\n"
                      "2024-01-11,,,,10.00,,,\n"
                      "2024-01-12,,,,10.00,,,\n");
    ASSERT_TRUE(fetch.Update().succeeded) << fetch.connectionLog;
    const auto bars = fetch.Bars("FND", FetchHome::Day(8), FetchHome::Day(10));
    ASSERT_EQ(bars.size(), 3U);
    EXPECT_EQ(bars[2].volume, 500U);  // thousandths of a dollar
    // The margin leaves room for a price rounded to cents: 9.52 is less than 0.004 away from the
    // exact 9.5238.
    EXPECT_NEAR(bars[0].close, 10 * 10 / 10.5, 0.006);
    EXPECT_NEAR(bars[1].close, 10 * 10 / 10.5, 0.006);
    EXPECT_EQ(bars[2].close, 10.0F);
    // One message for the ticker, however many earlier days were adjusted.
    EXPECT_EQ(fetch.CountInLog("FND: applied distributions"), 1) << fetch.Log();
    EXPECT_EQ(fetch.CountInLog("FND      01/10/24: $0.50 dividend distribution"), 1);
}

// Three tickers, three troubles: BBB has no file in the feed, the file of CCC stops at the 11th,
// and DDD jumps away from its stored price of 10.
TEST(Update, ReportsUnknownSymbolsShortFilesAndJumps) {
    FetchHome fetch;
    for (const char* symbol : {"BBB", "CCC", "DDD"})
        fetch.market.Stock(symbol, FetchHome::Day(2), {10, 10, 10, 10, 10, 10});
    fetch.WritePrices("CCC", "2024-01-10,10,10,10,10,1000,,\n2024-01-11,10,10,10,10,1000,,\n");
    fetch.WritePrices("DDD",
                      "2024-01-10,12.5,13,12.5,13,1000,,\n2024-01-11,13,13,13,13,1000,,\n"
                      "2024-01-12,13,13,13,13,1000,,\n");
    const fetch::PassOutcome outcome = fetch.Update();
    // Trouble with single tickers is reported in the log and does not fail the run.
    EXPECT_TRUE(outcome.succeeded) << outcome.failure;
    EXPECT_EQ(fetch.CountInLog("BBB: service did not recognize symbol"), 1) << fetch.Log();
    EXPECT_EQ(fetch.CountInLog("Incomplete or missing data for CCC"), 1);
    // The 25% is 12.5 against the stored 10. The close of 13 would have given 30%.
    EXPECT_EQ(fetch.CountInLog("DDD      01/10/24: 25% variance from prior values"), 1);
    // The later days stay at 13, so the jump is reported for its first day and not again.
    EXPECT_EQ(fetch.CountInLog("variance"), 1) << fetch.Log();
    // The variance is a warning: the price is stored all the same.
    EXPECT_EQ(fetch.Bars("DDD", FetchHome::Day(10), FetchHome::Day(10)).front().close, 13.0F);
    // The run's messages are in the connection log as well.
    EXPECT_THAT(fetch.connectionLog, HasSubstr("Incomplete or missing data for CCC\r"));
    EXPECT_THAT(ReadFile(fetch.home / "qorlog.txt"), HasSubstr("Incomplete or missing data for CCC\r\n"));
}

// The feed breaks off once at BBB, and the run has to finish on its second connection without
// leaving out a ticker or repeating the work that follows the update.
TEST(Update, ARetryAfterAFailureCompletesEveryTickerAndRunsTheReportsOnce) {
    FetchHome fetch;
    fetch.SetConfig("retries", "3");
    fetch.SetConfig("update", std::to_string(3615 + 64));
    for (const char* symbol : {"AAA", "BBB", "CCC"}) {
        fetch.market.Stock(symbol, FetchHome::Day(2), {9, 9.2, 9.4, 9.5, 9.6, 10});
        fetch.WritePrices(symbol, std::string(kAaaWeek));
    }
    fetch.ServeFeed().FailOnce("/prices/BBB.csv");
    // The listener has to exist before the run, so that it is there when the change is announced.
    platform::MessageListener chart("plotwise");
    const fetch::PassOutcome outcome = fetch.Update();
    ASSERT_TRUE(outcome.succeeded) << outcome.failure << fetch.connectionLog;
    // The broken connection and the one that completed the run.
    EXPECT_EQ(fetch.server->Connections(), 2);
    for (const char* symbol : {"AAA", "BBB", "CCC"}) {
        EXPECT_EQ(fetch.Bars(symbol, FetchHome::Day(12), FetchHome::Day(12)).front().close, 11.5F) << symbol;
    }
    EXPECT_THAT(fetch.Log(), Not(HasSubstr("Incomplete")));
    // A single line means a single run of the program, although there were two attempts to fetch.
    EXPECT_EQ(fetch.RunsOf("gazette"), "X\n");
    EXPECT_EQ(fetch.programWaits, "()");  // the window takes no input while gazette runs
    // An open chart hears that the data changed.
    bool heard = false;
    // Takes deliveries until none is left. Other messages may come before or after the one looked
    // for, so heard stays true once it is set.
    while (const auto delivery = chart.Receive()) {
        if (const auto* message = std::get_if<platform::QORMessage>(&*delivery)) {
            heard = heard || message->kind == platform::QORMSG_DATACHANGED;
        }
    }
    EXPECT_TRUE(heard);
}

TEST(Update, AServerThatIsDownFailsTheRunAndChangesNothing) {
    FetchHome fetch;
    fetch.SetConfig("update", std::to_string(3615 + 64));
    fetch.market.Stock("AAA", FetchHome::Day(2), {9, 9.2, 9.4, 9.5, 9.6, 10});
    fetch.WritePrices("AAA", std::string(kAaaWeek));
    // The server is started so that the home points to its address, then destroyed, which leaves
    // the address with nothing behind it.
    fetch.ServeFeed();
    fetch.server.reset();  // nobody listens at its address any more
    // A picture of the stored files before the run. Comparing it afterwards covers the whole
    // directory and not just the bars of AAA.
    const auto before = StoredFiles(fetch.home / "TDATA");
    const fetch::PassOutcome outcome = fetch.Update();
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_THAT(outcome.failure, HasSubstr("did not answer every request in 3 tries"));
    EXPECT_EQ(StoredFiles(fetch.home / "TDATA"), before);
    EXPECT_EQ(fetch.RunsOf("gazette"), "");
    EXPECT_THAT(fetch.Log(), HasSubstr(outcome.failure));
}

// Notes and keeps the requests to quit that reach the application.
class QuitCatcher : public QObject {
public:
    // A filter on the application object sees the events of other objects too, which is why
    // eventFilter checks the receiver first.
    QuitCatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~QuitCatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    int caught = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets an event go on to its receiver as usual.
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit) return false;
        ++caught;
        // Returning true stops the event here, so the test program itself does not quit.
        return true;
    }
};

// A request to quit that arrives while the requests are built, as a window's events bring it, ends the build: nothing
// is asked for or stored, and the program is asked to quit again once the run has ended.
TEST(Update, AQuitDuringTheBuildEndsItWithNoRequestsAndQuitsAfterTheRun) {
    FetchHome fetch;
    fetch.SetConfig("update", std::to_string(3615 + 64));
    for (const char* symbol : {"AAA", "BBB", "CCC"}) {
        fetch.market.Stock(symbol, FetchHome::Day(2), {9, 9.2, 9.4, 9.5, 9.6, 10});
        fetch.WritePrices(symbol, std::string(kAaaWeek));
    }
    // The first poll posts the quit, and processEvents delivers it during the build, as a window
    // would. The event is made with new because postEvent takes ownership of it.
    fetch.progress.polled = [](int poll) {
        if (poll == 0) QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
        QCoreApplication::processEvents();
    };
    const fetch::PassOutcome outcome = fetch.Update();
    // The hook is removed once the run is over, so it cannot post or process anything further.
    fetch.progress.polled = {};
    EXPECT_TRUE(outcome.canceled);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.requests, 0);
    // That text belongs to a run that found nothing to ask for; a canceled run must not be
    // mistaken for one.
    EXPECT_THAT(fetch.connectionLog, Not(HasSubstr("No Requests made")));
    EXPECT_THAT(fetch.connectionLog, HasSubstr("Canceled; nothing received was applied."));
    for (const char* symbol : {"AAA", "BBB", "CCC"}) {
        // Each ticker is stored to the 9th, so a zero close on the 10th shows that nothing was
        // added.
        EXPECT_EQ(fetch.Bars(symbol, FetchHome::Day(10), FetchHome::Day(10)).front().close, 0.0F) << symbol;
    }
    EXPECT_EQ(fetch.RunsOf("gazette"), "");

    // Installed after the run on purpose: any sooner, it would have swallowed the quit that has to
    // cancel the build. What it catches now is the quit that the run posted again at its end.
    const QuitCatcher catcher;
    QCoreApplication::processEvents();
    EXPECT_EQ(catcher.caught, 1);
}

// The market is current to the 9th, and the feed brings the next three days. The totals checked
// here have no column in the feed; they come from adding up its parts.
TEST(Update, BreadthFillsTheMarketWithItsTotals) {
    FetchHome fetch;
    fetch.SetBreadthCurrentTo(FetchHome::Day(9));
    WriteFile(fetch.home / "feed/breadth/NYSE.csv",
              "Date,HIGHS,LOWS,ADVI,DECI,UNCI,AVOL,DVOL,UVOL\n"
              "2024-01-10,50,20,1500,1300,200,3000000000,2000000000,100000000\n"
              "2024-01-11,51,21,1400,1400,200,2500000000,2500000000,100000000\n"
              "2024-01-12,52,22,1300,1500,200,2000000000,3000000000,100000000\n");
    ASSERT_TRUE(fetch.Update().succeeded) << fetch.connectionLog;
    marketdb::Market nyse("NYSE", platform::OpenMode::Read);
    ASSERT_FALSE(nyse.isBad());
    const auto breadth = nyse.ReadBreadth(FetchHome::Day(10), FetchHome::Day(12));
    ASSERT_EQ(breadth.size(), 3U);
    EXPECT_EQ(breadth[0].newHighs, 50) << fetch.Log() << fetch.connectionLog;
    EXPECT_EQ(breadth[0].advancing, 1500);
    // 1500 advancing, 1300 declining and 200 unchanged.
    EXPECT_EQ(breadth[0].totalIssues, 3000);
    EXPECT_EQ(breadth[0].advancingVolume, 30'000'000);  // 3,000,000,000 shares, sent divided by its number 100
    // The three volumes of the day, each divided by 100, make 51,000,000.
    EXPECT_EQ(breadth[0].totalVolume, 30'000'000 + 20'000'000 + 1'000'000);
    EXPECT_EQ(breadth[2].newLows, 22);
    EXPECT_EQ(nyse.GetDataLastInterdayDate(), FetchHome::Day(12));
    EXPECT_THAT(fetch.Log(), Not(HasSubstr("Incomplete")));
}

}  // namespace
}  // namespace tickvane::test
