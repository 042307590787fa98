#include "shared/controls/number_model.h"

#include <algorithm>

namespace tickvane::shared {
namespace {

constexpr std::string_view kNumberKeys = " -0123456789./";
constexpr std::string_view kFractionKeys = " ./";

std::string Replaced(std::string_view text, Selection selection, std::string_view insert) {
    const auto start = static_cast<std::size_t>(std::clamp(selection.start, 0, static_cast<int>(text.size())));
    const auto end = std::clamp(static_cast<std::size_t>(std::max(selection.end, 0)), start, text.size());
    return std::string(text.substr(0, start)).append(insert).append(text.substr(end));
}

}  // namespace

void NumberModel::SetRange(double minimum, double maximum) {
    range_ = Range{std::min(minimum, maximum), std::max(minimum, maximum)};
}

bool NumberModel::IsAcceptedKey(char key) const {
    if (kNumberKeys.find(key) == std::string_view::npos) return false;
    return format_ != marketdb::PriceFormat::Whole || kFractionKeys.find(key) == std::string_view::npos;
}

// More digits make a number larger in size, so a positive one below the minimum, or a negative one above the
// maximum, may still come to fit.
bool NumberModel::CanStillFit(double value) const {
    if (!range_) return true;
    if (value > range_->maximum && value > 0) return false;
    if (value < range_->minimum && value < 0) return false;
    return true;
}

NumberModel::Edit NumberModel::Refusal(std::string_view text, Selection selection) const {
    return {.text = std::string(text), .selection = selection, .refused = true};
}

NumberModel::Edit NumberModel::Restoring(std::string_view text, Selection selection) const {
    std::string shown = marketdb::dbl2str(marketdb::str2dbl(text), format_);
    const int length = static_cast<int>(shown.size());
    return {.text = std::move(shown),
            .selection = {std::min(selection.start, length), std::min(selection.end, length)},
            .refused = true};
}

NumberModel::Edit NumberModel::Type(std::string_view text, Selection selection, char key) const {
    if (key == kBackspace) {
        if (selection.start == selection.end && selection.start > 0) --selection.start;
        return {.text = Replaced(text, selection, {}), .selection = {selection.start, selection.start}};
    }
    if (!IsAcceptedKey(key)) return Refusal(text, selection);
    std::string typed = Replaced(text, selection, std::string_view(&key, 1));
    if (!CanStillFit(marketdb::str2dbl(typed))) return Restoring(text, selection);
    return {.text = std::move(typed), .selection = {selection.start + 1, selection.start + 1}};
}

NumberModel::Edit NumberModel::Paste(std::string_view text, Selection selection, std::string_view pasted) const {
    const bool allAccepted =
        !pasted.empty() && std::ranges::all_of(pasted, [this](char c) { return IsAcceptedKey(c); });
    if (!allAccepted) return Refusal(text, selection);
    std::string typed = Replaced(text, selection, pasted);
    if (!CanStillFit(marketdb::str2dbl(typed))) return Refusal(text, selection);
    const int caret = selection.start + static_cast<int>(pasted.size());
    return {.text = std::move(typed), .selection = {caret, caret}};
}

double NumberModel::Clamp(double value) const {
    if (!range_) return value;
    return std::clamp(value, range_->minimum, range_->maximum);
}

double NumberModel::Parse(std::string_view text) const {
    return Clamp(marketdb::str2dbl(text));
}

std::string NumberModel::Show(double value) const {
    return marketdb::dbl2str(Clamp(value), format_);
}

NumberModel::Validation NumberModel::Validate(std::string_view text) const {
    const double value = marketdb::str2dbl(text);
    return {.text = Show(value), .clamped = Clamp(value) != value};
}

}  // namespace tickvane::shared
