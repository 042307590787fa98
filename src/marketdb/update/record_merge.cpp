/*
 * Turns day records from outside into stored bars and breadth values. A record's day is checked
 * against the ticker's first date and its values against the width of their fields before anything
 * is written, so a refused record changes no stored day. The batch functions first hold the span
 * of days that their records will touch, then run the same merge as a single record, then flush.
 * The order of records matters, since a stored one can raise the last date, from which the next
 * one works out the gap it clears.
 */
#include "marketdb/update/record_merge.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/holidays.h"
#include "platform/log.h"

namespace tickvane::marketdb {

namespace {

constexpr std::int64_t kSharesPerStoredUnit = 100;

std::string ShortDate(CalendarDay day) {
    const Date date = j_to_dmy(day);
    return fmt::format("{:02}/{:02}/{:02}", date.month, date.day, date.year % 100);
}

std::string_view StorageName(StorageType storage) {
    switch (storage) {
        case StorageType::Fraction:
            return "nnn nn/32";
        case StorageType::FourDecimals:
            return "nnnnn.nnnn";
        case StorageType::Whole:
            return "nnnnnnnn";
        case StorageType::TwoDecimals:
            break;
    }
    return "nnnnn.nn";
}

// The first refused day of a ticker is logged with its date, so that its line in the import file can be found.
MergeResult Refuse(std::string_view symbol, BusinessDay day, TickerMerge& merge, std::string_view what) {
    if (!merge.refused) {
        // The origin may be unset, and calling an empty std::function throws, hence the test.
        const std::string where = merge.origin ? merge.origin(day) : std::string();
        platform::LogStringMessage("%s: on %s%s, %s; such days were not stored.", symbol, bdate2str(day),
                                   where.empty() ? where : ", " + where, what);
    }
    merge.refused = true;
    // Counts every refusal, while the log line above is written for the first one only.
    ++merge.refusedRecords;
    return MergeResult::DoesNotFit;
}

// Days after the last stored one read as no data once they are cleared.
void ClearDays(VPriceDataArray& prices, BusinessDay from, BusinessDay before) {
    // `before` itself is not cleared, and an empty range does nothing, as for a record on or
    // before the last stored day.
    for (BusinessDay day = from; day < before; ++day) prices[day] = tagPriceData{};
}

// A first date past the last date means that no bar is stored yet, so the gap starts at the first
// date. Otherwise it starts on the day after the last one: with last date 100 and a record for day
// 105, days 101 to 104 are cleared.
void ClearGap(Ticker& ticker, BusinessDay first, BusinessDay day, const DayUpdate& record) {
    if (first > ticker.GetLastDate()) {
        ClearDays(ticker.Prices(), first, day);
        if (day > first) {
            platform::LogStringMessage("%-8s: Suggest you change ticker start date to %s", ticker.GetSymbol(),
                                       ShortDate(record.date));
        }
    } else {
        ClearDays(ticker.Prices(), ticker.GetLastDate() + 1, day);
    }
}

// The trading day before, not before the ticker's first date.
BusinessDay PreviousDay(BusinessDay day, BusinessDay first) {
    // Steps back over holidays but stops at `first`, even when that is one. For `day` equal to
    // `first` the result is `first` - 1, so callers must compare it with `first` before using it
    // as an index.
    BusinessDay previous = day - 1;
    while (previous > first && isBdayHoliday(previous)) --previous;
    return previous;
}

// Refuses negative counts too, which the casts to unsigned fields would otherwise turn into huge
// ones.
bool FitsCount(std::int64_t value, std::int64_t maximum) {
    return value >= 0 && value <= maximum;
}

void FillFundBar(tagPriceData& bar, const DayUpdate& record, TickerMerge& merge) {
    // The stored high of a fund is its unadjusted price, which the distributions rebuild from the close; a record
    // gives one of its own only when it brings no close.
    if (record.close > 0) {
        bar.open = bar.high = bar.low = bar.close = record.close;
    } else if (record.high > 0) {
        bar.high = record.high;
    }
    // A fund's bar keeps its distribution in the volume field, times 1000: 0.125 is stored as 125.
    // MergeInto has checked the range before this cast.
    bar.volume = static_cast<std::uint32_t>(record.distribution);
    if (record.distribution != 0) merge.distributions = true;
}

// The dates only move forward, so a record for an older day replaces that day's bar without
// cutting off the later ones.
void RaiseLastDates(Ticker& ticker, BusinessDay day) {
    if (ticker.GetLastDate() < day) (void)ticker.SetLastDate(day);
    if (ticker.GetLastInterdayDate() < day) (void)ticker.SetLastInterdayDate(day);
}

}  // namespace

// A price fits when its whole part lies within the field's integer range, which is to say when the price lies
// strictly between the whole numbers just outside that range: no rounding needed. NaN fits nowhere.
bool FitsStorage(StorageType storage, double price) {
    // The argument only carries the type. For int16_t the price must lie between -32769 and 32768,
    // both excluded: 32767.99 fits, 32768 does not. The bounds are computed in double, which holds
    // them exactly, where int32_t would overflow at its maximum plus one.
    const auto fits = [price]<typename Whole>(Whole) {
        return price > static_cast<double>(std::numeric_limits<Whole>::min()) - 1 &&
               price < static_cast<double>(std::numeric_limits<Whole>::max()) + 1;
    };
    return storage == StorageType::Whole ? fits(std::int32_t{}) : fits(std::int16_t{});
}

namespace {

// What a merge into a ticker reads of it that no merge changes.
struct MergeTarget {
    BusinessDay first;
    bool fund = false;
    StorageType storage = StorageType::TwoDecimals;
};

// MergePriceRecords calls this once for a whole batch, MergePriceRecord again for each record.
MergeTarget TargetOf(const Ticker& ticker) {
    return {.first = ticker.GetFirstDate(),
            .fund = ticker.GetClass() == ClassType::MutualFund,
            .storage = ticker.GetStorageType()};
}

MergeResult MergeInto(Ticker& ticker, const MergeTarget& target, const DayUpdate& record, TickerMerge& merge) {
    const BusinessDay day = ctbday(record.date);
    const BusinessDay first = target.first;
    if (day < first) {
        ++merge.beforeFirstDate;
        return MergeResult::BeforeFirstDate;
    }
    const bool fund = target.fund;
    const auto storage = target.storage;
    // A zero price fits, so a missing open, high or close passes here and is dealt with further
    // down.
    for (const float price : {record.open, record.high, record.low, record.close}) {
        if (!FitsStorage(storage, price)) {
            return Refuse(ticker.GetSymbol(), day, merge,
                          fmt::format("a price of {} does not fit the storage type {}", price, StorageName(storage)));
        }
    }
    // The division drops odd shares: 1,250 are stored as 12. A fund's distribution is taken
    // undivided.
    const std::int64_t volume = fund ? record.distribution : record.volume / kSharesPerStoredUnit;
    // When the record brings a previous open interest, its openInterest field carries the previous
    // day's volume in shares, which is why it is divided here as well.
    const std::int64_t previousVolume = record.openInterest / kSharesPerStoredUnit;
    constexpr std::int64_t kMaxVolume = std::numeric_limits<std::uint32_t>::max();
    constexpr std::int64_t kMaxInterest = std::numeric_limits<std::int32_t>::max();
    if (!FitsCount(volume, kMaxVolume) || !FitsCount(previousVolume, kMaxVolume) ||
        !FitsCount(record.openInterest, kMaxInterest) || !FitsCount(record.previousOpenInterest, kMaxInterest)) {
        return Refuse(ticker.GetSymbol(), day, merge, "a volume or open interest does not fit its field");
    }

    // The day before matters only for a missing open or the previous day's values; finding it asks the calendar.
    const bool needsPrevious = !fund && (!(record.open > 0) || record.previousOpenInterest != 0);
    const bool hadData = first <= ticker.GetLastDate();
    // When no earlier bar is needed or none is stored, `first` stands in, which makes atStart true
    // and spares the calendar search and the read of a second bar.
    const BusinessDay previousDay = needsPrevious && hadData ? PreviousDay(day, first) : first;
    const bool atStart = previousDay <= first || !hadData;
    // Must come before RaiseLastDates, because the gap is measured from the last date as it was
    // before this record.
    ClearGap(ticker, first, day, record);
    auto& prices = ticker.Prices();
    // This is a copy, so the day's stored bar stays as it was until the assignment at the end.
    tagPriceData bar = prices[day];
    const tagPriceData previous = atStart ? bar : prices[previousDay];
    bar.weekday = bdaywk(day);
    bar.day = cfbday(day);
    if (fund) {
        FillFundBar(bar, record, merge);
    } else {
        bar.high = record.high;
        bar.low = record.low;
        bar.open = record.open > 0 ? record.open : previous.close;
        bar.close = record.close;
        bar.volume = static_cast<std::uint32_t>(volume);
        bar.openInterest = static_cast<std::int32_t>(record.openInterest);
        // Here the counts belong to the day before. With openInterest 250,000 and
        // previousOpenInterest 1,800, that day gets volume 2,500 and open interest 1,800, and this
        // day's open interest is stored as 0.
        if (record.previousOpenInterest != 0) {
            bar.openInterest = 0;
            if (!atStart) {
                tagPriceData& before = prices[previousDay];
                before.volume = static_cast<std::uint32_t>(previousVolume);
                before.openInterest = static_cast<std::int32_t>(record.previousOpenInterest);
            }
        }
    }
    // A fund record without a close keeps the close its stored bar already had, and so can still
    // pass. When it does not pass, only this day's bar is held back: the gap is cleared by now,
    // and the previous day's counts may be written.
    if (!(bar.close > 0)) return MergeResult::NoClose;
    prices[day] = bar;
    RaiseLastDates(ticker, day);
    return MergeResult::Stored;
}

}  // namespace

MergeResult MergePriceRecord(Ticker& ticker, const DayUpdate& record, TickerMerge& merge) {
    return MergeInto(ticker, TargetOf(ticker), record, merge);
}

namespace {

// Sets one series of a day's breadth; false when the value does not fit.
bool SetSeries(tagMarketData& data, BreadthSeries series, std::int64_t value) {
    constexpr std::int64_t kMaxIssues = std::numeric_limits<std::int16_t>::max();
    constexpr std::int64_t kMaxVolume = std::numeric_limits<std::int32_t>::max();
    const std::int64_t volume = value / kSharesPerStoredUnit;
    const auto issues = [&](std::int16_t& field) {
        if (!FitsCount(value, kMaxIssues)) return false;
        field = static_cast<std::int16_t>(value);
        // `field` refers into `data`, so the sum already includes the new value. It is taken in 64
        // bits and capped: three counts of 20,000 give 32,767, not a wrapped number.
        const std::int64_t total = std::int64_t{data.advancing} + data.declining + data.unchanged;
        data.totalIssues = static_cast<std::int16_t>(std::min(total, kMaxIssues));
        return true;
    };
    const auto volumes = [&](std::int32_t& field) {
        if (!FitsCount(volume, kMaxVolume)) return false;
        field = static_cast<std::int32_t>(volume);
        const std::int64_t total = std::int64_t{data.advancingVolume} + data.decliningVolume + data.unchangedVolume;
        data.totalVolume = static_cast<std::int32_t>(std::min(total, kMaxVolume));
        return true;
    };
    switch (series) {
        case BreadthSeries::NewHighs:
            if (!FitsCount(value, kMaxIssues)) return false;
            data.newHighs = static_cast<std::int16_t>(value);
            return true;
        case BreadthSeries::NewLows:
            if (!FitsCount(value, kMaxIssues)) return false;
            data.newLows = static_cast<std::int16_t>(value);
            return true;
        case BreadthSeries::AdvancingIssues:
            return issues(data.advancing);
        case BreadthSeries::DecliningIssues:
            return issues(data.declining);
        case BreadthSeries::UnchangedIssues:
            return issues(data.unchanged);
        case BreadthSeries::AdvancingVolume:
            return volumes(data.advancingVolume);
        case BreadthSeries::DecliningVolume:
            return volumes(data.decliningVolume);
        case BreadthSeries::UnchangedVolume:
            return volumes(data.unchangedVolume);
        case BreadthSeries::TotalVolume:
            if (!FitsCount(volume, kMaxVolume)) return false;
            data.totalVolume = static_cast<std::int32_t>(volume);
            // The unchanged volume becomes what the other two leave of the total: 10,000,000
            // shares are stored as 100,000, and with 60,000 advancing and 30,000 declining, 10,000
            // remain. It is 0 when the two exceed the total. A part merged afterwards computes the
            // total anew from the three parts, so the order of the series counts.
            data.unchangedVolume = static_cast<std::int32_t>(
                std::max<std::int64_t>(0, volume - data.advancingVolume - data.decliningVolume));
            return true;
        // No series changes, yet the caller still stores the day and reports it as stored.
        case BreadthSeries::None:
            break;
    }
    return true;
}

}  // namespace

MergeResult MergeBreadthRecord(Market& market, const BreadthUpdate& record, TickerMerge& merge) {
    const BusinessDay day = ctbday(record.date);
    if (day < market.GetFirstDate()) {
        ++merge.beforeFirstDate;
        return MergeResult::BeforeFirstDate;
    }
    // Each record carries a single series, so the day is read first and written back whole, which
    // keeps the series merged before. Unlike a price merge, this clears no gap.
    tagMarketData data = market.Breadth()[day];
    data.weekday = bdaywk(day);
    data.day = cfbday(day);
    if (!SetSeries(data, record.series, record.value)) {
        return Refuse(market.GetSymbol(), day, merge,
                      fmt::format("a breadth value of {} does not fit its field", record.value));
    }
    market.Breadth()[day] = data;
    RaiseLastDates(market, day);
    return MergeResult::Stored;
}

namespace {

// The first and last of the days at or after `first`; nothing when there are none.
template <typename Record>
std::optional<std::pair<BusinessDay, BusinessDay>> DaysReached(std::span<const Record> records, BusinessDay first) {
    // Records may come in any order. Days 12, 10 and 15 with `first` at 11 give 12 to 15.
    std::optional<std::pair<BusinessDay, BusinessDay>> days;
    for (const Record& record : records) {
        const BusinessDay day = ctbday(record.date);
        if (day < first) continue;
        if (!days) {
            days.emplace(day, day);
        } else {
            days->first = std::min(days->first, day);
            days->second = std::max(days->second, day);
        }
    }
    return days;
}

}  // namespace

void MergePriceRecords(Ticker& ticker, std::span<const DayUpdate> records, TickerMerge& merge) {
    const BusinessDay first = ticker.GetFirstDate();
    if (const auto days = DaysReached(records, first)) {
        // Besides the records' own days, a merge reads the trading day before its day and clears the days after
        // the last one stored.
        const BusinessDay last = ticker.GetLastDate();
        // The same rule as in ClearGap, so that the days it clears are held too. With last date
        // 100 and records for days 105 to 110, the hold runs from 101 to 110. With last date 200
        // there is no gap, and it starts at the trading day before 105.
        const BusinessDay gapStart = first > last ? first : last + 1;
        BusinessDay from = std::max(first, PreviousDay(days->first, first));
        if (gapStart < days->second) from = std::min(from, gapStart);
        ticker.Prices().HoldDays(from, days->second);
    }
    const MergeTarget target = TargetOf(ticker);
    // Runs even when no day was held, since records before the first date still have to be
    // counted.
    for (const DayUpdate& record : records) (void)MergeInto(ticker, target, record, merge);
    ticker.Prices().Flush();
}

void MergeBreadthRecords(Market& market, std::span<const BreadthUpdate> records, TickerMerge& merge) {
    if (const auto days = DaysReached(records, market.GetFirstDate())) {
        // A breadth merge touches neither the day before nor a gap, so the records' own span is
        // enough.
        market.Breadth().HoldDays(days->first, days->second);
    }
    for (const BreadthUpdate& record : records) (void)MergeBreadthRecord(market, record, merge);
    market.Breadth().Flush();
}

}  // namespace tickvane::marketdb
