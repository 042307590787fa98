#pragma once

#include "marketdb/calendar/days.h"
#include "shared/controls/mask_model.h"

namespace tickvane::shared {

// A time of day as HH:MM, with the user's time separator. Hours above 23 and minutes above 59 cannot be typed.
class TimeMask : public MaskModel {
public:
    explicit TimeMask(char separator = ':');

    void SetTime(marketdb::TimeOfDay time);

    // The typed fields; one that was left blank counts as 0.
    [[nodiscard]] marketdb::TimeOfDay GetTime();

    void Adopt(std::string_view text) override;
    void Validate() override;
    bool CompleteEntry() override;
    [[nodiscard]] bool IsValidChar(char key, int position) override;

private:
    bool digitTyped_ = false;
};

}  // namespace tickvane::shared
