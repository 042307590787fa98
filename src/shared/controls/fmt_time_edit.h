#pragma once

#include "marketdb/calendar/days.h"
#include "shared/controls/fmt_edit.h"
#include "shared/controls/time_mask.h"

namespace tickvane::shared {

// Takes a time of day as HH:MM with the user's time separator.
class CFmtTimeEdit : public CQORFmtEdit {
public:
    explicit CFmtTimeEdit(QWidget* parent = nullptr);
    // For a separator other than the user's.
    CFmtTimeEdit(char separator, QWidget* parent);

    void SetTime(marketdb::TimeOfDay time);
    [[nodiscard]] marketdb::TimeOfDay GetTime();

private:
    TimeMask& Mask() { return static_cast<TimeMask&>(Model()); }
};

}  // namespace tickvane::shared
