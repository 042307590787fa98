#pragma once

#include <memory>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/sym_desc.h"
#include "reports/db/database_error.h"
#include "reports/generator/engine/generation_context.h"
#include "reports/generator/engine/report_steps.h"
#include "reports/generator/engine/ticker_bars.h"

// What the stock, group and fund runs do alike around the tickers they report: the progress window, the opening
// of a ticker, the log of one that cannot be opened, and whether the day's data is intraday.
namespace tickvane::reports::generator {

// `context` must outlive the pass. Used on the run's thread only.
class TickerPass {
public:
    // `reports` names the set on the progress window, as in "Daily Stock Reports".
    TickerPass(GenerationContext& context, std::string_view reports, ReportDay day);

    [[nodiscard]] marketdb::BusinessDay Day() const { return day_; }
    [[nodiscard]] bool IsWeekly() const { return weekly_; }
    [[nodiscard]] bool IsIntraday() const { return intraday_; }

    // Shows the set's title; false when the report database is not open, which fails the run.
    [[nodiscard]] bool Begin();

    // The ticker's bars up to the report day; nothing, and the ticker logged, when its price file cannot be opened.
    [[nodiscard]] std::unique_ptr<OpenedTicker> Open(const marketdb::SymDesc& record);
    // Logs a ticker whose price file cannot be opened, once in a pass. One that has a price file is damaged rather
    // than gone, and the run then does not count as a success.
    void NoteUnreadable(const marketdb::SymDesc& record);

    // A daily run holds intraday data once a ticker's last data, of the report day, is newer than its last
    // end-of-day data.
    void NoteLastData(const marketdb::SymDesc& record);

    // The ticker being reported, under the title.
    void ShowTicker(const marketdb::SymDesc& record);
    // The scan is over: the ticker lines are cleared.
    void EndScan();

    // Records that the set (`letter`) was made for the day, as intraday data when it was.
    [[nodiscard]] db::Status Record(std::string_view letter, bool trendlines);

private:
    GenerationContext& context_;
    std::string_view reports_;
    marketdb::BusinessDay day_;
    bool weekly_;
    bool intraday_;
};

}  // namespace tickvane::reports::generator
