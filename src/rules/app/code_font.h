#pragma once

#include <QFont>
#include <optional>
#include <string>
#include <string_view>

namespace tickvane::rules::app {

// The Rule Library's font as rulewright.ini keeps it: the fourteen fields of a logical font (height in pixels, below
// 0 for the character height; width; escapement; orientation; weight; italic; underline; strike-out; character set;
// three precisions and qualities; pitch and family; face name), separated by commas. The face name runs to a single
// quote or the end. Nothing unless all fourteen read.
[[nodiscard]] std::optional<QFont> FontOfSetting(std::string_view setting);
[[nodiscard]] std::string SettingOfFont(const QFont& font);

}  // namespace tickvane::rules::app
