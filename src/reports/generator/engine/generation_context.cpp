/*
 * Carries out the changes of period and message display for a run, and answers its cancel tests
 * from the database state and the progress object.
 */
#include "reports/generator/engine/generation_context.h"

namespace tickvane::reports::generator {

GenerationContext::GenerationContext(platform::Progress& progress, platform::Show show, db::Period period)
    : progress_(progress), show_(show), databases_(period, show) {}

void GenerationContext::SetPeriod(db::Period period) {
    if (period == databases_.GetPeriod()) return;
    databases_.CloseReportDb();
    databases_.SetPeriod(period);
    memberSignals_.Clear();
}

void GenerationContext::SetShow(platform::Show show) {
    show_ = show;
    databases_.SetShowErrors(show);
}

bool GenerationContext::CheckCancel(std::string_view prompt) {
    // A failed open stops the run without asking, whatever the prompt.
    if (databases_.HasFailedToOpen()) return true;
    if (!progress_.Canceled()) return false;
    if (!prompt.empty() && progress_.Ask(prompt, false)) return true;
    if (prompt.empty() && beep_) beep_();
    // Reached only when the run goes on; otherwise the same press could count again at the next
    // test.
    progress_.ResetCancel();
    return false;
}

}  // namespace tickvane::reports::generator
