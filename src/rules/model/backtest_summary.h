#pragma once

#include <array>
#include <string>
#include <vector>

#include "rules/model/backtest_results.h"
#include "rules/model/report.h"

// How the results of a back test are shown: the table of its figures, and a report of its positions.
namespace tickvane::rules {

// A line of the summary table: a label, then the values over all trades, winners, losers and neutral trades.
using SummaryLine = std::array<std::string, 5>;

// The 21 lines of the summary of a result file's header.
[[nodiscard]] std::vector<SummaryLine> SummaryLines(const TestHeader& header);

// An empty positions report: its columns, with a column of the index's change when the test names an index.
[[nodiscard]] Report PositionsReport(const std::string& index);
void AddPositionRow(Report& report, const TestPosition& position);

}  // namespace tickvane::rules
