/*
 * Tests the client side of live quotes against servers that run in the test program itself and are
 * reached over the loopback address. Ticks published on the server travel through a socket to
 * QuoteService and on to the LiveTicker objects that opened their symbol, which turn them into
 * bars. All of this needs a running Qt event loop, so tests wait with WaitFor or qWait after an
 * action before they look at its effect. A ticker only signals that bars have changed; the bars
 * themselves move when the chart calls UpdateBars.
 */
#include "quotes/quote_service.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quotes/live_ticker.h"
#include "quotes/server/quote_server.h"
#include "support/test_home.h"

namespace tickvane::quotes {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;
using testing::ElementsAre;

const CalendarDay kDay = dmy_to_j(29, 12, 2026);

Tick At(int hours, int minutes, int seconds, double price) {
    return {.day = kDay, .seconds = hms_to_t(hours, minutes, seconds), .price = price, .volume = 100};
}

// Handles events while it waits, for up to 10 seconds. A plain sleep would stop server and client
// alike, as both depend on the same event loop.
bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

// Counts a ticker's notifications.
struct Notifications {
    // The connection captures this, so a counter must stay where it was created. The ticker is the
    // context object, which ends the connection when the ticker is destroyed.
    explicit Notifications(LiveTicker& ticker) {
        QObject::connect(&ticker, &LiveTicker::barsChanged, &ticker, [this] { ++count; });
    }
    int count = 0;
};

class QuoteServiceTest : public testing::Test {
protected:
    // Port 0 lets the system choose a free port, so test runs side by side do not collide.
    QuoteServiceTest() { StartServer(0); }

    // Called again with the former port, it puts a new server in place of a lost one. The service
    // is made only the first time, since its setup holds that port and open tickers refer to it.
    void StartServer(int port) {
        server_ = std::make_unique<server::QuoteServer>("test server", false);
        ASSERT_TRUE(server_->Listen("127.0.0.1", port)) << server_->ErrorText();
        server_->AddSymbol("ORCL", {.description = "Oracle Corp.", .priceFormat = 'D', .attributes = 0x4F});
        if (!service_) service_ = std::make_unique<QuoteService>(ServiceSetup{"127.0.0.1", server_->Port(), 2});
        service_->SetErrorNotifyProc([this](int code, void*) { errors_.push_back(code); }, nullptr);
    }

    // Opens a ticker and waits for its history.
    std::unique_ptr<LiveTicker> OpenWithData(std::string_view symbol, int interval) {
        // Open only asks for the symbol, and its history comes later through the event loop. The
        // interval is set after that, because SetInterval is what builds the visible bars from it.
        auto ticker = std::make_unique<LiveTicker>(*service_);
        EXPECT_TRUE(ticker->Open(symbol));
        EXPECT_TRUE(WaitFor([&] { return ticker->HasData(); })) << symbol;
        ticker->SetInterval(interval);
        return ticker;
    }

