#pragma once

#include <functional>
#include <map>

#include "platform/progress.h"
#include "reports/db/database_error.h"
#include "reports/generator/engine/command_line.h"
#include "reports/generator/engine/generation_context.h"
#include "reports/generator/engine/run_plan.h"

// The run of the report generator for one command line: prepare the report databases and the parameters, run the
// generators of each pass in their order, and print when asked.
namespace tickvane::reports::generator {

// A report run, by its letter: makes its reports for the day into the context's report database.
using Generator = std::function<db::Status(GenerationContext&, BusinessDay)>;
using GeneratorTable = std::map<char, Generator>;

// The generators that this program has, by letter.
[[nodiscard]] GeneratorTable BuiltGenerators();

struct DriverServices {
    GeneratorTable generators;
    // Closes the viewer, which holds the report databases; false when it did not end.
    std::function<bool()> closeViewer;
    // Prints the report lists marked for printing, the weekly folders only with `weekly`.
    std::function<db::Status(GenerationContext&, bool weekly)> print;
    WeekEndTest endsWeek;
    // Answers a press of Cancel between two steps, which does not stop the run.
    std::function<void()> beep;
};

// Whether every step of the run succeeded. A report without anything to work on is no failure; a failed step, a
// confirmed cancel or a report run without a generator is.
[[nodiscard]] bool RunCommandLine(const GeneratorCommandLine& line, platform::Progress& progress,
                                  const DriverServices& services);

}  // namespace tickvane::reports::generator
