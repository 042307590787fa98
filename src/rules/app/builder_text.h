#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ini_file.h"
#include "rules/lang/rule_engine.h"

// The text that the Rule Builder assembles: keywords with placeholders in « and », which the user replaces.
namespace tickvane::rules::app {

struct BuilderKeyword {
    QString keyword;
    QString pasted;  // empty: the keyword itself
    QString returns;
};

// The keywords the Builder offers, in its order.
[[nodiscard]] const std::vector<BuilderKeyword>& BuilderKeywords();

// What a click at `caret` selects: the placeholder, the field in brackets or the call around it; nothing when the
// scan forward meets a blank or a comma first, or the end. A pair of start and end (one past the last).
[[nodiscard]] std::optional<std::pair<int, int>> SelectionAround(const QString& text, int caret);

// The names the compiled rules offer, one kind at a time, in the engine's order; fields in brackets, built-in
// functions without the "(" that ends their names.
enum class RuleNameKind {
    Rules,
    IndicatorFields,
    FundamentalFields,
    UserDefFunctions,
    UserConstants,
    BuiltinFunctions
};
[[nodiscard]] QStringList NamesOf(const RuleEngine& rules, RuleNameKind kind);

// The Builder's categories, in the order of its list.
enum class BuilderCategory {
    KeyWords,
    IndicatorFields,
    FundamentalFields,
    BuiltinFunctions,
    PrebuiltRoutines,
    UserRules,
    UserDefFunctions,
    UserConstants,
};
[[nodiscard]] QStringList BuilderCategoryNames();

// The items a category lists, from the compiled rules and the prebuilt routines (a section each).
[[nodiscard]] QStringList BuilderItems(const RuleEngine& rules, const platform::IniText& routines,
                                       BuilderCategory category);

// What choosing an item pastes, and the kind of its result when it has one ("«number»").
struct BuilderPaste {
    QString text;
    QString returns;
};
[[nodiscard]] BuilderPaste PasteOfItem(const RuleEngine& rules, const platform::IniText& routines,
                                       BuilderCategory category, const QString& item);

// The Browser's categories, in the order of its list, and the names each lists.
[[nodiscard]] QStringList BrowserCategoryNames();
[[nodiscard]] RuleNameKind BrowserCategoryKind(int category);

// Whether the text is ready for the editor: something, and no placeholder left.
[[nodiscard]] bool IsBuiltTextComplete(const QString& text);

}  // namespace tickvane::rules::app
