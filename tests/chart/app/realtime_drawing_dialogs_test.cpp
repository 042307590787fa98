/*
 * Checks how the dialogs for drawings on live charts offer a chart's bars as a day list and a time
 * list. A small series of two days stands in for the ticker; its bars are grouped into days, and a
 * drawing's point is matched to the bar that holds it. The dialogs preselect that bar and write
 * the picked moment back into the drawing on OK.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "chart/app/drawing/rt_property_dialogs.h"
#include "chart/core/model/live_moments.h"
#include "marketdb/calendar/days.h"
#include "support/chart/live_series_fixture.h"

namespace tickvane::chart {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;

const marketdb::CalendarDay kMonday = dmy_to_j(28, 12, 2026);
const marketdb::CalendarDay kTuesday = dmy_to_j(29, 12, 2026);

quotes::LiveBar Bar(marketdb::CalendarDay day, int hour, int minute) {
    return {{day, hms_to_t(hour, minute, 0)}, 10, 11, 9, 10.5, 100};
}

// A bar holds the moments of its interval that end on its stamp, as a live ticker's do.
class HoldingSeries : public test::FixedSeries {
public:
    using FixedSeries::FixedSeries;

    [[nodiscard]] int FindBar(quotes::CDateTime moment) const override {
        for (int i = 0; i < BarCount(); ++i) {
            const quotes::CDateTime stamp = GetBar(i)->time;
            // A bar covers the time after the previous stamp up to and including its own. On
            // ten-minute bars 09:45 belongs to 09:50, while 09:40 belongs to the 09:40 bar alone.
            // The day must match too, so no bar reaches over midnight.
            if (stamp.Day() == moment.Day() && stamp.Seconds() >= moment.Seconds() &&
                stamp.Seconds() - Interval() < moment.Seconds())
                return i;
        }
        return -1;
    }
};

// Monday 15:50 and 16:00, Tuesday 09:40, 09:50 and 10:00, on ten-minute bars.
HoldingSeries TwoDays() {
    return HoldingSeries(
        {Bar(kMonday, 15, 50), Bar(kMonday, 16, 0), Bar(kTuesday, 9, 40), Bar(kTuesday, 9, 50), Bar(kTuesday, 10, 0)},
        600);
}

drawings::AttributePoint PointOn(marketdb::CalendarDay day, int hour, int minute, int second = 0) {
    // Drawings store a business day, so the calendar day is converted here.
    return {.day = marketdb::ctbday(day), .time = hms_to_t(hour, minute, second), .price = 10.25F};
}

TEST(LiveMoments, DaysRunFromTheNewestAndTheirTimesFromTheEarliest) {
    const HoldingSeries series = TwoDays();
    const std::vector<LiveDay> days = LiveDays(series);
    ASSERT_EQ(days.size(), 2U);
    EXPECT_EQ(days[0].day, kTuesday);
    EXPECT_EQ(days[0].times,
              (std::vector<marketdb::TimeOfDay>{hms_to_t(9, 40, 0), hms_to_t(9, 50, 0), hms_to_t(10, 0, 0)}));
    EXPECT_EQ(days[1].day, kMonday);

    struct Case {
        drawings::AttributePoint point;
        std::optional<MomentChoice> choice;
    };
    // A choice is the index of the day, newest first, and then of the time within it: Monday 16:00
    // is the second time of the second day, {1, 1}.
    for (const Case& c : {// Its own bar.
                          Case{PointOn(kMonday, 16, 0), MomentChoice{1, 1}},
                          // Drawn on five-minute bars: the ten-minute bar that holds it.
                          Case{PointOn(kTuesday, 9, 45), MomentChoice{0, 1}},
                          // Before every bar, or after the newest: none holds it.
                          Case{PointOn(kMonday, 9, 0), std::nullopt}, Case{PointOn(kTuesday, 10, 5), std::nullopt}})
        EXPECT_EQ(ChoiceOf(days, series, c.point), c.choice) << c.point.time;

    // Seconds appear only when they are not zero.
    EXPECT_EQ(LiveTimeText(hms_to_t(9, 5, 0)), "09:05");
    EXPECT_EQ(LiveTimeText(hms_to_t(9, 5, 30)), "09:05:30");
}

TEST(RealtimeDrawingDialogs, TheListsOfferTheChartsBarsAndOkStoresThePickedMoment) {
    const HoldingSeries series = TwoDays();
    drawings::Attribute text = drawings::Attribute::Label(PointOn(kTuesday, 9, 45), "Low", true);
    CRTTextEditDlg dialog(nullptr, text, series);
    QComboBox& days = dialog.DayList(0);
    QComboBox& times = dialog.TimeList(0);
    // The holding bar is preselected.
    EXPECT_EQ(days.currentText(), "12/29/26");
    EXPECT_EQ(times.currentText(), "09:50");
    EXPECT_EQ(times.count(), 3);

    // Another day shows exactly its times, the first one chosen.
    days.setCurrentIndex(1);
    // Setting the index from code doesn't emit `activated`, which Qt keeps for the user's own
    // choice, so the test sends it to get the times refilled.
    emit days.activated(1);
    ASSERT_EQ(times.count(), 2);
    EXPECT_EQ(times.itemText(0), "15:50");
    EXPECT_EQ(times.currentIndex(), 0);
    times.setCurrentIndex(1);
    for (auto* edit : dialog.findChildren<QLineEdit*>())
        if (edit->text() == "Low") edit->setText("Close");
    dialog.accept();
    EXPECT_EQ(text.Date(0), marketdb::ctbday(kMonday));
    EXPECT_EQ(text.Time(0), hms_to_t(16, 0, 0));
    EXPECT_EQ(text.GetText(), "Close");
}

TEST(RealtimeDrawingDialogs, OkWithNoBarChosenKeepsThePointsMoment) {
    const HoldingSeries series = TwoDays();
    drawings::Attribute line =
        drawings::Attribute::Line(PointOn(kMonday, 9, 0), PointOn(kTuesday, 9, 40), /*realtime=*/true);
    CRTTrendEditDlg dialog(nullptr, line, series);
    // Monday 09:00 lies before the first bar, so no day is preselected and there are no times to
    // offer. OK must then leave the point as it was instead of moving it to some bar.
    EXPECT_EQ(dialog.DayList(0).currentIndex(), -1);
    EXPECT_EQ(dialog.TimeList(0).count(), 0);
    dialog.accept();
    EXPECT_EQ(line.Point(0), PointOn(kMonday, 9, 0));
    EXPECT_EQ(line.Point(1), PointOn(kTuesday, 9, 40));
}

}  // namespace
}  // namespace tickvane::chart
