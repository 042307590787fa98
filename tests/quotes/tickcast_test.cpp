/*
 * Runs ticks from CSV text to finished bars, first in process and then through the real server
 * program. The plain tests parse ticks and symbols and step a replay schedule by hand. The fixture
 * tests start the server as a child process, read its port from its output, and connect a
 * QuoteService on which LiveTicker objects build bars. Server and client work asynchronously, so
 * each result is awaited by polling before it is checked.
 */
#include <QProcess>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quotes/live_ticker.h"
#include "quotes/quote_service.h"
#include "quotes/server/quote_server.h"
#include "quotes/server/tick_replay.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::quotes {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;

const CalendarDay kDay = dmy_to_j(29, 12, 2026);

constexpr std::string_view kTicks =
    "symbol,date,time,price,volume\n"
    "ORCL,2026-12-29,10:01:10,10,100\n"
    "ORCL,2026-12-29,10:03:00,12,100\n"
    "IBM,2026-12-29,10:03:30,150,10\n"
    "ORCL,2026-12-29,10:04:59,9,100\n"
    "ORCL,2026-12-29,10:02:00,9,100\n"  // earlier than the one before it
    "ORCL,2026-12-29,10:05:00,11,100\n"
    "ORCL,2026-12-29,10:05:01,11.5,100\n";

TEST(TickReplay, ReadsTicksInTimeOrderAndPlaysThemAtTheChosenSpeed) {
    std::vector<int> refused;
    auto ticks = server::ReadTickCsv(kTicks, &refused);
    EXPECT_THAT(refused, testing::ElementsAre(1, 6));
    ASSERT_EQ(ticks.size(), 6u);

    // At twice the speed, 10:01:10 to 10:03:00 is 55 seconds, and to 10:03:30 70 seconds.
    server::ReplaySchedule schedule(ticks, 2);
    EXPECT_EQ(schedule.NextDue().count(), 0);
    EXPECT_EQ(schedule.TakeDue(std::chrono::milliseconds(0)).size(), 1u);
    EXPECT_EQ(schedule.NextDue().count(), 55000);
    EXPECT_TRUE(schedule.TakeDue(std::chrono::milliseconds(54999)).empty());
    // TakeDue hands out a tick once. The 55 s and 70 s ticks come now, which leaves 10:04:59,
    // 10:05:00 and 10:05:01 for the last call.
    EXPECT_EQ(schedule.TakeDue(std::chrono::milliseconds(70000)).size(), 2u);
    EXPECT_EQ(schedule.TakeDue(std::chrono::hours(1)).size(), 3u);
    EXPECT_TRUE(schedule.AtEnd());

    // Speed 0 means no waiting: every tick is due at time 0.
    server::ReplaySchedule allAtOnce(ticks, 0);
    EXPECT_EQ(allAtOnce.TakeDue(std::chrono::milliseconds(0)).size(), 6u);
}

TEST(TickReplay, ReadsTheSymbolsAServerKnows) {
    std::vector<int> refused;
    const auto symbols =
        server::ParseSymbolList("ORCL,Oracle Corp.\nEURUSD,Euro in dollars,4,0x02\nbad symbol,x\nX,y,Q\n", &refused);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0].second.description, "Oracle Corp.");
    // A line that gives only a symbol and a description gets attributes 0x4F; the second line sets
    // its own.
    EXPECT_EQ(symbols[0].second.attributes, 0x4F);
    EXPECT_EQ(symbols[1].second.priceFormat, '4');
    EXPECT_EQ(symbols[1].second.attributes, 0x02);
    EXPECT_THAT(refused, testing::ElementsAre(3, 4));
}

// The quote server program, started with port 0; it says which port it took.
class Tickcast {
public:
    explicit Tickcast(const QStringList& arguments, int port = 0) {
        QStringList all = arguments;
        all << QStringLiteral("--port") << QString::number(port);
        process_.start(QString::fromStdString(test::ProgramPath("tickcast")), all);
        // A constructor cannot use ASSERT macros, so a failed start is recorded here and the test
        // goes on with port 0.
        EXPECT_TRUE(process_.waitForReadyRead(20000)) << process_.readAllStandardError().toStdString();
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        // The port is the last word of the first line printed.
        port_ = line.section(' ', -1).toInt();
        EXPECT_GT(port_, 0) << line.toStdString();
    }
    ~Tickcast() {
        process_.kill();
        process_.waitForFinished();
    }
    [[nodiscard]] int Port() const { return port_; }
    QProcess& Process() { return process_; }
    void Kill() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    int port_ = 0;
};

