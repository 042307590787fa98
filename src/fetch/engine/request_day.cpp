/*
 * Settles which days a request covers. ComputeToday finds the last day that can have prices, and
 * ComputeRange combines it with a ticker's last stored day into a first day, a last day and flags,
 * pulling the end back over days without trading.
 */
#include "fetch/engine/request_day.h"

#include "marketdb/calendar/holidays.h"
#include "service/records.h"

namespace tickvane::fetch {

using marketdb::CalendarDay;
using marketdb::Weekday;

namespace {

bool IsWeekend(CalendarDay day) {
    const Weekday weekday = marketdb::daywk(day);
    return weekday == Weekday::Saturday || weekday == Weekday::Sunday;
}

}  // namespace

RequestDay ComputeToday(CalendarDay today, marketdb::TimeOfDay now, const MarketHours& hours) {
    RequestDay result{.day = today, .weekend = false, .now = now};
    while (IsWeekend(result.day)) {
        --result.day;
        result.weekend = true;
    }
    // Before the open the last complete day is the weekday before.
    if (now < hours.open && !result.weekend) {
        // On a Monday at 07:00 with the open at 08:00 this steps to Sunday, and the loop goes on
        // to Friday.
        --result.day;
        while (IsWeekend(result.day)) --result.day;
    }
    return result;
}

CalendarDay TradingDayOnOrBefore(CalendarDay day) {
    while (IsWeekend(day) || marketdb::isBdayHoliday(marketdb::ctbday(day))) --day;
    return day;
}

std::optional<RequestRange> ComputeRange(const RangeRule& rule, marketdb::BusinessDay lastDay) {
    const CalendarDay today = rule.today.day;
    RequestRange range;
    // lastDay counts business days, so adding 1 after a Friday gives Monday.
    range.from = rule.reloadFrom.value_or(marketdb::cfbday(lastDay + 1));
    range.to = rule.reloadTo && *rule.reloadTo <= today ? *rule.reloadTo : today;
    if (range.to < range.from || range.from > today) return std::nullopt;

    const bool marketOpen = rule.hours.open <= rule.today.now && rule.today.now < rule.hours.close;
    if (marketOpen && range.to == today && marketdb::cfbday(lastDay) < today && !rule.today.weekend) {
        if (rule.intradayAllowed) {
            range.flags |= service::kIntradayFlag;
        } else {
            range.to = TradingDayOnOrBefore(range.to - 1);
        }
    }
    // A day without trading gets no row, so it cannot end a range.
    const CalendarDay lastTrading = TradingDayOnOrBefore(range.to);
    if (lastTrading != range.to) {
        range.to = lastTrading;
        range.flags &= ~service::kIntradayFlag;
    }
    if (range.to < range.from) return std::nullopt;
    if (range.to == today) range.flags |= service::kTodayFlag;
    // Monday to today's Wednesday gets both flags and today alone only kTodayFlag; a single past
    // day has no flag yet and becomes history.
    if (range.to > range.from || (range.to == range.from && range.flags == 0)) range.flags |= service::kHistoryFlag;
    if (range.flags == 0) return std::nullopt;
    return range;
}

}  // namespace tickvane::fetch
