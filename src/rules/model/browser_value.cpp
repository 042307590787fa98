/*
 * Runs one named item for one ticker and day and turns the outcome into display text. The item's
 * format code steers this: the high four bits choose between running a rule, running a function
 * and reading a field, and the low four bits choose how NumberText shows a result. The ticker has
 * to be set before the item runs, and it is cleared before the text is returned.
 */
#include "rules/model/browser_value.h"

#include <cmath>

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "rules/lang/evaluation.h"

namespace tickvane::rules {

namespace {

std::string NumberText(const Value& value, std::uint8_t display) {
    if (display == kShowText) return {};
    // A date value is shown as a date under whichever numeric display was asked for. A text value
    // under such a display ends as "No value".
    if (const auto* day = std::get_if<marketdb::BusinessDay>(&value)) {
        return *day == marketdb::kNoDate ? std::string("NO Date") : marketdb::bdate2str(*day);
    }
    const auto* number = std::get_if<float>(&value);
    if (number == nullptr || std::isnan(*number) || *number >= kNotAvailable) return "No value";
    switch (display) {
        case kShowDecimals:
            return fmt::format("{:.4f}", *number);
        case kShowWhole:
            return fmt::format("{:.0f}", *number);
        case kShowDate: {
            const auto day = static_cast<std::int16_t>(*number);
            return day == marketdb::kNoDate.Number() ? std::string("NO Date")
                                                     : marketdb::bdate2str(marketdb::BusinessDay(day));
        }
        default:
            return {};
    }
}

}  // namespace

std::string BrowserText(RuleEngine& rules, std::string_view item, std::string_view symbol, marketdb::BusinessDay day,
                        bool weekly) {
    const std::uint8_t code = rules.RVMGetFormatCode(item);
    rules.RVMSetTickerByName(symbol, weekly);
    std::string text;
    switch (code & 0xF0) {
        case kRuleCode: {
            // The rule runs on a copy, and after a pass the text is taken from that copy.
            marketdb::BusinessDay passed = day;
            text = rules.RVMRunRule(item, passed) ? marketdb::bdate2str(passed) : std::string("Failed");
            break;
        }
        case kFunctionCode:
            text = NumberText(rules.RVMRunUsrDef(item, day), code & 0x0F);
            break;
        case kFieldCode:
            text = NumberText(rules.RVMGetFieldValueByName(item, day), code & 0x0F);
            break;
        default:
            break;
    }
    rules.RVMSetTickerByName(std::nullopt, false);
    return text;
}

}  // namespace tickvane::rules