    test::TestHome home_;
    std::unique_ptr<server::QuoteServer> server_;
    std::unique_ptr<QuoteService> service_;
    std::vector<int> errors_;
};

TEST_F(QuoteServiceTest, ConnectsNamesTheServerAndDisconnectsQuietly) {
    EXPECT_EQ(service_->ConnectionStatus(), QuoteService::kDown);
    EXPECT_FALSE(service_->ServerName());
    std::vector<int> statuses;
    // Connected before Connect is called, so that the first step is recorded as well.
    QObject::connect(service_.get(), &QuoteService::connectionStatusChanged, [&](int s) { statuses.push_back(s); });

    ASSERT_TRUE(service_->Connect(true));
    EXPECT_TRUE(service_->IsConnected());
    EXPECT_EQ(service_->ServerName(), "test server");
    EXPECT_THAT(statuses, ElementsAre(QuoteService::kLookingUp, QuoteService::kConnecting, QuoteService::kGreeting,
                                      QuoteService::kConnected));

    service_->Disconnect(false);
    EXPECT_EQ(service_->ConnectionStatus(), QuoteService::kDown);
    EXPECT_FALSE(service_->ServerName());
    // Gives an error notification that might be on its way time to arrive before the list is found
    // empty.
    QTest::qWait(100);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(QuoteServiceTest, NoServerOrASilentOneIsAFailedConnectionAndNoError) {
    // The port is read before the server goes away; afterwards nothing listens on it and the
    // connection is refused.
    const int port = server_->Port();
    server_.reset();
    QuoteService nobody(ServiceSetup{"127.0.0.1", port, 2});
    EXPECT_FALSE(nobody.Connect(true));
    EXPECT_EQ(nobody.ConnectionStatus(), QuoteService::kDown);

    // Takes the connection but never sends a greeting, so Connect can only end by its time-out of
    // one second.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QuoteService waiting(ServiceSetup{"127.0.0.1", silent.serverPort(), 1});
    bool raised = false;
    waiting.SetErrorNotifyProc([&](int, void*) { raised = true; }, nullptr);
    EXPECT_FALSE(waiting.Connect(true));
    EXPECT_EQ(waiting.ConnectionStatus(), QuoteService::kDown);
    QTest::qWait(100);
    // A connection that never came about is told by the result of Connect alone, not through the
    // error callback.
    EXPECT_FALSE(raised);

    QuoteService neverConnected(ServiceSetup{});
    // Disconnecting a service that was never connected has to do no harm.
    neverConnected.Disconnect(true);
    EXPECT_FALSE(QuoteService(ServiceSetup{.host = "", .port = 1}).Connect(true));
}

TEST_F(QuoteServiceTest, AnUnknownSymbolIsPendingThenStatusZero) {
    ASSERT_TRUE(service_->Connect(true));
    LiveTicker ticker(*service_);
    ASSERT_TRUE(ticker.Open("zzz"));
    // A negative status means that the answer is still awaited, 0 that the server does not know
    // the symbol, and 1 that it does.
    EXPECT_LT(ticker.Status(), 0);
    ASSERT_TRUE(WaitFor([&] { return ticker.Status() == 0; }));
    EXPECT_FALSE(ticker.HasData());
    // A malformed symbol fails at once, without a question to the server.
    EXPECT_FALSE(LiveTicker(*service_).Open("no/such"));
}

TEST_F(QuoteServiceTest, HistoryAndLiveTicksBuildTheBarsOnlyWhenTheChartAsks) {
    // Published before the client connects, so these ticks reach it as history and not as live
    // ticks.
    for (const Tick& tick : {At(10, 1, 10, 10), At(10, 3, 0, 12), At(10, 4, 59, 9)})
        ASSERT_TRUE(server_->Publish("ORCL", tick));
    ASSERT_TRUE(service_->Connect(true));
    LiveTicker ticker(*service_);
    Notifications notified(ticker);
    ASSERT_TRUE(ticker.Open("orcl"));
    ASSERT_TRUE(WaitFor([&] { return ticker.HasData(); }));
    EXPECT_EQ(ticker.Status(), 1);
    EXPECT_EQ(ticker.Symbol(), "ORCL");
    EXPECT_EQ(ticker.Description(), "Oracle Corp.");
    EXPECT_EQ(ticker.GetAttributes(), LiveTicker::kStock);
    EXPECT_EQ(ticker.BarCount(), 0);  // nothing is visible before the chart updates

    ticker.SetInterval(300);
    EXPECT_EQ(ticker.Interval(), 300);
    ASSERT_EQ(ticker.BarCount(), 1);
    const int before = notified.count;
    ASSERT_TRUE(server_->Publish("ORCL", At(10, 5, 0, 11)));
    ASSERT_TRUE(server_->Publish("orcl", At(10, 5, 1, 11.5)));
    ASSERT_TRUE(WaitFor([&] { return notified.count > before; }));
    // The notification has come, but the bar for 10:05:01 stays out of sight until UpdateBars is
    // called.
    EXPECT_EQ(ticker.BarCount(), 1);
    const int notifiedBefore = notified.count;
    ticker.UpdateBars();
    EXPECT_EQ(notified.count, notifiedBefore);  // updating never notifies
    // Polled because the two live ticks need not arrive together: the first alone only changes the
    // close of the existing bar.
    ASSERT_TRUE(WaitFor([&] {
        ticker.UpdateBars();
        return ticker.BarCount() == 2;
    }));
    // Three ticks from the history and the live one at 10:05:00 share this bar: 4 * 100 = 400.
    EXPECT_EQ(
        *ticker.GetBar(1),
        (LiveBar{.time = {kDay, hms_to_t(10, 5, 0)}, .open = 10, .high = 12, .low = 9, .close = 11, .volume = 400}));
    EXPECT_EQ(ticker.GetBar(0)->open, 11.5);
    EXPECT_EQ(ticker.GetBarAt({kDay, hms_to_t(10, 2, 0)})->close, 11);
}

TEST_F(QuoteServiceTest, NotificationsAreCoalescedAndHeld) {
    ASSERT_TRUE(server_->Publish("ORCL", At(10, 0, 0, 10)));
    ASSERT_TRUE(service_->Connect(true));
    const auto ticker = OpenWithData("ORCL", 60);
    Notifications notified(*ticker);
    // Lets the notifications from opening run out, so that the count starts from a settled value.
    QTest::qWait(50);
    const int settled = notified.count;

    // The remainder keeps the seconds below 60. The last tick, i = 200, falls on 10:00:20 with the
    // price 10 + 2 = 12, which is the high awaited below.
    for (int i = 1; i <= 200; ++i) ASSERT_TRUE(server_->Publish("ORCL", At(10, 0, i % 60, 10 + i * 0.01)));
    ASSERT_TRUE(WaitFor([&] {
        ticker->UpdateBars();
        return ticker->GetNewestBar()->high >= 12;
    }));
    QTest::qWait(50);
    EXPECT_GT(notified.count, settled);
    // 200 ticks must lead to fewer than 200 notifications, because changes that arrive close
    // together share one.
    EXPECT_LT(notified.count - settled, 200);

    ticker->HoldUpdates();
    const int held = notified.count;
    ASSERT_TRUE(server_->Publish("ORCL", At(10, 2, 0, 13)));
    QTest::qWait(200);
    EXPECT_EQ(notified.count, held);
    ticker->ReleaseUpdates();
    // Nothing is signalled from inside ReleaseUpdates. One notification follows from the event
    // loop and stands for what arrived during the hold.
    EXPECT_EQ(notified.count, held);  // the release queues its notification
    ASSERT_TRUE(WaitFor([&] { return notified.count == held + 1; }));
}

TEST_F(QuoteServiceTest, ALostServerIsReportedAndARestartedOneReplacesTheBars) {
    // The first three ticks form the bar ending at 10:05 and the fourth the bar ending at 10:10.
    const Tick history[] = {At(10, 1, 10, 10), At(10, 3, 0, 12), At(10, 4, 59, 9), At(10, 7, 0, 11)};
    for (const Tick& tick : history) ASSERT_TRUE(server_->Publish("ORCL", tick));
    ASSERT_TRUE(service_->Connect(true));
    const auto ticker = OpenWithData("ORCL", 300);
    ASSERT_EQ(ticker->BarCount(), 2);

    const int port = server_->Port();
    server_.reset();
    ASSERT_TRUE(WaitFor([&] { return !errors_.empty(); }));
    EXPECT_THAT(errors_, ElementsAre(QuoteService::kConnectionLost));
    EXPECT_EQ(service_->ConnectionStatus(), QuoteService::kDown);
    // Losing the server keeps the bars on show; only the error and the status tell of it.
    EXPECT_TRUE(ticker->HasData());
    EXPECT_EQ(ticker->BarCount(), 2);

    // The restarted server has the same ticks and one more.
    StartServer(port);
    // The new server starts empty, so the same ticks are published once more.
    for (const Tick& tick : history) ASSERT_TRUE(server_->Publish("ORCL", tick));
    ASSERT_TRUE(server_->Publish("ORCL", At(10, 11, 0, 14)));
    ASSERT_TRUE(service_->Connect(true));
    ASSERT_TRUE(WaitFor([&] {
        ticker->UpdateBars();
        return ticker->GetNewestBar()->close == 14;
    }));
    ASSERT_EQ(ticker->BarCount(), 3);
    // The history sent after the reconnect replaces the old one. If it were added, the volumes
    // would be 600 and 200 instead of 300 and 100.
    EXPECT_EQ(ticker->GetBar(2)->volume, 300);
    EXPECT_EQ(ticker->GetBar(1)->volume, 100);
    EXPECT_THAT(errors_, ElementsAre(QuoteService::kConnectionLost));
}

TEST_F(QuoteServiceTest, AServerThatAsksToBeReconnectedRaisesOnlyThat) {
    QTcpServer raw;
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost));
    // Plays a server by script: it greets at once, and 50 milliseconds later sends an unknown line
    // and the request to reconnect, then hangs up. The socket is the timer's context, so the timer
    // cannot fire on a deleted socket.
    QObject::connect(&raw, &QTcpServer::newConnection, [&raw] {
        QTcpSocket* socket = raw.nextPendingConnection();
        socket->write("HELLO raw\n");
        QTimer::singleShot(50, socket, [socket] {
            socket->write("NONSENSE\nRECONNECT\n");
            socket->disconnectFromHost();
        });
    });
    QuoteService service(ServiceSetup{"127.0.0.1", raw.serverPort(), 2});
    std::vector<int> codes;
    service.SetErrorNotifyProc([&](int code, void*) { codes.push_back(code); }, nullptr);
    ASSERT_TRUE(service.Connect(true));
    ASSERT_TRUE(WaitFor([&] { return service.ConnectionStatus() == QuoteService::kDown; }));
    QTest::qWait(100);
    // The hang-up that follows the request must not be reported as a lost connection too.
    EXPECT_THAT(codes, ElementsAre(QuoteService::kReconnect));
    // The unknown line is counted and skipped, and the line after it is still obeyed.
    EXPECT_EQ(service.RefusedLines(), 1);
}

