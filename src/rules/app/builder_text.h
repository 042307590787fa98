#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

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

// Whether the text is ready for the editor: something, and no placeholder left.
[[nodiscard]] bool IsBuiltTextComplete(const QString& text);

}  // namespace tickvane::rules::app
