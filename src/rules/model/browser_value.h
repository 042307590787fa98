#pragma once

#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "rules/lang/rule_engine.h"

namespace tickvane::rules {

// What the Browser shows for a rule, field or function of the compiled rules, for one ticker on one day: a rule's
// day when it passes or "Failed", a number as its format shows it, "No value" when there is none. The engine's
// current ticker is cleared afterwards.
[[nodiscard]] std::string BrowserText(RuleEngine& rules, std::string_view item, std::string_view symbol,
                                      marketdb::BusinessDay day, bool weekly);

}  // namespace tickvane::rules
