#pragma once

namespace tickvane::shared {

// The user's time separator: [intl] sTime of win.ini in the home, one character, ':' by default.
[[nodiscard]] char IntlTimeSeparator();

}  // namespace tickvane::shared
