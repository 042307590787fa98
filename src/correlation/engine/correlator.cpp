#include "correlation/engine/correlator.h"

#include <algorithm>
#include <numeric>

#include <fmt/printf.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/holidays.h"

namespace tickvane::correlation {
namespace {

using marketdb::Weekday;

constexpr int kLastDateSlack = 4;  // business days a ticker's data may end before the range does
constexpr int kBaseTries = 5;
constexpr float kChangeOffset = 5e-6F;
constexpr float kRoundingOffset = 0.0005F;

bool IsHoliday(BusinessDay day) {
    return marketdb::daywk(marketdb::cfbday(day)) == Weekday::Holiday;
}

int StepOf(const CorrelationParams& params) {
    return params.weekly ? marketdb::kBusinessDaysPerWeek : 1;
}

// The first day that a series reads: the base day, of the week before the first date's on weekly series.
BusinessDay SeriesBase(const CorrelationParams& params) {
    return params.weekly ? params.firstDate - static_cast<int>(marketdb::bdaywk(params.firstDate)) + 4 - 5
                         : BaseDay(params);
}

// The last day that a series whose data serves up to `lastDate` reads: the tries for a base bar may reach past it.
BusinessDay SeriesEnd(const CorrelationParams& params, BusinessDay lastDate) {
    const BusinessDay end = params.weekly ? marketdb::FridayOfWeek(lastDate) : lastDate;
    return std::max(end, SeriesBase(params) + (kBaseTries - 1) * StepOf(params));
}

// Where a series starts: the day after the first base try with a close (and an index close, when relative to an
// index), the level there and the last closes met.
struct SeriesStart {
    BusinessDay day;
    double baseValue = 0;
    float lastClose = 0;
    float lastIndexClose = 0;
};

// Tries the days from `base` on; nothing, and logged, when none of them has the closes it needs. `index` is null
// for a series of the ticker alone.
std::optional<SeriesStart> FindStart(const PeriodCloses& closes, const PeriodCloses* index, BusinessDay base, int step,
                                     const std::string& symbol, const CorrelationParams& params, LogLines& faults) {
    SeriesStart start{.day = base};
    bool tickerMissing = true;
    bool indexMissing = true;
    bool found = false;
    for (int tries = 0; tries < kBaseTries && !found; ++tries, start.day += step) {
        const float close = closes.At(start.day);
        const float indexClose = index != nullptr ? index->At(start.day) : 0.0F;
        start.baseValue = index == nullptr ? close : indexClose > 0 ? close / indexClose : 1.0;
        start.lastClose = close;
        if (index != nullptr) start.lastIndexClose = indexClose;
        if (close > 0) tickerMissing = false;
        if (indexClose > 0) indexMissing = false;
        found = close > 0 && (index == nullptr || indexClose > 0);
    }
    if (found) return start;
    const std::string first = marketdb::bdate2str(base);
    if (tickerMissing)
        faults.push_back(fmt::sprintf("Pairloom - Cannot correlate %s. Need data for %s.", symbol, first));
    if (index != nullptr && indexMissing) {
        faults.push_back(fmt::sprintf("Pairloom - Error for RS Ticker %s. Need data for %s.",
                                      params.indexTicker->GetSymbol(), first));
    }
    return std::nullopt;
}

// The changes of a series, and how many of its periods had no close and took the last one instead.
struct Changes {
    ChangeSeries series;
    int zeroPeriods = 0;
};

// The period changes of the level, the close (or the close relative to the index's) over the base value, from the
// start to `end`. Daily series skip holidays.
Changes ChangesFrom(const PeriodCloses& closes, const PeriodCloses* index, SeriesStart start, BusinessDay end,
                    const CorrelationParams& params) {
    Changes changes;
    const int step = StepOf(params);
    double previous = 100.0;
    for (BusinessDay day = start.day; day <= end; day += step) {
        if (!params.weekly && IsHoliday(day)) continue;
        float close = closes.At(day);
        if (close <= 0) {
            ++changes.zeroPeriods;
            close = start.lastClose;
        }
        double level = 1.0;
        float indexClose = 0;
        if (index == nullptr) {
            if (start.baseValue != 0) level = close / start.baseValue * 100.0;
        } else {
            indexClose = index->At(day);
            if (indexClose <= 0) indexClose = start.lastIndexClose;
            if (indexClose != 0 && start.baseValue != 0) level = (close / indexClose) / start.baseValue * 100.0;
        }
        double change = previous != 0 ? (level - previous) / previous * 100.0 : 0.0;
        change += kChangeOffset;
        if (close > 0) start.lastClose = close;
        if (index != nullptr && indexClose > 0) start.lastIndexClose = indexClose;
        previous = level;
        changes.series.days.push_back(day);
        changes.series.changes.push_back(static_cast<float>(change));
    }
    return changes;
}

// False, with the fault, when more than half of the periods had no close; a series with some is warned of.
bool HasEnoughCloses(const Changes& changes, const std::string& symbol, LogLines& faults) {
    const auto count = static_cast<int>(changes.series.changes.size());
    if (count == 0 || static_cast<double>(changes.zeroPeriods) / count > 0.5) {
        faults.push_back(fmt::sprintf("Pairloom - %s - Too many days have zero closing prices.", symbol));
        return false;
    }
    if (changes.zeroPeriods > 0) {
        faults.push_back(fmt::sprintf("Pairloom - Warning for Ticker %s. Analysis may be misleading.", symbol));
        faults.push_back(fmt::sprintf("Pairloom - %s - has zero(es) for closing prices", symbol));
    }
    return true;
}

}  // namespace

BusinessDay BaseDay(const CorrelationParams& params) {
    if (params.weekly) return params.firstDate - static_cast<int>(marketdb::bdaywk(params.firstDate)) - 1;
    BusinessDay day = params.firstDate - 1;
    while (IsHoliday(day)) --day;
    return day;
}

std::optional<BusinessDay> CheckTickerDates(marketdb::Ticker& ticker, const CorrelationParams& params,
                                            LogLines& faults) {
    const std::string symbol = ticker.GetSymbol();
    if (ticker.GetLastDate() < ticker.GetFirstDate()) {
        faults.push_back(fmt::sprintf("Pairloom - Cannot correlate Ticker %s. No data exists.", symbol));
        return std::nullopt;
    }
    const BusinessDay base = BaseDay(params);
    if (ticker.GetFirstDate() > base) {
        faults.push_back(fmt::sprintf("Pairloom - For a correlation, Ticker %s needs data for %s.", symbol,
                                      marketdb::bdate2str(base)));
        return std::nullopt;
    }
    for (int i = 0; i <= kLastDateSlack; ++i) {
        if (ticker.GetLastDate() >= params.lastDate - i) return params.lastDate - i;
    }
    faults.push_back(
        fmt::sprintf("Pairloom - Ticker %s does not have data for %s.", symbol, marketdb::bdate2str(params.lastDate)));
    return std::nullopt;
}

PeriodCloses::PeriodCloses(marketdb::Ticker& ticker, BusinessDay base, BusinessDay last, int step)
    : base_(base), step_(step), first_(ticker.GetFirstDate()), bars_(ticker.ReadBars(base, last)) {}

float PeriodCloses::At(BusinessDay day) const {
    if (day < first_) return 0;
    const auto index = static_cast<std::size_t>((day - base_) / step_);
    return index < bars_.size() ? bars_[index].close : 0.0F;
}

// A bar's close does not depend on how far the read reaches, so the longest range serves every series.
PeriodCloses ReadIndexCloses(const CorrelationParams& params) {
    marketdb::Ticker& index = *params.indexTicker;
    (void)index.SetWeekly(params.weekly);
    return {index, SeriesBase(params), SeriesEnd(params, params.lastDate), StepOf(params)};
}

SeriesBuild BuildChangeSeries(marketdb::Ticker& ticker, const CorrelationParams& params, BusinessDay lastDate,
                              SeriesMode mode, const PeriodCloses* index) {
    const PeriodCloses* indexCloses = mode == SeriesMode::IndexRelative ? index : nullptr;
    const int step = StepOf(params);
    (void)ticker.SetWeekly(params.weekly);
    const BusinessDay base = SeriesBase(params);
    const PeriodCloses closes(ticker, base, SeriesEnd(params, lastDate), step);

    SeriesBuild build;
    const std::string symbol = ticker.GetSymbol();
    const auto start = FindStart(closes, indexCloses, base, step, symbol, params, build.startFaults);
    if (!start) return build;
    build.started = true;
    const BusinessDay end = params.weekly ? marketdb::FridayOfWeek(lastDate) : lastDate;
    Changes changes = ChangesFrom(closes, indexCloses, *start, end, params);
    if (!HasEnoughCloses(changes, symbol, build.closeFaults)) return build;
    changes.series.ranks = RankSeries(changes.series.changes);
    build.series = std::move(changes.series);
    return build;
}

std::vector<std::int16_t> RankSeries(std::span<const float> values) {
    std::vector<std::uint32_t> order(values.size());
    std::iota(order.begin(), order.end(), 0U);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
    std::vector<std::int16_t> ranks(values.size());
    std::int16_t rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || values[order[i]] != values[order[i - 1]]) ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}

