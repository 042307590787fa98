#pragma once

#include <string_view>

#include "marketdb/calendar/days.h"
#include "shared/controls/date_mask.h"
#include "shared/controls/fmt_edit.h"

namespace tickvane::shared {

// Takes a date in the user's order and with their separator. Fields left blank are today's; nothing typed is
// kNoDate.
class CFmtDateEdit : public CQORFmtEdit {
public:
    explicit CFmtDateEdit(QWidget* parent = nullptr);
    // For an order and separator other than the user's.
    CFmtDateEdit(std::string_view order, char separator, QWidget* parent);

    void SetDate(marketdb::BusinessDay day);
    [[nodiscard]] marketdb::BusinessDay GetDate();

    // Today, for the fields left blank; by default the clock's.
    void SetToday(marketdb::Date today) { Mask().SetToday(today); }

private:
    DateMask& Mask() { return static_cast<DateMask&>(Model()); }
};

}  // namespace tickvane::shared
