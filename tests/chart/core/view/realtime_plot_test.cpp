/*
 * Drives the realtime plot against a quote server running in the same process, over a local
 * connection. Published ticks reach the plot through the quote service while events are handled,
 * so the tests run the event loop before they look for new bars. The fixture starts listening
 * before it builds the service, as the port is known only then, and a ticker must be open before
 * its bars are read. The last test needs none of this: it checks the arithmetic of the print
 * layout alone.
 */
#include "chart/core/view/realtime_plot.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTest>

#include <gtest/gtest.h>

#include "quotes/server/quote_server.h"
#include "support/chart/recording_host.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;

const marketdb::CalendarDay kTuesday = dmy_to_j(29, 12, 2026);

// Time counts from 09:30:00, so At(20 * 599, p) is 3 h 19 min 40 s later, at 12:49:40.
quotes::Tick At(int seconds, double price) {
    return {.day = kTuesday, .seconds = hms_to_t(9, 30, 0) + seconds, .price = price, .volume = 1000};
}

// Members are destroyed in reverse order of declaration: the plot first, then the service it was
// given, then the server, with the host outliving these three.
class RealtimePlotTest : public testing::Test {
protected:
    RealtimePlotTest() {
        // Port 0 lets the system pick a free port, which server_.Port() reports afterwards; a
        // fixed number could clash with another process.
        EXPECT_TRUE(server_.Listen("127.0.0.1", 0));
        server_.AddSymbol("ORCL", {.description = "Oracle Corp."});
        service_ = std::make_unique<quotes::QuoteService>(quotes::ServiceSetup{"127.0.0.1", server_.Port(), 2});
        plot_ = std::make_unique<RealtimePlot>(*service_, host_);
        // Returning false stands for a user who cancels, so a failed connection leaves no test
        // waiting for an answer.
        plot_->SetSetupPrompt([] { return false; });
        plot_->resize(800, 600);
    }

    // A morning of prices that rise and fall, a tick every 20 seconds.
    void PublishMorning() {
        for (int i = 0; i < 600; ++i)
            ASSERT_TRUE(server_.Publish("ORCL", At(20 * i, 30 + 3 * std::sin(i / 40.0) + (i % 7) * 0.05)));
    }

    tickvane::test::TestHome home_;
    tickvane::test::RecordingHost host_{ChartStyle::FromProfile(8)};
    quotes::server::QuoteServer server_{"test", false};
    std::unique_ptr<quotes::QuoteService> service_;
    std::unique_ptr<RealtimePlot> plot_;
};

TEST_F(RealtimePlotTest, AnUnknownSymbolAndASilentOneSayWhy) {
    EXPECT_EQ(plot_->OpenTicker("ZZZ", 60), RealtimeOpen::NoSuchTicker);
    EXPECT_EQ(host_.messages, std::vector<std::string>{"ZZZ - No data or invalid ticker name"});
    EXPECT_FALSE(plot_->HasData());

    // A symbol the server knows but has no ticks of: no data within the time-out.
    server_.AddSymbol("QUIET", {});
    // The name goes in as lower case and comes back as QUIET in the message.
    EXPECT_EQ(plot_->OpenTicker("quiet", 0), RealtimeOpen::NoData);
    EXPECT_EQ(host_.messages.back(), "No data available for ticker QUIET");
}

TEST_F(RealtimePlotTest, NoServiceIsNoConnection) {
    quotes::QuoteService nowhere(quotes::ServiceSetup{"127.0.0.1", 1, 1});
    RealtimePlot plot(nowhere, host_);
    // The user is asked for another setup, and cancels.
    int asked = 0;
    // False on the first call, true from the second: had OpenTicker asked again after the cancel,
    // asked would pass 1.
    plot.SetSetupPrompt([&] { return ++asked > 1; });
    EXPECT_EQ(plot.OpenTicker("ORCL", 1), RealtimeOpen::NoConnection);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(host_.messages, std::vector<std::string>{"Unable to connect to your Realtime Service Provider."});

    // Accepted, the setup names the running server, and the next attempt connects.
    quotes::QuoteService unset(std::nullopt);
    RealtimePlot first(unset, host_);
    // The setup must be in place before true is returned, since the plot then tries the service
    // again. ZZZ is opened on purpose: only a server that was reached can say that it has no such
    // symbol.
    first.SetSetupPrompt([&] {
        unset.SetSetup({"127.0.0.1", server_.Port(), 2});
        return true;
    });
    EXPECT_EQ(first.OpenTicker("ZZZ", 1), RealtimeOpen::NoSuchTicker);
}

