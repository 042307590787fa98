#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/ticker.h"

// Spearman's rank correlation of two tickers' period-to-period price changes, daily or weekly, optionally relative
// to a market index. Faults are lines for the system message log; nothing here shows a box.
namespace tickvane::correlation {

using marketdb::BusinessDay;

// The parameters of a run. The index ticker belongs to the run and is opened for as long as it lasts; only the run's
// thread reads it.
struct CorrelationParams {
    std::int16_t matchTaskType = 0;  // 0 all pairs, 1 Source B limited to the components of Source A
    bool weekly = true;
    BusinessDay firstDate;
    BusinessDay lastDate;
    bool removeIndex = true;
    std::string rsIndex = "SPX";
    marketdb::Ticker* indexTicker = nullptr;
};

inline constexpr std::int16_t kAllPairs = 0;
inline constexpr std::int16_t kComponents = 1;

// A correlation in thousandths, or none.
inline constexpr std::int16_t kNoResult = 10000;

enum class SeriesMode { Raw, IndexRelative };

// A ticker's changes, each with the day of the bar that ends its period.
struct ChangeSeries {
    std::vector<BusinessDay> days;
    std::vector<float> changes;
    // Dense ranks of all the changes, for pairs whose days are the same.
    std::vector<std::int16_t> ranks;
};

// Lines for the system message log, in their order. The correlator logs nothing itself: the run writes the lines
// where one thread would have, wherever the series were built.
using LogLines = std::vector<std::string>;

// The last day of the range that `ticker` can serve: `params.lastDate` or up to 4 business days earlier. Nothing,
// with the fault added to `faults`, when it has no data, starts after the base day or ends 5 or more days early.
[[nodiscard]] std::optional<BusinessDay> CheckTickerDates(marketdb::Ticker& ticker, const CorrelationParams& params,
                                                          LogLines& faults);

// The base day of a range: weekly, the Friday before the first date's week; daily, the last business day before the
// first date that is no holiday.
[[nodiscard]] BusinessDay BaseDay(const CorrelationParams& params);

// A ticker's closes from a base day on, one for each period; days before its first date, and those past the last day
// read, read as 0.
class PeriodCloses {
public:
    // `ticker` must be in the period of `step` (1 daily, 5 weekly).
    PeriodCloses(marketdb::Ticker& ticker, BusinessDay base, BusinessDay last, int step);

    [[nodiscard]] float At(BusinessDay day) const;

private:
    BusinessDay base_;
    int step_;
    BusinessDay first_;
    std::vector<marketdb::tagPriceData> bars_;
};

// The closes of `params.indexTicker`, switched to the run's period, over every range that a series of the run reads:
// read once for a run, and shared by the series relative to it.
[[nodiscard]] PeriodCloses ReadIndexCloses(const CorrelationParams& params);

// A ticker's series with what building it logs, split where a run asks whether to go on: once a base bar is found.
struct SeriesBuild {
    bool started = false;                // a base bar was found
    LogLines startFaults;                // why none was
    LogLines closeFaults;                // of periods without a close
    std::optional<ChangeSeries> series;  // ranked; nothing when not started or too many closes are zero
};

// The changes from the base bar up to `lastDate`, the ticker switched to the run's period first. Index-relative
// series divide by the closes of `index` (from ReadIndexCloses; when null the series is raw); the index's days before
// its first date read as close 0. Touches nothing but `ticker`, so that a worker thread may build it.
[[nodiscard]] SeriesBuild BuildChangeSeries(marketdb::Ticker& ticker, const CorrelationParams& params,
                                            BusinessDay lastDate, SeriesMode mode, const PeriodCloses* index);

// Dense ascending ranks from 1: equal values share a rank, the next distinct value has the next integer.
[[nodiscard]] std::vector<std::int16_t> RankSeries(std::span<const float> values);

// 1 - 6 sum(d^2) / (n (n^2 - 1)); 0 for fewer than two pairs.
[[nodiscard]] double SpearmanRho(std::span<const std::int16_t> ranksA, std::span<const std::int16_t> ranksB);

// rho in thousandths: (rho + 0.0005) x 1000 truncated, so that -1 gives -999.
[[nodiscard]] std::int16_t ThousandthsOf(double rho);

// The correlation of two series over the days both have, in thousandths; kNoResult when they share none.
[[nodiscard]] std::int16_t CorrelateSeries(const ChangeSeries& a, const ChangeSeries& b);

// Whether a pair of tickers is correlated on index-relative changes.
[[nodiscard]] SeriesMode ModeForPair(const CorrelationParams& params, marketdb::ClassType a, marketdb::ClassType b);

}  // namespace tickvane::correlation
