#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "indicators/expert_rating.h"

// The thresholds at which the expert-rating scan stops, and the texts of the rules that fired on a bar.
namespace tickvane::chart {

inline constexpr int kMinErScan = 1;
inline constexpr int kMaxErScan = 100;

// The threshold that `text` gives; nothing when it is no number in 1..100.
[[nodiscard]] std::optional<int> ParseErScanThreshold(std::string_view text);
// "ER Scan settings must be between 1 and 100"
[[nodiscard]] std::string ErScanRangeMessage();

// Rule n's section of rules.txt on one line: each of its lines followed by a blank. Empty without the section.
[[nodiscard]] std::string CopyRuleSection(std::string_view rules, int number);

// What the experts say: the section of each fired rule, in the rating's order, each followed by a blank line.
[[nodiscard]] std::string ExpertsText(std::string_view rules, const indicators::ExpertRating& rating);

}  // namespace tickvane::chart
