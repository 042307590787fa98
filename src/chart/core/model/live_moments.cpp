/*
 * Groups the bars of a realtime series by day and finds the place of a drawing's point among them.
 * LiveDays builds the table, and ChoiceOf searches it for the point's moment and then for the bar
 * around that moment. The table should come from the same series, or the bar's time may not be in
 * it.
 */
#include "chart/core/model/live_moments.h"

#include <algorithm>

#include <fmt/format.h>

#include "marketdb/calendar/days.h"

namespace tickvane::chart {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;

std::optional<MomentChoice> Find(const std::vector<LiveDay>& days, quotes::CDateTime moment) {
    for (std::size_t d = 0; d < days.size(); ++d) {
        if (days[d].day != moment.Day()) continue;
        const auto& times = days[d].times;
        const auto found = std::find(times.begin(), times.end(), moment.Seconds());
        if (found != times.end()) return MomentChoice{d, static_cast<std::size_t>(found - times.begin())};
    }
    return std::nullopt;
}

}  // namespace

std::vector<LiveDay> LiveDays(const quotes::LiveSeries& series) {
    std::vector<LiveDay> days;
    for (int i = 0; i < series.BarCount(); ++i) {
        const auto bar = series.GetBar(i);
        // Comparing with the last day alone is enough because the bars of one day are adjacent.
        if (days.empty() || days.back().day != bar->time.Day()) days.push_back({bar->time.Day(), {}});
        days.back().times.push_back(bar->time.Seconds());
    }
    // The bars were added newest first, so each day's times are turned round while the days keep
    // their order.
    for (LiveDay& day : days) std::reverse(day.times.begin(), day.times.end());
    return days;
}

std::optional<MomentChoice> ChoiceOf(const std::vector<LiveDay>& days, const quotes::LiveSeries& series,
                                     const drawings::AttributePoint& point) {
    const quotes::CDateTime moment{marketdb::cfbday(point.day), point.time};
    if (const auto exact = Find(days, moment)) return exact;
    const auto holding = series.GetBarAt(moment);
    // The bar's own time is looked up, not the point's, since the table holds only bar times.
    return holding ? Find(days, holding->time) : std::nullopt;
}

std::string LiveTimeText(marketdb::TimeOfDay time) {
    const int hours = time / kSecondsPerHour;
    // For 36330 this takes the 330 seconds past the hour and gives 5 minutes, so the text is
    // 10:05:30.
    const int minutes = time % kSecondsPerHour / kSecondsPerMinute;
    const int seconds = time % kSecondsPerMinute;
    return seconds == 0 ? fmt::format("{:02}:{:02}", hours, minutes)
                        : fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
}

}  // namespace tickvane::chart
