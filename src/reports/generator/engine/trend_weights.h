#pragma once

#include <memory>
#include <vector>

#include "indicators/indicator_library.h"
#include "marketdb/tickers/class_type.h"
#include "reports/db/trend_score_sets.h"
#include "reports/generator/engine/indicator_override.h"

// The run's trend-score constants set into the indicators that the trend score reads, for one ticker's score.
namespace tickvane::reports::generator {

// Groups take the group weights, sectors the sector weights, every other class the stock weights. The library's
// constants are back as they were once this object is gone; `library` must outlive it.
class ScopedTrendWeights {
public:
    ScopedTrendWeights(indicators::IndicatorLibrary& library, const db::TrendWeights& weights,
                       marketdb::ClassType type);

private:
    std::vector<std::unique_ptr<ScopedConstants>> overrides_;
};

}  // namespace tickvane::reports::generator
