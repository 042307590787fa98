#pragma once

#include <string>
#include <vector>

#include "correlation/engine/settings.h"
#include "platform/progress.h"

// A whole correlation run: every Source A ticker against every Source B ticker (or against the components below it),
// the pairs stored in the report, then the sort. The caller shows what the outcome asks for.
namespace tickvane::correlation {

enum class RunResult {
    Succeeded,       // the report is on disk: show it
    Failed,          // show `message`, if any; no report remains
    Canceled,        // no report remains
    NoSourceTicker,  // show the Source Ticker Error lines; no report remains
    EmptyReport,     // nothing was correlated; when `offerLog`, ask whether to look at the message log
};

inline constexpr std::string_view kUnableToCreateReport = "Unable to create Pairloom Report.";
inline constexpr std::string_view kUnableToOpenIndex = "Error - Unable to open Market Index %s!";
inline constexpr std::string_view kEmptyReportQuestion =
    "The Pairloom Report is empty.  Would you like to look at the System Message file for possible errors?";
inline constexpr std::string_view kRunTitle = "Correlating Tickers";

struct RunOutcome {
    RunResult result = RunResult::Failed;
    std::string message;
    int helpContext = 0;
    std::vector<std::string> sourceErrorLines;
    bool offerLog = false;
};

// `progress` serves the run and the sort. PLPARAM.PRM is written first; a failed, empty or canceled run removes the
// report files and leaves it.
[[nodiscard]] RunOutcome RunCorrelation(const RunSetup& setup, platform::Progress& progress);

}  // namespace tickvane::correlation
