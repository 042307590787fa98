/*
 * Works out the day the reports are made for, and whether that day ends its week.
 * DefaultReportDate starts from the clock, steps back over weekends and over a day whose market
 * has not closed, and GetBDayReportDate then holds the result to the newest data. That newest date
 * comes from a pass over the tickers of the master table, made anew on each call.
 */
#include "reports/db/report_day.h"

#include <algorithm>

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/holidays.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/home.h"
#include "platform/ini_file.h"

namespace tickvane::reports::db {

namespace {

constexpr std::string_view kCommunicationsName = "qorcom.ini";
constexpr int kDefaultMarketClose = 1800;

bool IsTradingDay(marketdb::CalendarDay day) {
    // Holds only while Weekday numbers Saturday and Sunday after Friday.
    return static_cast<int>(marketdb::daywk(day)) <= static_cast<int>(marketdb::Weekday::Friday);
}

}  // namespace

marketdb::BusinessDay DefaultReportDate() {
    // HHMM is split by division below: 1630 gives 1630 / 100 = 16 hours and 1630 % 100 = 30
    // minutes.
    const int close =
        platform::IniFile(platform::InHome(kCommunicationsName)).GetInt("config", "MktClose", kDefaultMarketClose);
    marketdb::CalendarDay day = marketdb::GetRealDosDate();
    bool stepped = false;
    while (!IsTradingDay(day)) {
        --day;
        stepped = true;
    }
    // A day reached by stepping back has already closed, so the clock no longer matters: Saturday
    // at 10:00 gives Friday, where a second step would give Thursday. Monday at 10:00, with the
    // close at 1800, steps over Sunday and Saturday to Friday.
    if (!stepped && marketdb::GetDosTime() < marketdb::hms_to_t(close / 100, close % 100, 0)) {
        do {
            --day;
        } while (!IsTradingDay(day));
    }
    return marketdb::ctbday(day);
}

marketdb::BusinessDay GetBDayReportDate(std::optional<marketdb::BusinessDay> newestData) {
    const marketdb::BusinessDay day = DefaultReportDate();
    // Without data the default day stands; with data up to Wednesday, a default of Friday becomes
    // Wednesday.
    return newestData && *newestData < day ? *newestData : day;
}

bool isEndofWeek(marketdb::BusinessDay day) {
    // On a Friday the loop has no day to look at and the answer is true. A Thursday ends the week
    // only when its Friday is a holiday.
    for (marketdb::BusinessDay later = day + 1; later <= marketdb::FridayOfWeek(day); ++later) {
        if (!marketdb::isBdayHoliday(later)) return false;
    }
    return true;
}

bool ShouldWeeklyReportPrint(std::string_view dateText) {
    return isEndofWeek(marketdb::str2bdate(dateText));
}

marketdb::BusinessDay GetBDayReportDate() {
    return GetBDayReportDate(NewestDataDate());
}

std::optional<std::string> NoDataForReportDay(marketdb::BusinessDay day) {
    const auto newest = NewestDataDate();
    if (!newest) {
        return "There are no prices yet: import them with \"ferrex i RUNFILE\", as docs/load-your-own-csv-files.md "
               "shows.";
    }
    if (day <= *newest) return std::nullopt;
    return fmt::format(
        "No ticker has data for {}: the data ends on {}. Nothing was reset; the reports stay as they "
        "were.",
        marketdb::bdate2str(day), marketdb::bdate2str(*newest));
}

std::optional<marketdb::BusinessDay> NewestDataDate() {
    const platform::QuietLibErrors quiet;
    marketdb::MasterList master(platform::OpenMode::Read);
    // An unreadable table and one without data give the same empty result, so NoDataForReportDay
    // answers both with the import message.
    if (master.isBad()) return std::nullopt;
    std::optional<marketdb::BusinessDay> newest;
    for (const marketdb::SymDesc& ticker : master.AllTickers()) {
        // A ticker without bars has its last date before its first, or none.
        if (ticker.lastData == marketdb::kNoDate || ticker.lastData < ticker.firstDate) continue;
        if (!newest || *newest < ticker.lastData) newest = ticker.lastData;
    }
    return newest;
}

}  // namespace tickvane::reports::db
