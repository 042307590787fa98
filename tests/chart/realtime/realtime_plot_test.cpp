/*
 * Drives a realtime plot from a quote server that runs in the test itself, over the loopback
 * address. Published ticks pass through the quote service to the plot, which gathers them into
 * bars and moves its window, while refusals reach the host as messages. Ticks arrive
 * asynchronously, so the tests publish and then let the Qt event loop run: until the window has
 * moved, or for a fixed time where it must stay put.
 */
#include "chart/core/view/realtime_plot.h"

#include <QTest>

#include <gtest/gtest.h>

#include "quotes/server/quote_server.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;

const marketdb::CalendarDay kTuesday = dmy_to_j(29, 12, 2026);

// Records messages only; the other calls do nothing or answer with plain defaults. The plot calls
// it after construction, so it has to outlive the plot.
class Host : public ChartHost {
public:
    [[nodiscard]] const ChartSettings& Settings() const override { return settings; }
    [[nodiscard]] const ChartStyle& Style() const override { return style; }
    [[nodiscard]] ChartTool* CurrentTool() const override { return nullptr; }
    [[nodiscard]] std::optional<ChartQuote> Quote(std::string_view) const override { return std::nullopt; }
    void SetSlider(SliderRange, BusinessDay) override {}
    void ShowStatus(std::string_view) override {}
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void CursorMoved() override {}
    void TitleChanged(std::string_view) override {}
    void ShowNews(BusinessDay) override {}

    ChartSettings settings;
    ChartStyle style = ChartStyle::FromProfile(8);
    std::vector<std::string> messages;
};

// Seconds count from 09:30:00, so 12200 gives a tick at 12:53:20.
quotes::Tick At(int seconds, double price) {
    return {.day = kTuesday, .seconds = hms_to_t(9, 30, 0) + seconds, .price = price, .volume = 1000};
}

class RealtimePlotTest : public testing::Test {
protected:
    RealtimePlotTest() {
        // Port 0 lets the system pick a free port, which Port() reports below, so the server must
        // listen before the service is set up. A constructor cannot hold an ASSERT, since that
        // macro returns from the function.
        EXPECT_TRUE(server_.Listen("127.0.0.1", 0));
        server_.AddSymbol("ORCL", {.description = "Oracle Corp."});
        service_ = std::make_unique<quotes::QuoteService>(quotes::ServiceSetup{"127.0.0.1", server_.Port(), 2});
        plot_ = std::make_unique<RealtimePlot>(*service_, host_);
        plot_->resize(800, 600);
    }

    // A morning of prices that rise and fall, a tick every 20 seconds.
    void PublishMorning() {
        for (int i = 0; i < 600; ++i)
            ASSERT_TRUE(server_.Publish("ORCL", At(20 * i, 30 + 3 * std::sin(i / 40.0) + (i % 7) * 0.05)));
    }

    // Members are destroyed in reverse order, so the plot goes before the service it uses, and the
    // service before the server.
    tickvane::test::TestHome home_;
    Host host_;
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
    // The name is typed in lower case, yet the message shows it in capitals.
    EXPECT_EQ(plot_->OpenTicker("quiet", 0), RealtimeOpen::NoData);
    EXPECT_EQ(host_.messages.back(), "No data available for ticker QUIET");
}

TEST_F(RealtimePlotTest, NoServiceIsNoConnection) {
    quotes::QuoteService nowhere(quotes::ServiceSetup{"127.0.0.1", 1, 1});
    RealtimePlot plot(nowhere, host_);
    EXPECT_EQ(plot.OpenTicker("ORCL", 1), RealtimeOpen::NoConnection);
    EXPECT_EQ(host_.messages, std::vector<std::string>{"Unable to connect to your Realtime Service Provider."});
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
    // 12200 seconds after the opening is 12:53:20. The newest five-minute bar so far ends at
    // 12:50, so this tick starts the 12:55 bar and the window has to move.
    ASSERT_TRUE(server_.Publish("ORCL", At(20 * 600 + 200, 31)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot_->Window()->FirstVisible() > newest; }, 10000));
    EXPECT_EQ(plot_->Window()->FirstIndex(), 0);

    plot_->HoldUpdates();
    const auto held = plot_->Window()->FirstVisible();
    // This tick falls at 13:00:00, past the 12:55 bar, so the window would move if updates were
    // not held. After the release it catches up without a further tick.
    ASSERT_TRUE(server_.Publish("ORCL", At(20 * 600 + 600, 31)));
    QTest::qWait(300);
    EXPECT_EQ(plot_->Window()->FirstVisible(), held);
    plot_->ReleaseUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot_->Window()->FirstVisible() > held; }, 10000));

    // Scrolled back, the window stays: on one-minute bars, more than the window holds.
    plot_->SetInterval(0);
    for (int i = 0; i < 190; ++i) plot_->StepLeft();
    const auto back = plot_->Window()->FirstVisible();
    ASSERT_GT(plot_->Window()->FirstIndex(), 0);
    // At 13:06:40 the tick opens a new one-minute bar, which must not pull a scrolled window back
    // to the newest one.
    ASSERT_TRUE(server_.Publish("ORCL", At(20 * 600 + 1000, 31)));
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
    // From 09:30 to 12:50 are 200 minutes, or 40 bars of five, besides the 09:30 bar.
    EXPECT_EQ(fives, 1 + 40);
    plot_->SetInterval(1);

    indicators::IndicatorLibrary& library = plot_->Library();
    plot_->AddIndicatorPane(library.IndicatorId(25));
    plot_->AddIndicatorPane(library.IndicatorId(14));
    plot_->LayoutCharts();
    const QImage normal = plot_->Render(QSize(800, 600));
    plot_->ZoomAt(QPoint(400, 500));  // over the second indicator pane
    // The modes list the price chart first and then the indicator panes in the order they were
    // added.
    EXPECT_EQ(plot_->LayoutModes(),
              (std::vector<realtime::LayoutMode>{realtime::LayoutMode::Hidden, realtime::LayoutMode::Hidden,
                                                 realtime::LayoutMode::Zoomed}));
    const QImage zoomed = plot_->Render(QSize(800, 600));
    EXPECT_NE(normal, zoomed);
    // Removing the zoomed pane ends the zoom.
    plot_->RemoveIndicatorPane(library.IndicatorId(14));
    EXPECT_EQ(plot_->LayoutModes(),
              (std::vector<realtime::LayoutMode>{realtime::LayoutMode::Normal, realtime::LayoutMode::Normal}));
    // The pictures are kept for viewing only when the variable is set; no expectation depends on
    // them.
    if (const char* shots = std::getenv("TICKVANE_SHOTS")) {
        normal.save(QString::fromUtf8(shots) + QStringLiteral("/realtime.png"));
        zoomed.save(QString::fromUtf8(shots) + QStringLiteral("/realtime-zoomed.png"));
    }
}

}  // namespace
}  // namespace tickvane::chart
