#pragma once

#include <string>
#include <vector>

#include "chart/core/model/pane.h"
#include "chart/core/model/price_series.h"

// The levels of a pane's vertical scale: where grid lines run and which of them carry a label.
namespace tickvane::chart {

struct ScaleLevel {
    int y = 0;
    std::string label;  // empty where a label would crowd the one above it
};

// The number of the indicator whose scale steps by ten units.
inline constexpr indicators::IndNumber kTenStepIndicator{27};

struct LevelRequest {
    ValueScale scale;
    Rect plot;
    int textHeight = 12;
    StorageCode storage = StorageCode::TwoDecimals;
    bool tenSteps = false;  // the pane of indicator 27
    double boxStep = 0;     // the point-and-figure pane's box size in scaled units; 0 elsewhere
    bool log = false;
};

// Linear: multiples of a step that doubles until the labels have room. Log: prices downward from the top level in
// the same steps, each label at least a text height below the last.
[[nodiscard]] std::vector<ScaleLevel> ScaleLevels(const LevelRequest& request);

// "12.50", "(3.25)" for negatives, whole numbers above 999999, four decimals for prices stored with four.
[[nodiscard]] std::string FormatLevel(double value, StorageCode storage);

// The characters of the widest label a price scale can show for prices between `lowest` and `highest`, with room
// for the range to be widened past the highest price when it is fitted.
[[nodiscard]] int WidestPriceLabel(double lowest, double highest, StorageCode storage);

}  // namespace tickvane::chart
