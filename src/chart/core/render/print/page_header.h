#pragma once

#include <QPainter>
#include <optional>
#include <string>

#include "chart/core/model/historical_chart.h"

// The two lines on top of each printed page of a chart: the dates it shows and the page number, then the ticker
// with its close on the right edge's bar and, for a rated ticker, its expert rating there.
namespace tickvane::chart {

struct HeaderRating {
    int up = 0;
    int down = 0;
};

struct HeaderFacts {
    BusinessDay from;
    BusinessDay to;
    bool weekly = false;
    std::string description;  // may be empty
    std::string close;        // as the ticker's price format writes it
    std::optional<HeaderRating> rating;
    int page = 1;
};

struct HeaderLines {
    std::string dates;  // left on line 1
    std::string page;   // right on line 1
    std::string ticker;
};

[[nodiscard]] HeaderLines HeaderText(const HeaderFacts& facts);

// The dates from the chart as it is laid out for the page: from the left edge of the page's first pane (the first
// column that the point-and-figure pane shows, when that pane comes first) to the right edge's bar. `rating` is the
// main ticker's on the right edge's bar, for a rated ticker.
[[nodiscard]] HeaderFacts HeaderFactsOf(const HistoricalChart& chart, int page, std::optional<HeaderRating> rating);

void PaintHeader(QPainter& painter, const HeaderLines& lines, Rect area, const QColor& color);

}  // namespace tickvane::chart