TEST_F(RealtimePlotTest, FollowsNewBarsAndHoldsThemWhileAsked) {
    PublishMorning();
    ASSERT_EQ(plot_->OpenTicker("orcl", 10), RealtimeOpen::Opened);
    EXPECT_EQ(plot_->Ticker()->Interval(), 300);  // the second interval button
    const auto newest = plot_->Ticker()->GetNewestBar()->time;
    EXPECT_EQ(plot_->Window()->FirstVisible(), newest);
    EXPECT_EQ(plot_->Window()->CursorBar(), newest);

    int moved = 0;
    QObject::connect(plot_.get(), &RealtimePlot::cursorMoved, [&] { ++moved; });
    // 12200 s after 09:30 is 12:53:20. The newest five-minute bar was 12:50, so this tick starts
    // the 12:55 bar, which the window must move to.
    ASSERT_TRUE(server_.Publish("ORCL", At(20 * 600 + 200, 31)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot_->Window()->FirstVisible() > newest; }, 10000));
    EXPECT_EQ(plot_->Window()->FirstIndex(), 0);

    plot_->HoldUpdates();
    const auto held = plot_->Window()->FirstVisible();
    ASSERT_TRUE(server_.Publish("ORCL", At(20 * 600 + 600, 31)));
    // No change is expected, so there is no condition to wait for; 300 ms of event handling give
    // the tick of 13:00:00 time to arrive while updates are held.
    QTest::qWait(300);
    EXPECT_EQ(plot_->Window()->FirstVisible(), held);
    plot_->ReleaseUpdates();
    // No further tick is sent: the bar held back must appear on release alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot_->Window()->FirstVisible() > held; }, 10000));

    // A dialog holds them too, until it closes.
    {
        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        // show() returns at once, where exec() would block, so the tick of 13:05:00 can be
        // published while the modal dialog is open.
        dialog.show();
        const auto before = plot_->Window()->FirstVisible();
        ASSERT_TRUE(server_.Publish("ORCL", At(20 * 600 + 900, 31)));
        QTest::qWait(300);
        EXPECT_EQ(plot_->Window()->FirstVisible(), before);
        dialog.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return plot_->Window()->FirstVisible() > before; }, 10000));
    }

    // Scrolled back, the window stays: on one-minute bars, more than the window holds.
    plot_->SetInterval(0);
    for (int i = 0; i < 190; ++i) plot_->StepLeft();
    const auto back = plot_->Window()->FirstVisible();
    // At index 0 the window follows new bars, so the check below means something only once the 190
    // steps have moved it off the newest one.
    ASSERT_GT(plot_->Window()->FirstIndex(), 0);
    ASSERT_TRUE(server_.Publish("ORCL", At(20 * 600 + 1300, 31)));
    QTest::qWait(300);
    EXPECT_EQ(plot_->Window()->FirstVisible(), back);
}

TEST_F(RealtimePlotTest, AnIntervalChangeRebuildsTheBarsAndTheZoomShowsOnePane) {
    PublishMorning();
    ASSERT_EQ(plot_->OpenTicker("ORCL", 10), RealtimeOpen::Opened);
    const int fives = plot_->Ticker()->BarCount();
    plot_->SetInterval(0);
    EXPECT_EQ(plot_->Ticker()->Interval(), 60);
    // The tick at 09:30:00 closes the 09:30 bar; the others, three a minute, run to 12:49:40 (bar 12:50).
    EXPECT_EQ(plot_->Ticker()->BarCount(), 1 + 200);
    // Bars are named by their end: the first tick falls on 09:30 itself, and the 200 minutes to
    // 12:50 give 200 / 5 = 40 more.
    EXPECT_EQ(fives, 1 + 40);
    plot_->SetInterval(1);

    indicators::IndicatorLibrary& library = plot_->Library();
    plot_->AddIndicatorPane(library.IndicatorId(indicators::IndNumber(25)));
    plot_->AddIndicatorPane(library.IndicatorId(indicators::IndNumber(14)));
    plot_->LayoutCharts();
    const QImage normal = plot_->Render(QSize(800, 600));
    plot_->ZoomAt(QPoint(400, 500));  // over the second indicator pane
    // Modes are in pane order, the price first, then the indicators as they were added.
    EXPECT_EQ(plot_->LayoutModes(),
              (std::vector<realtime::LayoutMode>{realtime::LayoutMode::Hidden, realtime::LayoutMode::Hidden,
                                                 realtime::LayoutMode::Zoomed}));
    const QImage zoomed = plot_->Render(QSize(800, 600));
    EXPECT_NE(normal, zoomed);
    // Removing the zoomed pane ends the zoom.
    plot_->RemoveIndicatorPane(library.IndicatorId(indicators::IndNumber(14)));
    EXPECT_EQ(plot_->LayoutModes(),
              (std::vector<realtime::LayoutMode>{realtime::LayoutMode::Normal, realtime::LayoutMode::Normal}));
    // The pictures are saved only if the variable is set, and its value is used as their
    // directory; unset, getenv gives null and the block is skipped.
    if (const char* shots = std::getenv("TICKVANE_SHOTS")) {
        normal.save(QString::fromUtf8(shots) + QStringLiteral("/realtime.png"));
        zoomed.save(QString::fromUtf8(shots) + QStringLiteral("/realtime-zoomed.png"));
    }
}