// Qt events are handled between polls, so process and socket signals still arrive. Returns false
// after 20 seconds.
bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 20000);
}

class TickcastTest : public testing::Test {
protected:
    TickcastTest() {
        std::FILE* file = std::fopen((home_.Outside() / "ticks.csv").c_str(), "w");
        std::fwrite(kTicks.data(), 1, kTicks.size(), file);
        std::fclose(file);
    }
    [[nodiscard]] QString TicksFile() const { return QString::fromStdString((home_.Outside() / "ticks.csv").string()); }

    test::TestHome home_;
};

TEST_F(TickcastTest, ReplaysAFileIntoFiveMinuteBars) {
    Tickcast server({QStringLiteral("--speed"), QStringLiteral("0"), TicksFile()});
    QuoteService service(ServiceSetup{"127.0.0.1", server.Port(), 5});
    ASSERT_TRUE(service.Connect(true));
    EXPECT_EQ(service.ServerName(), "tickcast");
    LiveTicker ticker(service);
    ASSERT_TRUE(ticker.Open("orcl"));
    // Only the last tick, 10:05:01, opens a second bar, so a count of 2 means that the whole file
    // has arrived.
    ASSERT_TRUE(WaitFor([&] {
        ticker.SetInterval(300);
        return ticker.BarCount() == 2;
    }));
    // Bars carry their end time, and a tick exactly on the boundary belongs to the bar that ends
    // there. The ORCL ticks 10, 12, 9 and 11 give volume 400; the IBM tick and the refused one are
    // left out.
    EXPECT_EQ(
        *ticker.GetBar(1),
        (LiveBar{.time = {kDay, hms_to_t(10, 5, 0)}, .open = 10, .high = 12, .low = 9, .close = 11, .volume = 400}));
    EXPECT_EQ(ticker.GetBar(0)->time, (CDateTime{kDay, hms_to_t(10, 10, 0)}));
    EXPECT_EQ(ticker.GetBar(0)->open, 11.5);

    LiveTicker unknown(service);
    // Opening an unknown symbol succeeds; the refusal shows later as status 0.
    ASSERT_TRUE(unknown.Open("ZZZ"));
    ASSERT_TRUE(WaitFor([&] { return unknown.Status() == 0; }));
}

TEST_F(TickcastTest, RelaysStandardInputAndARestartGivesNoDuplicateBar) {
    auto server = std::make_unique<Tickcast>(QStringList{});
    const int port = server->Port();
    QuoteService service(ServiceSetup{"127.0.0.1", port, 5});
    std::vector<int> errors;
    service.SetErrorNotifyProc([&](int code, void*) { errors.push_back(code); }, nullptr);
    ASSERT_TRUE(service.Connect(true));
    LiveTicker ticker(service);
    ASSERT_TRUE(ticker.Open("ORCL"));
    server->Process().write("ORCL,2026-12-29,10:01:10,10,100\nnot a tick\n");
    ASSERT_TRUE(WaitFor([&] { return ticker.HasData(); }));
    ticker.SetInterval(60);
    server->Process().write("ORCL,2026-12-29,10:02:10,11,100\n");
    ASSERT_TRUE(WaitFor([&] {
        ticker.UpdateBars();
        return ticker.BarCount() == 2;
    }));

    // The old server must be gone before the next one is built on the same port, because
    // make_unique runs before the assignment destroys the old object.
    server->Kill();
    ASSERT_TRUE(WaitFor([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<int>{QuoteService::kConnectionLost});

    server = std::make_unique<Tickcast>(QStringList{}, port);
    server->Process().write("ORCL,2026-12-29,10:01:10,10,100\nORCL,2026-12-29,10:02:10,11,100\n");
    // QProcess buffers writes until events are handled, so this wait lets the two repeated ticks
    // go out before the client reconnects.
    QTest::qWait(200);
    ASSERT_TRUE(service.Connect(true));
    server->Process().write("ORCL,2026-12-29,10:03:10,12,100\n");
    ASSERT_TRUE(WaitFor([&] {
        ticker.UpdateBars();
        return ticker.GetNewestBar()->close == 12;
    }));
    ASSERT_EQ(ticker.BarCount(), 3);
    // A repeated tick counted twice would make a volume 200.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ticker.GetBar(i)->volume, 100) << i;
}

}  // namespace
}  // namespace tickvane::quotes
