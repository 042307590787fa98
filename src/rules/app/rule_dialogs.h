#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "rules/lang/rule_engine.h"
#include "rules/model/backtest_definition.h"
#include "rules/model/report.h"
#include "rules/model/rule_run.h"

class QLineEdit;

// The small dialogs of the rule studio. Each builds a value; the caller checks and applies it.
namespace tickvane::rules::app {

// The password that hides the code, typed twice to hide it and once to unhide it. Nothing when cancelled.
[[nodiscard]] std::optional<std::string> AskPassword(QWidget* parent, bool confirm);

// A rule of the compiled code, for a new or renamed report. Nothing when cancelled or when there is none.
[[nodiscard]] std::optional<std::string> PickRule(QWidget* parent, const RuleEngine& rules);

// Fields (named without brackets) and functions for report columns; only the first with `single`.
[[nodiscard]] std::vector<ColumnItem> PickFields(QWidget* parent, const RuleEngine& rules, bool single);

// The list, ticker kinds and period the reports run over. Nothing when cancelled.
[[nodiscard]] std::optional<TickerUniverse> EditUniverse(QWidget* parent, const TickerUniverse& universe);

struct ChartListChoice {
    std::string name;
    bool all = true;
};
// The name of the user list to chart, checked as a file name. Nothing when cancelled.
[[nodiscard]] std::optional<ChartListChoice> AskChartList(QWidget* parent, bool all);

struct ColumnChoice {
    int width = 100;
    int decimals = 2;
    bool fraction = false;
};
[[nodiscard]] std::optional<ColumnChoice> EditColumn(QWidget* parent, const ColumnChoice& now, bool isNumber);

struct PrintChoices {
    bool highlight = true;
    bool largeFonts = true;
    bool selectedOnly = false;
};
[[nodiscard]] std::optional<PrintChoices> EditPrintChoices(QWidget* parent, const PrintChoices& now);

// The back-test sheet: a wizard for a new test, tabs for a stored one. `reportDate` fills a range counted back.
// True when confirmed, with `test` changed.
[[nodiscard]] bool EditBackTest(QWidget* parent, BackTestDefinition& test, bool isNew, const RuleEngine& rules,
                                marketdb::BusinessDay reportDate);

}  // namespace tickvane::rules::app
