#pragma once

#include <span>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "reports/db/database_error.h"
#include "reports/generator/engine/command_line.h"
#include "reports/generator/engine/generation_context.h"

// The steps that the driver and every generator share: the run parameters in, what the run used out.
namespace tickvane::reports::generator {

// The report runs that the report profile switches on for the report day, in the order S G M L s g m; the weekly
// ones only when the day ends a report week.
[[nodiscard]] ReportLetters GetProfileReportLetters(marketdb::BusinessDay reportDay);

// The day a generator reports: a weekly run off a week's end reports the Friday of its week, as intraday data.
struct ReportDay {
    marketdb::BusinessDay day;
    bool intraday = false;
};
[[nodiscard]] ReportDay ReportDayOfRun(bool weekly, marketdb::BusinessDay day);

// The constants of the period's criteria table for the next generation, in table order, into the context.
[[nodiscard]] db::Status LoadCriteriaConstants(GenerationContext& context);
// The constants of the rows of `period`'s criteria table for the next generation whose ID is `firstId` or more, in
// table order, as many as `values` holds; the values after the last row are left as they are.
[[nodiscard]] db::Status LoadCriteriaConstantsFrom(GenerationContext& context, db::Period period, int firstId,
                                                   std::span<short> values);
// The run criteria and the trend-score weights of the period, into the context.
[[nodiscard]] db::Status LoadRunCriteria(GenerationContext& context);
[[nodiscard]] db::Status LoadTrendWeights(GenerationContext& context);

// Which rows of the last generation's criteria table a generator stores.
enum class ReportKind { Stock = 1, GroupSector = 2, MarketLog = 3, MutualFund = 4 };

// Writes the constants a generator used into the last generation's criteria table of the period. Stock values are
// taken by row position, every row using one; the others' values are those of their own rows in order.
[[nodiscard]] db::Status StoreReportCriteria(GenerationContext& context, ReportKind kind,
                                             std::span<const short> values);

// Writes the run criteria that the pass's letters used into the last generation's row of the period.
[[nodiscard]] db::Status StoreGlobalCriteria(GenerationContext& context, const ReportLetters& letters);
[[nodiscard]] db::Status StoreTrendScoreConstants(GenerationContext& context);

// Records that the set ("S", "G", "M", "L") was made for the day; with `trendlines`, the trend-line set too.
[[nodiscard]] db::Status RecordRun(GenerationContext& context, std::string_view letter, marketdb::BusinessDay day,
                                   bool intraday, bool trendlines);

}  // namespace tickvane::reports::generator
