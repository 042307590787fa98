#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "platform/home.h"

// The stored definition of one back test: what opens a position, what closes it, and over which days.
namespace tickvane::rules {

namespace test_flags {
inline constexpr std::int32_t kEvaluate = 0x1;        // hold for a fixed number of periods, else trade it
inline constexpr std::int32_t kExitOnRule = 0x2;      // after some periods, exit when the exit rule passes
inline constexpr std::int32_t kProtectCapital = 0x4;  // exit when the price falls to a percent of the entry
inline constexpr std::int32_t kProtectProfit = 0x8;   // keep a percent of the best gain, once it is large enough
inline constexpr std::int32_t kLong = 0x10;           // buy long, else sell short
inline constexpr std::int32_t kMonthsBack = 0x20;     // the range is counted back from the report date
inline constexpr std::int32_t kTrailingStop = 0x40;   // exit when the price falls to a percent of the best
inline constexpr std::int32_t kIncludeOpen = 0x100;   // report positions still open at the end of the range
}  // namespace test_flags

// Test names become file names in the document's folder.
inline constexpr std::size_t kLongestTestName = 63;

struct BackTestDefinition {
    std::int32_t flags =
        test_flags::kProtectCapital | test_flags::kProtectProfit | test_flags::kLong | test_flags::kMonthsBack;
    std::string testName;
    platform::Path documentPath;  // not stored: the document the test belongs to
    std::string entryRule;
    std::string exitRule;
    std::string index = "SPX";  // at most 8 characters; empty for none
    marketdb::BusinessDay fromDate = marketdb::kNoDate;
    marketdb::BusinessDay toDate = marketdb::kNoDate;
    std::int32_t evalPeriods = 21;
    std::int32_t capitalPct = 80;
    std::int32_t profitPct = 80;
    std::int32_t profitAbovePct = 5;
    std::int32_t monthsBack = 24;
    std::int32_t exitAfterPeriods = 1;
    std::int32_t trailingStopPct = 80;
    std::int32_t openMinDays = 1;

    [[nodiscard]] bool Has(std::int32_t flag) const { return (flags & flag) != 0; }

    friend bool operator==(const BackTestDefinition&, const BackTestDefinition&) = default;
};

// A new definition whose range ends on `reportDate` and starts on the same calendar day a year before.
[[nodiscard]] BackTestDefinition NewBackTest(marketdb::BusinessDay reportDate);

// Why a definition's way out of a position cannot be run: trading it needs at least one exit, and exiting on a rule
// needs the rule. Nothing when it can.
[[nodiscard]] std::optional<std::string> ExitStrategyProblem(const BackTestDefinition& test);

// Whether a name can name a test, and so its result file: a usable file stem of at most 63 characters.
[[nodiscard]] bool IsUsableTestName(std::string_view name);

// The test's result file: in its document's folder, named after the test. Nothing for a name that cannot be a file.
[[nodiscard]] platform::Path ResultFilePath(std::string_view testName, const platform::Path& documentPath);

}  // namespace tickvane::rules
