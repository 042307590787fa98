#include <QApplication>
#include <QClipboard>
#include <QImage>

#include <gtest/gtest.h>

#include "chart/core/model/scale_fit.h"
#include "chart/core/render/chart_renderer.h"
#include "chart/core/view/historical_plot.h"
#include "platform/profile.h"
#include "support/chart/day.h"
#include "support/chart/recording_host.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

using marketdb::BusinessDay;

using tickvane::test::Day;

// MAIN and OVER trade from 1 March 2010 for 60 days, SHORT for 30; EARLY shares no date with them.
class ViewTest : public testing::Test {
protected:
    void SetUp() override {
        market.Stock("MAIN", Day(1, 3, 2010), std::vector<double>(60, 20.0))
            .Stock("OVER", Day(1, 3, 2010), std::vector<double>(60, 10.0))
            .Stock("SHORT", Day(1, 3, 2010), std::vector<double>(30, 5.0))
            .Stock("EARLY", Day(1, 3, 2009), std::vector<double>(30, 5.0));
        plot.resize(500, 300);
        ASSERT_TRUE(plot.ShowTicker("MAIN", ChartPeriod::Daily));
    }

    void Overlay(const char* ticker, OverlayScales scales) {
        OverlaySettings look;
        look.ticker = ticker;
        look.scales = scales;
        plot.ApplyOverlay(look);
    }

    test::TestHome home;
    test::MarketBuilder market;
    tickvane::test::RecordingHost host;
    ChartDocument document{"MAIN"};
    HistoricalPlot plot{document, host};
};

// A refused ticker keeps the old overlay, which then takes the new scale mode with panes of its own.
TEST_F(ViewTest, ARefusedOverlayKeepsTheOldOneInTheNewScaleMode) {
    Overlay("OVER", OverlayScales::Shared);
    ASSERT_FALSE(document.Chart().SeparateScales());
    Overlay("EARLY", OverlayScales::Separate);
    ASSERT_EQ(host.messages.back(), kNoCommonDates);
    ASSERT_EQ(document.OverlaySymbol(), "OVER");
    EXPECT_TRUE(document.Chart().SeparateScales());
    plot.SwitchShownPanes();
    ASSERT_TRUE(document.Chart().OverlayPanesUp());
    ASSERT_FALSE(document.Chart().Panes().empty());
    EXPECT_TRUE(document.Chart().Panes().front().IsPrice());
}

// A cursor that went past the overlay's last date on the main ticker's panes comes back within the overlay's data
// when its panes come up, and the control panel hears of it.
TEST_F(ViewTest, SwitchingPanesBringsTheCursorIntoTheOverlaysDates) {
    Overlay("SHORT", OverlayScales::Separate);
    const HistoricalChart& chart = document.Chart();
    const BusinessDay last = chart.Overlay()->LastDate();
    ASSERT_TRUE(plot.GoToDate(last + 10));
    ASSERT_GT(chart.CursorBar(), last);
    const int moves = host.cursorMoves;
    plot.SwitchShownPanes();
    ASSERT_TRUE(chart.OverlayPanesUp());
    EXPECT_EQ(chart.CurrentBar(), last);
    EXPECT_EQ(chart.CursorBar(), last);
    (void)plot.grab();  // lays the chart out
    EXPECT_TRUE(chart.CursorX());
    EXPECT_GT(host.cursorMoves, moves);
}

// A drawings file that cannot be read is told of once for each ticker, and never written over: a new drawing is
// refused with the same text and goes again.
TEST_F(ViewTest, UnreadableDrawingsAreToldOfOnceAndNeverWrittenOver) {
    const platform::Path file = platform::FirstLocalPath(platform::GetEquityPaths()) / "OVER.atr";
    test::WriteFile(file, "not a drawing file");
    host.messages.clear();
    ASSERT_TRUE(plot.ShowTicker("OVER", ChartPeriod::Daily));
    ASSERT_EQ(host.messages.size(), 1U);
    const std::string notice = host.messages.front();
    EXPECT_NE(notice.find("The drawings of OVER cannot be read; " + file.string()), std::string::npos) << notice;
    ASSERT_TRUE(plot.ShowTicker("MAIN", ChartPeriod::Daily));
    ASSERT_TRUE(plot.ShowTicker("OVER", ChartPeriod::Daily));
    EXPECT_EQ(host.messages.size(), 1U) << "told once";

    document.ShownAttributes()->AddAttribute(drawings::Attribute::Label({.day = Day(2, 3, 2010), .price = 10}, "x"));
    EXPECT_FALSE(plot.StoreDrawings());
    EXPECT_EQ(host.messages.back(), notice);
    EXPECT_TRUE(document.ShownAttributes()->IsEmpty());
    EXPECT_EQ(test::ReadFile(file), "not a drawing file");
}

// The clipboard gets what the screen shows: over the chart, the cursor line in XOR.
TEST_F(ViewTest, CopyTakesTheCursorAlong) {
    host.settings.lineCursor = true;
    plot.CopyToClipboard();
    const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(copied.size(), plot.size());
    HistoricalChart& chart = document.Chart();
    QImage bare(plot.size(), QImage::Format_RGB32);
    QPainter painter(&bare);
    FitScales(chart);
    ChartRenderer(chart, host.settings, host.style).Paint(painter);
    painter.end();
    const auto x = chart.CursorX();
    ASSERT_TRUE(x);
    const int y = chart.Panes().front().rects.plot.top + 2;
    EXPECT_EQ(copied.pixel(*x, y) & 0xFFFFFFU, ~bare.pixel(*x, y) & 0xFFFFFFU);
    EXPECT_EQ(copied.pixel(*x - 3, y), bare.pixel(*x - 3, y));
}

}  // namespace
}  // namespace tickvane::chart
