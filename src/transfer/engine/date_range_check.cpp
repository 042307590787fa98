/*
 * Returns a message only when the range runs backwards; equal dates make a valid one-day range.
 */
#include "transfer/engine/date_range_check.h"

namespace tickvane::transfer {

std::optional<std::string> CheckDateRange(marketdb::BusinessDay from, marketdb::BusinessDay to) {
    if (from > to) return "The From date must not lie after the To date.";
    return std::nullopt;
}

}  // namespace tickvane::transfer
