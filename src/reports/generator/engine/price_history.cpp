/*
 * Looks up bars by date, where a weekly bar stands for its whole Monday-based week and a daily bar
 * only for its own day.
 */
#include "reports/generator/engine/price_history.h"

namespace tickvane::reports::generator {

namespace {

bool SameWeek(BusinessDay a, BusinessDay b) {
    return marketdb::MondayOfWeek(a) == marketdb::MondayOfWeek(b);
}

}  // namespace

std::optional<std::size_t> PriceHistory::BarAt(BusinessDay day) const {
    const auto index = bars_.IndexOf(day);
    if (!index) return std::nullopt;
    // The index alone doesn't prove a bar for `day`, so the found bar's date is compared.
    const BusinessDay found = bars_.Days()[*index];
    if (found == day || (IsWeekly() && SameWeek(found, day))) return index;
    return std::nullopt;
}

bool PriceHistory::Reaches(BusinessDay day) const {
    // An empty series has no last day to read.
    if (bars_.Empty()) return false;
    const BusinessDay last = bars_.Days().back();
    return last >= day || (IsWeekly() && SameWeek(last, day));
}

}  // namespace tickvane::reports::generator
