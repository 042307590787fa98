#include "reports/generator/engine/run_plan.h"

namespace tickvane::reports::generator {

namespace {

bool SpanEndsAWeek(BusinessDay start, BusinessDay end, const WeekEndTest& endsWeek) {
    for (BusinessDay day = start; day <= end; ++day) {
        if (endsWeek(day)) return true;
        if (day == end) break;  // the count is 16 bits: never step past its last day
    }
    return false;
}

std::string LettersOfPasses(const ReportLetters& letters, bool daily, bool weekly) {
    std::string purged;
    for (const char letter : std::string_view("SGM")) {
        if (daily && letters.Has(letter)) purged += letter;
    }
    for (const char letter : std::string_view("sgm")) {
        if (weekly && letters.Has(letter)) purged += letter;
    }
    return purged;
}

}  // namespace

RunPlan PlanRun(const GeneratorCommandLine& line, const ReportLetters& letters, const WeekEndTest& endsWeek) {
    const BusinessDay end = line.end.value_or(BusinessDay{});
    const BusinessDay start = line.start.value_or(end);
    const bool rebuild = line.form == RunForm::Rebuild || line.form == RunForm::RebuildAndPrint;

    RunPlan plan{.reportDay = end, .letters = letters};
    plan.daily = letters.HasDaily();
    const bool weekEnds = letters.HasWeekly() && SpanEndsAWeek(start, end, endsWeek);
    plan.weekly = weekEnds;
    if (!plan.daily && !plan.weekly) plan.weekly = letters.HasWeekly();

    if (rebuild) {
        // A weekly pass that runs only because its letters stand alone, with no week's end in the span, goes on in
        // wrpts.mdb as it is: the reset and the clearing of the report dates follow the week's end.
        plan.resetDaily = plan.daily;
        plan.resetWeekly = weekEnds;
        plan.purgePeriods = plan.daily || weekEnds;
    } else {
        plan.purgeLetters = LettersOfPasses(letters, plan.daily, plan.weekly);
    }
    return plan;
}

}  // namespace tickvane::reports::generator
