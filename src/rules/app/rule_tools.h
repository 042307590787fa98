#pragma once

#include <QString>
#include <optional>
#include <string>

#include "marketdb/calendar/days.h"
#include "rules/lang/rule_engine.h"

class QWidget;

// The two dialogs that help write and check rules: the Rule Builder and the Browser.
namespace tickvane::rules::app {

// The Builder, starting from `start`; the text it built, with no placeholder left, or nothing when cancelled.
[[nodiscard]] std::optional<QString> BuildRuleText(QWidget* parent, const RuleEngine& rules, const QString& start);

// The Browser: evaluates items for one ticker on one day. The ticker and date are those it closed with.
void Browse(QWidget* parent, RuleEngine& rules, std::string& ticker, marketdb::BusinessDay& date);

}  // namespace tickvane::rules::app
