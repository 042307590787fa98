/*
 * Sets up a new test's date range, checks that a test has a way to close its positions, and maps a
 * test name to its result file. ResultFilePath relies on IsUsableTestName and returns an empty
 * path for a name that fails.
 */
#include "rules/model/backtest_definition.h"

#include "marketdb/lists/list_name.h"

namespace tickvane::rules {

BackTestDefinition NewBackTest(marketdb::BusinessDay reportDate) {
    BackTestDefinition definition;
    definition.toDate = reportDate;
    marketdb::Date date = marketdb::j_to_dmy(marketdb::cfbday(reportDate));
    --date.year;
    // 29 February a year back is 1 March.
    definition.fromDate = marketdb::ctbday(marketdb::dmy_to_j(date.day, date.month, date.year));
    return definition;
}

std::optional<std::string> ExitStrategyProblem(const BackTestDefinition& test) {
    // Reporting open positions counts as an exit here, so a test with only kIncludeOpen set
    // passes.
    constexpr std::int32_t kExits = test_flags::kTrailingStop | test_flags::kProtectCapital |
                                    test_flags::kProtectProfit | test_flags::kExitOnRule | test_flags::kIncludeOpen;
    // kEvaluate needs no other exit, because its fixed number of periods closes the position.
    if (!test.Has(test_flags::kEvaluate) && (test.flags & kExits) == 0) return "You must set an exit strategy.";
    if (test.Has(test_flags::kExitOnRule) && test.exitRule.empty()) return "No exit rule was specified";
    return std::nullopt;
}

bool IsUsableTestName(std::string_view name) {
    return name.size() <= kLongestTestName && marketdb::IsUsableFileStem(name);
}

platform::Path ResultFilePath(std::string_view testName, const platform::Path& documentPath) {
    if (!IsUsableTestName(testName)) return {};
    return documentPath.parent_path() / (std::string(testName) + ".rwp");
}

}  // namespace tickvane::rules