TEST_F(QuoteServiceTest, OneSymbolServesSeveralChartsAndARefreshIsTheirOwn) {
    ASSERT_TRUE(server_->Publish("ORCL", At(10, 1, 0, 10)));
    ASSERT_TRUE(server_->Publish("ORCL", At(10, 2, 0, 11)));
    ASSERT_TRUE(service_->Connect(true));
    const auto minutes = OpenWithData("ORCL", 60);
    // The different case still means the same symbol, so both tickers share it while each keeps
    // its own interval.
    const auto fives = OpenWithData("Orcl", 300);
    EXPECT_EQ(minutes->BarCount(), 2);
    EXPECT_EQ(fives->BarCount(), 1);

    Notifications minuteNotes(*minutes);
    Notifications fiveNotes(*fives);
    QTest::qWait(50);
    ASSERT_TRUE(fives->Refresh());
    // The old bars stay available while the refreshed history is on its way.
    EXPECT_TRUE(fives->HasData());
    ASSERT_TRUE(WaitFor([&] { return fiveNotes.count > 0; }));
    QTest::qWait(100);
    // The other chart of the symbol hears nothing of a refresh it did not ask for.
    EXPECT_EQ(minuteNotes.count, 0);

    // Closing one leaves the other subscribed.
    fives->Close();
    // The tick at 10:03:00 has to come through although the other ticker has closed the symbol,
    // and it makes the third minute bar.
    ASSERT_TRUE(server_->Publish("ORCL", At(10, 3, 0, 12)));
    ASSERT_TRUE(WaitFor([&] {
        minutes->UpdateBars();
        return minutes->BarCount() == 3;
    }));
}

