#pragma once

#include "reports/db/database_files.h"

// What a print run of the marked reports prints, and from which period's database.
namespace tickvane::reports::generator {

// The catalogue's print folders: four daily, four weekly, and the summaries.
inline constexpr int kFirstPrintFolder = 1000;
inline constexpr int kFirstWeeklyPrintFolder = 1004;
inline constexpr int kSummaryPrintFolder = 1008;

// The weekly folders are printed only with `weekly`; the daily ones and the summaries always.
[[nodiscard]] bool PrintsFolder(int folder, bool weekly);

// The period whose database a report of the folder is read from. The summaries read the weekly reports with
// `weekly`, the daily ones without; the trend-line and expert-rating reports read their own period wherever they
// stand, and leave the reports after them as they were.
[[nodiscard]] db::Period PeriodOfPrintedReport(int folder, int code, bool weekly);

}  // namespace tickvane::reports::generator
