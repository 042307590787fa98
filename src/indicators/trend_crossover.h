#pragma once

#include <optional>
#include <span>

#include "drawings/attribute.h"
#include "indicators/bar_series.h"

namespace tickvane::indicators {

struct Crossover {
    int direction = 0;  // 1 the close broke above a line, -1 below
    BusinessDay day;
    float price = 0;  // the line's price on that day
};

// The latest bar in (from, to] whose close lies on the other side of one of the price-pane trend lines from the close
// before it. A line is straight in bars and runs from its first point to its second, or on without end when it
// extends automatically. Lines of indicator panes, other drawings and lines without length are ignored.
[[nodiscard]] std::optional<Crossover> FindTrendCrossover(const BarSeries& bars,
                                                          std::span<const drawings::Attribute* const> drawings,
                                                          BusinessDay from, BusinessDay to);

}  // namespace tickvane::indicators