TEST_F(QuoteServiceTest, ALineTooLongIsDroppedAndTheConnectionGoesOn) {
    QTcpServer raw;
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost));
    QObject::connect(&raw, &QTcpServer::newConnection, [&raw] {
        QTcpSocket* socket = raw.nextPendingConnection();
        socket->write("HELLO raw\n");
        // Three times the permitted length without a line end, so the reader has to drop it before
        // it sees the end, then find the start of the next line again.
        socket->write(QByteArray(3 * protocol::kMaxLineLength, 'x'));
        socket->write("\nINFO ORCL D 0x4F Oracle\n");
    });
    QuoteService service(ServiceSetup{"127.0.0.1", raw.serverPort(), 2});
    ASSERT_TRUE(service.Connect(true));
    LiveTicker ticker(service);
    ASSERT_TRUE(ticker.Open("ORCL"));
    // Status 1 shows that the INFO line right after the dropped one was read.
    ASSERT_TRUE(WaitFor([&] { return ticker.Status() == 1; }));
    EXPECT_GE(service.RefusedLines(), 1);
    EXPECT_TRUE(service.IsConnected());
}

TEST_F(QuoteServiceTest, TheSetupLivesInQuotesIniAndAMissingOneAsksForSetup) {
    // The test's home is new and holds no setup, which is read as no value.
    EXPECT_FALSE(ReadServiceSetup());
    EXPECT_TRUE(QuoteService().ShouldRunSetup());
    const ServiceSetup setup{.host = "quotes.example", .port = 9000, .connectSeconds = 5};
    ASSERT_TRUE(WriteServiceSetup(setup));
    EXPECT_EQ(ReadServiceSetup(), setup);
    EXPECT_FALSE(QuoteService().ShouldRunSetup());
    // The result names the field at fault, for use in a message to the user.
    EXPECT_EQ(CheckServiceSetup({.host = "a", .port = 0}), "Port");
    EXPECT_EQ(CheckServiceSetup({.host = "a b", .port = 1}), "Host");
    EXPECT_EQ(CheckServiceSetup({.host = "a", .port = 1, .connectSeconds = 0}), "Connect time-out");
    EXPECT_FALSE(WriteServiceSetup({.host = "", .port = 1}));
    // The refused write has left the stored setup as it was.
    EXPECT_EQ(ReadServiceSetup(), setup);
}

}  // namespace
}  // namespace tickvane::quotes
