#pragma once

#include <cstdint>

#include "marketdb/calendar/price_text.h"
#include "shared/controls/fmt_edit.h"
#include "shared/controls/number_model.h"

namespace tickvane::shared {

// Takes a number in a price format, right-aligned. With a range, a key that would put the value out of it is
// refused, and leaving the control clamps the value with a beep.
class CFmtNumberEdit : public CQORFmtEdit {
public:
    explicit CFmtNumberEdit(QWidget* parent = nullptr);

    void SetFormat(marketdb::PriceFormat format) { model_.SetFormat(format); }
    void SetRange(double minimum, double maximum) { model_.SetRange(minimum, maximum); }

    // Clamped to the range.
    void SetValue(double value);
    [[nodiscard]] float GetValue() const;

    // The value truncated toward zero.
    [[nodiscard]] int GetIntValue() const;
    [[nodiscard]] std::int16_t GetShortValue() const;

protected:
    void OnCharacter(char key) override;
    bool OnEditKey(EditKey key) override;
    void OnPaste(std::string_view text) override;
    void OnValidate() override;

private:
    void Show(const NumberModel::Edit& edit);

    NumberModel model_;
};

}  // namespace tickvane::shared
