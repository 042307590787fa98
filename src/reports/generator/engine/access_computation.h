#pragma once

#include <array>
#include <cstdint>

#include "indicators/indicator_library.h"
#include "reports/db/database.h"
#include "reports/db/database_error.h"
#include "reports/generator/engine/access_phases.h"
#include "reports/generator/engine/generation_context.h"
#include "reports/generator/engine/price_history.h"

// The breadth of the whole stock market over its last 166 trading days: how many stocks show each of sixteen
// conditions on each day, turned into trend phases for the market log.
namespace tickvane::reports::generator {

class AccessComputation {
public:
    // The window ends with the last trading day up to `reportDay`. `constants` must outlive this object.
    AccessComputation(const RunConstants& constants, BusinessDay reportDay);

    // Counts one stock; `library` holds its bars. Each bar counts on its own day of the window.
    void AddTicker(const PriceHistory& prices, indicators::IndicatorLibrary& library);

    // Adds the counts of `other`, which counted other stocks over the same window, as if this one had counted them.
    void Add(const AccessComputation& other);

    // Writes the phases of the counts and the number of stocks into the report day's market log row. Nothing is
    // written when no stock had data on the report day.
    [[nodiscard]] db::Status Store(db::Database& marketLog, platform::Show show) const;

    // The number of stocks counted on the report day.
    [[nodiscard]] int StocksOnReportDay() const { return counts_[kStockCount][kAccessDays - 1]; }

    // Indexes of the count series.
    static constexpr std::size_t kNewLow = kNewLowSeries;
    static constexpr std::size_t kNewHigh = kNewHighSeries;
    static constexpr std::size_t kBullish = kBullishSeries;
    static constexpr std::size_t kBearish = kBearishSeries;
    static constexpr std::size_t kStockCount = kStockCountSeries;

private:
    void CountBar(const PriceHistory& prices, indicators::IndicatorLibrary& library, std::size_t bar, std::size_t day);
    [[nodiscard]] bool IsNewExtreme(const PriceHistory& prices, std::size_t bar, bool high) const;

    const RunConstants& c_;
    BusinessDay reportDay_;
    std::array<BusinessDay, kAccessDays> days_{};
    AccessCountTable counts_{};
};

// Day classification from the ADX and directional movement: 2 or 3 bullish, 4 or 5 bearish, 1 neither.
[[nodiscard]] int ClassifyDay(float slopeAdx, float gap, float value, float slopeDirectional);

}  // namespace tickvane::reports::generator
