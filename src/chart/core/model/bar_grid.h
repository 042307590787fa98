#pragma once

#include <optional>
#include <vector>

#include "chart/core/model/pane.h"
#include "chart/core/model/price_series.h"

// Where bars stand along a pane: right to left from the current bar, one step apart, gaps taking no place.
namespace tickvane::chart {

struct PlacedBar {
    BusinessDay day;
    int x = 0;  // the bar's centre
};

class BarGrid {
public:
    // `series` must outlive the grid.
    BarGrid(const PriceSeries& series, BusinessDay current, int step, int left, int right);

    [[nodiscard]] int Step() const { return step_; }
    // The centre of the current bar.
    [[nodiscard]] int RightX() const { return right_ - step_ / 2 + 1; }
    // The bars that lie inside, newest first.
    [[nodiscard]] const std::vector<PlacedBar>& Visible() const { return visible_; }
    // The bar's x, for any day of its week on a weekly chart; nothing when it is after the current bar or off the
    // left edge.
    [[nodiscard]] std::optional<int> X(BusinessDay day) const;
    // The bar nearest to x from the right; the first date when the data ends first.
    [[nodiscard]] BusinessDay BarAt(int x) const;
    // The oldest bar shown, or the first date.
    [[nodiscard]] BusinessDay FirstVisible() const;

private:
    const PriceSeries& series_;
    int step_;
    int left_;
    int right_;
    std::vector<PlacedBar> visible_;
};

}  // namespace tickvane::chart
