/*
 * Converts a double to a 16-bit column value, dropping the fraction and logging when the nearest
 * limit is stored instead.
 */
#include "reports/generator/engine/short_field.h"

#include <cmath>
#include <limits>

#include "platform/log.h"

namespace tickvane::reports::generator {

namespace {

constexpr std::string_view kBeyondFieldMessage = "The %s of %s, %.0f, does not fit its column; %d is stored.";

}  // namespace

std::int16_t FitShort(double value, std::string_view column, std::string_view symbol) {
    // NaN fails both range comparisons and would otherwise end up as 32767.
    if (std::isnan(value)) return 0;
    constexpr double kLowest = std::numeric_limits<std::int16_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int16_t>::max();
    // Truncating first lets 32767.9 fit as 32767, while 40000 is held at 32767 and -40000 at
    // -32768.
    const double whole = std::trunc(value);
    if (whole >= kLowest && whole <= kHighest) return static_cast<std::int16_t>(whole);
    const auto held = static_cast<std::int16_t>(whole < kLowest ? kLowest : kHighest);
    platform::LogMessage(platform::Show::No, kBeyondFieldMessage, column, symbol, value, held);
    return held;
}

}  // namespace tickvane::reports::generator
