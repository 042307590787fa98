#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace tickvane::shared {

// "Spacing must be between 1 and 20". Bounds are written as whole numbers when they are whole.
[[nodiscard]] std::string RangeErrorText(std::string_view field, double low, double high);

// Beeps, shows the text in a warning box and puts the focus back on `field`, with its text selected.
void ShowRangeError(QWidget& field, std::string_view fieldName, double low, double high);

}  // namespace tickvane::shared
