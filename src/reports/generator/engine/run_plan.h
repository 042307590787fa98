#pragma once

#include <functional>
#include <string>

#include "reports/generator/engine/command_line.h"

// Which databases a run resets, which report dates it clears and which passes it runs.
namespace tickvane::reports::generator {

struct RunPlan {
    BusinessDay reportDay;  // every report is made for it
    ReportLetters letters;
    bool daily = false;
    bool weekly = false;
    bool resetDaily = false;
    bool resetWeekly = false;
    // A rebuild clears the report dates of whole periods (the market log's daily row stays); a dated run only
    // those of the letters whose pass runs. Nothing is cleared when no pass runs.
    bool purgePeriods = false;
    std::string purgeLetters;

    [[nodiscard]] bool RunsAnything() const { return daily || weekly; }
};

// Whether no trading day follows a day in its week.
using WeekEndTest = std::function<bool(BusinessDay)>;

// `line` must name its dates (the caller puts in the default report date), and `letters` are those of the command
// line or, where it asks for them, of the report profile for the end date. The weekly pass runs when a day
// of the span ends a week, and also when the letters name weekly runs alone, whatever the day.
[[nodiscard]] RunPlan PlanRun(const GeneratorCommandLine& line, const ReportLetters& letters,
                              const WeekEndTest& endsWeek);

}  // namespace tickvane::reports::generator
