#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "marketdb/calendar/price_text.h"
#include "shared/controls/mask_model.h"

namespace tickvane::shared {

// The rules of a number edit, which types as a plain edit does but refuses a key that would put its value out of
// range. A value below the minimum is let through while more digits could still bring it into range; leaving the
// control clamps it.
class NumberModel {
public:
    static constexpr char kBackspace = '\b';

    struct Edit {
        std::string text;
        Selection selection;
        bool refused = false;  // the control beeps; `text` and `selection` are those before the key
    };

    void SetFormat(marketdb::PriceFormat format) { format_ = format; }
    [[nodiscard]] marketdb::PriceFormat Format() const { return format_; }

    void SetRange(double minimum, double maximum);
    [[nodiscard]] bool HasRange() const { return range_.has_value(); }

    // A typed key, or kBackspace, at `selection` of `text`.
    [[nodiscard]] Edit Type(std::string_view text, Selection selection, char key) const;

    // Clipboard text in place of the selection, refused as a whole.
    [[nodiscard]] Edit Paste(std::string_view text, Selection selection, std::string_view pasted) const;

    // The value of a text, clamped to the range.
    [[nodiscard]] double Parse(std::string_view text) const;

    // The text of a value, clamped to the range first.
    [[nodiscard]] std::string Show(double value) const;

    // The text that leaving the control leaves, and whether the value had to be clamped.
    struct Validation {
        std::string text;
        bool clamped = false;
    };
    [[nodiscard]] Validation Validate(std::string_view text) const;

private:
    struct Range {
        double minimum;
        double maximum;
    };

    [[nodiscard]] bool IsAcceptedKey(char key) const;
    [[nodiscard]] bool CanStillFit(double value) const;
    [[nodiscard]] double Clamp(double value) const;
    [[nodiscard]] Edit Refusal(std::string_view text, Selection selection) const;
    // A key that would put the value out of range: the old value comes back, formatted.
    [[nodiscard]] Edit Restoring(std::string_view text, Selection selection) const;

    marketdb::PriceFormat format_ = marketdb::PriceFormat::Whole;
    std::optional<Range> range_;
};

}  // namespace tickvane::shared
