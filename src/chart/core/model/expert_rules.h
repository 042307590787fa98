#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "indicators/expert_rating.h"
#include "marketdb/calendar/days.h"
#include "quotes/bars/date_time.h"

// The print-out of the expert rules that fired on a bar. The rule texts come from rules.txt: a line "[n]" opens the
// section of rule n, which runs to the next line that begins with "[".
namespace tickvane::chart {

// The lines of rule n's section, each followed by "\r\n"; empty when the file has no such section.
[[nodiscard]] std::string RuleSection(std::string_view rules, int number);

struct RulesReportInput {
    std::string_view rules;  // the text of rules.txt
    marketdb::BusinessDay day;
    std::string_view description;
    bool weekly = false;
    const indicators::ExpertRating& rating;
};

// The report: the date, the ticker's description, the period with the up and down rating, then the section of each
// fired rule in the order the rating gives them.
[[nodiscard]] std::string ExpertRulesReport(const RulesReportInput& input);

// The report of a live bar: its date and time, the ticker's description, then the section of each fired rule.
[[nodiscard]] std::string LiveRulesReport(std::string_view rules, quotes::CDateTime bar, std::string_view description,
                                          const indicators::ExpertRating& rating);

}  // namespace tickvane::chart
