/*
 * Covers interval buttons from the conversion between seconds and hours or minutes up to the two
 * editors that use it: a dialog that works on ChartSettings and a property page that works on an
 * open RealtimePlot. Both editors share one set of fields among their tabs, so the fields are
 * loaded when a tab is entered and kept when it is left or the edit is confirmed. The tests work
 * the widgets directly and then look at the settings or the plot. The page tests get their bars
 * from a quote server run on the local machine.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include "chart/app/settings/intervals_dlg.h"
#include "chart/app/settings/plot_property_sheet.h"
#include "chart/core/model/interval_entry.h"
#include "chart/core/view/realtime_plot.h"
#include "quotes/server/quote_server.h"
#include "support/chart/recording_host.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

// Hours are tried first, so 3600 is 1 hour and not 60 minutes. 5400 is no whole number of hours
// and becomes 90 minutes, 90 seconds fits neither unit, and 0 has no entry although it divides
// evenly.
TEST(IntervalEntry, WholeHoursShowAsHoursThenWholeMinutesAndNothingElse) {
    struct Case {
        int seconds;
        std::optional<IntervalEntry> shown;
    };
    for (const Case& c :
         {Case{3600, IntervalEntry{IntervalUnits::Hours, 1}}, Case{7200, IntervalEntry{IntervalUnits::Hours, 2}},
          Case{900, IntervalEntry{IntervalUnits::Minutes, 15}}, Case{5400, IntervalEntry{IntervalUnits::Minutes, 90}},
          Case{90, std::nullopt}, Case{0, std::nullopt}})
        EXPECT_EQ(EntryOfSeconds(c.seconds), c.shown) << c.seconds;

    // A length of 1000 is the largest accepted: 1000 hours are 3,600,000 seconds, and 1001 gives
    // no result, as does 0.
    EXPECT_EQ(SecondsOfEntry({IntervalUnits::Hours, 1000}), 3'600'000);
    EXPECT_EQ(SecondsOfEntry({IntervalUnits::Minutes, 1}), 60);
    EXPECT_EQ(SecondsOfEntry({IntervalUnits::Minutes, 0}), std::nullopt);
    EXPECT_EQ(SecondsOfEntry({IntervalUnits::Hours, 1001}), std::nullopt);
}

// The fields of an interval editor, as the user reaches them.
struct Fields {
    // Finds the widgets by type alone, and the nearest match wins. That matters for the caption,
    // because a QSpinBox has a line edit of its own inside it.
    explicit Fields(QWidget& editor)
        : tabs(editor.findChild<QTabBar*>()),
          value(editor.findChild<QSpinBox*>()),
          units(editor.findChild<QComboBox*>()),
          caption(editor.findChild<QLineEdit*>()) {}

    // Changes only the widgets; the editor takes the values up later. The unit's enum value serves
    // as the row of the combo box, so the two have to keep the same order.
    void Set(const QString& text, int length, IntervalUnits unit) const {
        caption->setText(text);
        value->setValue(length);
        units->setCurrentIndex(static_cast<int>(unit));
    }

    // The widgets belong to the editor, so these pointers are valid only as long as it is.
    QTabBar* tabs;
    QSpinBox* value;
    QComboBox* units;
    QLineEdit* caption;
};

TEST(IntervalsDialog, OkKeepsTheEditedTabsAndCancelLeavesEveryButton) {
    ChartSettings settings;
    settings.currentInterval = 5;
    {
        CIntervals dialog(nullptr, settings);
        const Fields fields(dialog);
        // The current button's tab opens loaded: "1 hour" as 1 Hours.
        EXPECT_EQ(fields.tabs->currentIndex(), 5);
        EXPECT_EQ(fields.value->value(), 1);
        EXPECT_EQ(fields.units->currentIndex(), static_cast<int>(IntervalUnits::Hours));
        fields.Set("2 hours", 2, IntervalUnits::Hours);
        // Leaving a tab keeps its fields; the next one loads "15 min" as 15 Minutes.
        fields.tabs->setCurrentIndex(3);
        // The tab itself takes the new caption as soon as it is left, before the dialog is
        // accepted.
        EXPECT_EQ(fields.tabs->tabText(5), "2 hours");
        EXPECT_EQ(fields.value->value(), 15);
        EXPECT_EQ(fields.units->currentIndex(), static_cast<int>(IntervalUnits::Minutes));
        fields.Set("20 min", 20, IntervalUnits::Minutes);
        // Tab 3 is still open here, so accepting has to take up its fields without a tab change.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(settings.intervals[5], (IntervalButton{7200, "2 hours"}));
    EXPECT_EQ(settings.intervals[3], (IntervalButton{1200, "20 min"}));
    // The tab open at the end was 3, yet the current button stays 5: moving between tabs does not
    // choose an interval.
    EXPECT_EQ(settings.currentInterval, 5);

    const auto before = settings.intervals;
    {
        CIntervals dialog(nullptr, settings);
        const Fields fields(dialog);
        // Tab 5 is edited and left, tab 0 is edited and still open at the cancel, so both kinds of
        // pending edit have to be dropped.
        fields.Set("x", 7, IntervalUnits::Hours);
        fields.tabs->setCurrentIndex(0);
        fields.Set("y", 3, IntervalUnits::Minutes);
        dialog.reject();
    }
    EXPECT_EQ(settings.intervals, before);
}

// 90 seconds has no entry in hours or minutes, so entering tab 2 leaves the 5 and Minutes of tab 1
// standing. The caption is loaded all the same and reads 10 min.
TEST(IntervalsDialog, ALengthOfNeitherHoursNorMinutesKeepsTheFieldsOfTheTabBefore) {
    ChartSettings settings;
    settings.intervals[2].seconds = 90;
    settings.currentInterval = 1;
    CIntervals dialog(nullptr, settings);
    const Fields fields(dialog);
    EXPECT_EQ(fields.value->value(), 5);
    fields.tabs->setCurrentIndex(2);
    EXPECT_EQ(fields.value->value(), 5);
    EXPECT_EQ(fields.units->currentIndex(), static_cast<int>(IntervalUnits::Minutes));
    EXPECT_EQ(fields.caption->text(), "10 min");
}

// Opens a realtime plot on ticks from a local server. The server has to listen and hold its ticks
// before the service is made and the ticker opened.
class ScalingPage : public testing::Test {
protected:
    ScalingPage() {
        // Port 0 lets the system pick a free port, which is read back for the service below. The
        // checks in this constructor are EXPECT because a fatal ASSERT cannot be used in one.
        EXPECT_TRUE(server_.Listen("127.0.0.1", 0));
        server_.AddSymbol("ORCL", {.description = "Oracle Corp."});
        // The ticks run from 10:00:30 to 10:59:30, half a minute away from any bar's edge, so the
        // hour splits cleanly into 12 bars of 5 minutes or 3 of 20.
        const auto day = marketdb::dmy_to_j(29, 12, 2026);
        // An hour of ticks, one a minute.
        for (int i = 0; i < 60; ++i)
            EXPECT_TRUE(server_.Publish(
                "ORCL",
                {.day = day, .seconds = marketdb::hms_to_t(10, 0, 30) + 60 * i, .price = 10.0 + i, .volume = 100}));
        service_ = std::make_unique<quotes::QuoteService>(quotes::ServiceSetup{"127.0.0.1", server_.Port(), 2});
        plot_ = std::make_unique<RealtimePlot>(*service_, host_);
        plot_->SetSetupPrompt([] { return false; });
        plot_->resize(800, 600);
        EXPECT_EQ(plot_->OpenTicker("ORCL", 5), RealtimeOpen::Opened);
    }

    // Destroyed in reverse order: the plot goes before the service and the host it was given, and
    // the service before the server.
    tickvane::test::TestHome home_;
    tickvane::test::RecordingHost host_{ChartStyle::FromProfile(8)};
    quotes::server::QuoteServer server_{"test", false};
    std::unique_ptr<quotes::QuoteService> service_;
    std::unique_ptr<RealtimePlot> plot_;
};

TEST_F(ScalingPage, ApplyRebuildsTheBarsAndCancelAfterApplyBringsBackTheOldOnes) {
    // The second button, 5 minutes, is current: an hour makes 12 bars.
    ASSERT_EQ(plot_->CurrentInterval(), 1);
    ASSERT_EQ(plot_->Ticker()->BarCount(), 12);
    CPlotScalingPage page(*plot_, host_.settings);
    const Fields fields(page);
    EXPECT_EQ(fields.tabs->currentIndex(), 1);
    fields.Set("20 min", 20, IntervalUnits::Minutes);
    // Apply takes up the fields of the open tab without a tab change and writes to the plot, whose
    // bars are built again at the new length.
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(plot_->Interval(1), (IntervalButton{1200, "20 min"}));
    EXPECT_EQ(plot_->Ticker()->BarCount(), 3);

    page.Cancel();
    EXPECT_EQ(plot_->Interval(1), (IntervalButton{300, "5 min"}));
    EXPECT_EQ(plot_->Ticker()->BarCount(), 12);
    // The view's buttons were the chart's own: the defaults of new charts are untouched.
    EXPECT_EQ(host_.settings.intervals, ChartSettings::DefaultIntervals());
}

// The same edits can go to two places: Apply changes the plot, and UseForNewCharts changes only
// the host's settings. The open tab, 4, also becomes the current interval there.
TEST_F(ScalingPage, UseForNewChartsMakesTheEditedButtonsAndTheSelectedTabTheDefaults) {
    CPlotScalingPage page(*plot_, host_.settings);
    const Fields fields(page);
    fields.tabs->setCurrentIndex(4);
    fields.Set("2 hours", 2, IntervalUnits::Hours);
    page.UseForNewCharts();
    EXPECT_EQ(host_.settings.intervals[4], (IntervalButton{7200, "2 hours"}));
    EXPECT_EQ(host_.settings.currentInterval, 4);
    // Until applied the chart keeps its own.
    EXPECT_EQ(plot_->Interval(4), (IntervalButton{1800, "30 min"}));
}

// The last argument decides: given a plot, the sheet has the scaling page; without one it has the
// other page instead.
TEST_F(ScalingPage, TheSheetOffersScalingForARealtimeChartAndTheScanForAnyOther) {
    const ChartRefresh refresh;
    const CPlotPropertySheet realtime(host_.settings, false, refresh, nullptr, plot_.get());
    const CPlotPropertySheet historical(host_.settings, false, refresh, nullptr);
    EXPECT_NE(realtime.findChild<CPlotScalingPage*>(), nullptr);
    EXPECT_EQ(realtime.findChild<CPlotERPage*>(), nullptr);
    EXPECT_EQ(historical.findChild<CPlotScalingPage*>(), nullptr);
    EXPECT_NE(historical.findChild<CPlotERPage*>(), nullptr);
}

}  // namespace
}  // namespace tickvane::chart
