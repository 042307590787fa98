/*
 * Holds what a run shares while it goes through its tickers: the report day, the period and the
 * intraday flag, with progress and failures passed on to the context. Begin comes first and Record
 * last, since the intraday flag may still change while tickers are noted.
 */
#include "reports/generator/engine/ticker_pass.h"

#include <string>

#include "platform/log.h"

namespace tickvane::reports::generator {

TickerPass::TickerPass(GenerationContext& context, std::string_view reports, ReportDay day)
    : context_(context), reports_(reports), day_(day.day), weekly_(context.IsWeekly()), intraday_(day.intraday) {}

bool TickerPass::Begin() {
    auto& progress = context_.Progress();
    progress.SetTitle(std::string(weekly_ ? "Weekly " : "Daily ") + std::string(reports_));
    progress.SetLine1("Processing...");
    return context_.ReportDb().IsOpen();
}

std::unique_ptr<OpenedTicker> TickerPass::Open(const marketdb::SymDesc& record) {
    auto ticker = OpenedTicker::Open(record, weekly_, day_);
    if (!ticker) NoteUnreadable(record);
    return ticker;
}

// The context remembers the symbols already noted, so a repeat skips both the log entry and the
// failure.
void TickerPass::NoteUnreadable(const marketdb::SymDesc& record) {
    // The stock run of the pass may have logged it already.
    if (!context_.MemberSignalsOfPass().NoteUnreadable(record.ticker)) return;
    platform::LogMessage(platform::Show::No, kTickerUnreadableMessage, record.ticker);
    if (HasPriceFile(record)) context_.NoteFailure();
}

void TickerPass::NoteLastData(const marketdb::SymDesc& record) {
    // The flag is only ever raised: one ticker with data of the report day newer than its
    // end-of-day data marks the whole run, and later tickers do not reset it.
    if (!weekly_ && record.lastData > record.lastInterdayDate && record.lastData == day_) intraday_ = true;
}

void TickerPass::ShowTicker(const marketdb::SymDesc& record) {
    context_.Progress().SetLine2(record.ticker);
    context_.Progress().SetLine3(record.description);
}

void TickerPass::EndScan() {
    context_.Progress().SetLine2("");
    context_.Progress().SetLine3("");
}

db::Status TickerPass::Record(std::string_view letter, bool trendlines) {
    return RecordRun(context_, letter, day_, intraday_, trendlines);
}

}  // namespace tickvane::reports::generator
