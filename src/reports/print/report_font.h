#pragma once

#include <QFont>

#include "reports/db/report_settings.h"

namespace tickvane::reports::print {

// The font of a stored LOGFONT. Its height is in pixels at 96 dots an inch, so the font keeps its size on any
// device; a font without a face name is the desktop's fixed-pitch font.
[[nodiscard]] QFont FontOfLogFont(const db::LogFont& font);

// The LOGFONT that stores `font`, the inverse of FontOfLogFont for the fields that a font dialog chooses.
[[nodiscard]] db::LogFont LogFontOfFont(const QFont& font, db::LogFont base);

}  // namespace tickvane::reports::print