double SpearmanRho(std::span<const std::int16_t> ranksA, std::span<const std::int16_t> ranksB) {
    const std::size_t n = std::min(ranksA.size(), ranksB.size());
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int d = ranksA[i] - ranksB[i];
        sum += static_cast<std::int64_t>(d) * d;
    }
    const auto count = static_cast<double>(n);
    const double denominator = count * (count * count - 1);
    if (denominator == 0) return 0.0;
    return 1.0 - 6.0 * static_cast<double>(sum) / denominator;
}

std::int16_t ThousandthsOf(double rho) {
    return static_cast<std::int16_t>((rho + static_cast<double>(kRoundingOffset)) * 1000);
}

std::int16_t CorrelateSeries(const ChangeSeries& a, const ChangeSeries& b) {
    if (a.days == b.days) {
        if (a.days.empty()) return kNoResult;
        return ThousandthsOf(SpearmanRho(a.ranks, b.ranks));
    }
    std::vector<float> valuesA;
    std::vector<float> valuesB;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.days.size() && j < b.days.size()) {
        if (a.days[i] < b.days[j]) {
            ++i;
        } else if (b.days[j] < a.days[i]) {
            ++j;
        } else {
            valuesA.push_back(a.changes[i++]);
            valuesB.push_back(b.changes[j++]);
        }
    }
    if (valuesA.empty()) return kNoResult;
    return ThousandthsOf(SpearmanRho(RankSeries(valuesA), RankSeries(valuesB)));
}

SeriesMode ModeForPair(const CorrelationParams& params, marketdb::ClassType a, marketdb::ClassType b) {
    const bool relative = params.removeIndex && a != marketdb::ClassType::Index && b != marketdb::ClassType::Index;
    return relative ? SeriesMode::IndexRelative : SeriesMode::Raw;
}

}  // namespace tickvane::correlation
