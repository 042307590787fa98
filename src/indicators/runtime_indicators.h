#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "indicators/catalogue.h"
#include "indicators/indicator_keys.h"

// Indicators defined while a program runs, appended after the built-in ones: the charts' custom indicators. Their
// numbers are stored in drawings and preferences like those of the built-in ones.
namespace tickvane::indicators {

struct RuntimeIndicator {
    int number = 0;
    std::string name;
    Placement placement = Placement::Decimals;
    int plotClass = 2;
    std::shared_ptr<const LineEvaluator> evaluator;
};

// The built-in indicators followed by the run-time ones. A set never changes; libraries keep the one they were built
// from until they reload.
struct IndicatorSet {
    std::deque<std::string> names;  // the run-time indicators' names, which their specs view
    std::vector<IndicatorSpec> specs;
};

[[nodiscard]] std::shared_ptr<const IndicatorSet> CurrentIndicators();
// Replaces the run-time indicators. The stored preferences learn them at once, so that their selection and order
// survive a restart; libraries pick them up when built or reloaded. Numbers of built-in indicators are ignored.
void SetRuntimeIndicators(const std::vector<RuntimeIndicator>& indicators);

// Ids are positions, so they move when run-time indicators come or go. These are the ids in `after` of the
// indicators that have `ids` in `before`, in the same order; an indicator that is gone is left out.
[[nodiscard]] std::vector<IndId> RenumberedIds(std::span<const IndId> ids, const IndicatorSet& before,
                                               const IndicatorSet& after);

}  // namespace tickvane::indicators