TEST_F(RealtimePlotTest, PrintsRowsOfPanesAndAZoomedPaneAlone) {
    PublishMorning();
    ASSERT_EQ(plot_->OpenTicker("ORCL", 10), RealtimeOpen::Opened);
    indicators::IndicatorLibrary& library = plot_->Library();
    // With the price pane that makes six panes: 2 rows for the price and 5 for the indicators, 7
    // in total, so one page of five rows is not enough.
    for (const int number : {25, 14, 31, 27, 20})
        plot_->AddIndicatorPane(library.IndicatorId(indicators::IndNumber(number)));
    // An id without an indicator makes no pane.
    plot_->AddIndicatorPane(kPricePaneId);
    EXPECT_EQ(plot_->IndicatorPanes().size(), 5u);
    plot_->LayoutCharts();
    const QString file = QString::fromStdString((home_.Outside() / "chart.pdf").string());
    {
        // The block destroys the writer before the size of the file is read, so its output is
        // complete by then.
        QPdfWriter pdf(file);
        pdf.setResolution(72);
        // The price pane and three indicator panes on page 1, the other two on page 2.
        EXPECT_EQ(plot_->PrintedPages(), 2);
        plot_->Print(pdf);
    }
    EXPECT_GT(QFileInfo(file).size(), 1000);

    // A zoomed pane prints alone, so the count falls from two pages to one.
    plot_->ZoomAt(QPoint(400, 100));
    QPdfWriter zoomed(QString::fromStdString((home_.Outside() / "zoomed.pdf").string()));
    EXPECT_EQ(plot_->PrintedPages(), 1);
    if (const char* shots = std::getenv("TICKVANE_SHOTS")) {
        QFile::copy(file, QString::fromUtf8(shots) + QStringLiteral("/realtime.pdf"));
    }
}

TEST(RealtimePrintLayout, FillsFiveRowsAPage) {
    using enum realtime::LayoutMode;
    // 72 dots an inch: half-inch margins of 36; text 10 high moves the area down by 30. The area is 500 high, rows 100.
    const Rect page{0, 0, 672, 602};
    // Right edge 672 - 36 = 636, bottom 602 - 36 = 566, top 36 + 3 * 10 = 66. The one indicator
    // takes the last row, 466 to 566.
    const auto one = realtime::LayoutPrintPages(page, 72, 72, 10, {Normal, Normal});
    EXPECT_EQ(one.area, (Rect{36, 66, 636, 566}));
    EXPECT_EQ(one.panes[0].rect, (Rect{36, 66, 636, 466}));  // four rows
    EXPECT_EQ(one.panes[1].rect, (Rect{36, 466, 636, 566}));
    EXPECT_EQ(one.pages, 1);

    // The fourth pane takes the last row of page 1, as 2 + 3 = 5. The fifth starts again at the
    // top of the area on page 2, one row high like the indicators before it.
    const auto six = realtime::LayoutPrintPages(page, 72, 72, 10, std::vector(6, Normal));
    EXPECT_EQ(six.panes[0].rect, (Rect{36, 66, 636, 266}));  // two rows
    EXPECT_EQ(six.panes[3].rect, (Rect{36, 466, 636, 566}));
    EXPECT_EQ(six.panes[3].page, 1);
    EXPECT_EQ(six.panes[4].rect, (Rect{36, 66, 636, 166}));
    EXPECT_EQ(six.panes[4].page, 2);
    EXPECT_EQ(six.panes[5].rect, (Rect{36, 166, 636, 266}));
    EXPECT_EQ(six.pages, 2);

    // The five hidden panes take no rows, so six panes need one page and the zoomed one has the
    // full 500 dots of height.
    const auto zoomed = realtime::LayoutPrintPages(page, 72, 72, 10, {Hidden, Zoomed, Hidden, Hidden, Hidden, Hidden});
    EXPECT_EQ(zoomed.pages, 1);
    EXPECT_EQ(zoomed.panes[1].rect, zoomed.area);
}

}  // namespace
}  // namespace tickvane::chart
