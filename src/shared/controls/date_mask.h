#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "shared/controls/mask_model.h"

namespace tickvane::shared {

// A date as three two-digit fields in the user's order, such as MM/DD/YY. Days above 31 and months above 12 cannot
// be typed. Fields that are left blank are today's.
class DateMask : public MaskModel {
public:
    // `order` is "MDY", "DMY" or "YMD"; anything else counts as "MDY".
    DateMask(std::string_view order, char separator);

    // kNoDate shows the empty mask.
    void SetDate(marketdb::BusinessDay day);

    // kNoDate if no field was typed.
    [[nodiscard]] marketdb::BusinessDay GetDate();

    [[nodiscard]] bool HoldsDate() const { return holdsDate_; }

    // Today, for the fields that are left blank; by default the clock's.
    void SetToday(marketdb::Date today) { today_ = today; }

    void Validate() override;
    bool CompleteEntry() override;
    [[nodiscard]] bool IsValidChar(char key, int position) override;

private:
    [[nodiscard]] marketdb::Date Today() const;

    std::string order_;
    bool holdsDate_ = false;
    std::optional<marketdb::Date> today_;
};

}  // namespace tickvane::shared
