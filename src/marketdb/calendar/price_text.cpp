/*
 * Turns prices into text and back in five formats: whole, two, four or six decimals, and a
 * fraction in 32nds. dbl2str formats the full value first and shortens the text afterwards, so a
 * length limit does not change how the value is rounded. str2dbl is not told the format: it
 * recognises a sign, point, blank or slash as it meets them. No state is kept between calls.
 */
#include "marketdb/calendar/price_text.h"

#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/printf.h>

namespace tickvane::marketdb {

namespace {

constexpr int kThirtySeconds = 32;

// Adds one to a text of decimal digits, as "99" to "100".
std::string PlusOne(std::string digits) {
    // Works from the last digit and stops at the first that is not 9, so "129" becomes "130". Only
    // a text of nines, or an empty one, gets past the loop and gains a digit in front.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return "1" + digits;
}

// Whole units and 32nds in lowest terms: 12.625 is "12 5/8", 0.5 is "1/2" and 3.0 is "3". The whole units stay
// digits, so that no price is too large; what is not a number is shown as the other formats show it.
std::string FractionText(double value) {
    if (!std::isfinite(value)) return fmt::sprintf("%.0f", value);
    // The sign is left off until the end, so that PlusOne sees digits alone. Rounding to four
    // decimals can already carry: 2.99996 gives "3.0000" and so no fraction.
    const std::string fixed = fmt::sprintf("%.4f", std::fabs(value));
    const std::size_t point = fixed.find('.');
    std::string whole = fixed.substr(0, point);
    int tenThousandths = 0;
    (void)std::from_chars(fixed.data() + point + 1, fixed.data() + fixed.size(), tenThousandths);
    // The factor is 32 / 10000: 6250 gives 20, but 9900 gives 31.68, which rounds to a full 32. So
    // 12.99 must carry into the whole units and becomes "13".
    int numerator = static_cast<int>(std::lround(tenThousandths * 0.0032));
    if (numerator >= kThirtySeconds) {
        numerator -= kThirtySeconds;
        whole = PlusOne(std::move(whole));
    }
    // A negative price keeps its sign, so that str2dbl reads it back.
    const std::string sign = value < 0 && (whole != "0" || numerator != 0) ? "-" : "";
    if (numerator == 0) return sign + whole;
    int denominator = kThirtySeconds;
    // The numerator is not 0 here, or the loop would not end. 20/32 is halved twice to 5/8.
    while (numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    if (whole == "0") return fmt::sprintf("%s%d/%d", sign, numerator, denominator);
    return fmt::sprintf("%s%s %d/%d", sign, whole, numerator, denominator);
}

std::optional<std::string> FormatPrice(double value, PriceFormat format) {
    switch (format) {
        case PriceFormat::Whole:
            return fmt::sprintf("%.0f", value);
        case PriceFormat::TwoDecimals:
            return value >= 0 ? fmt::sprintf("%.2f", value) : fmt::sprintf("(%.2f)", std::fabs(value));
        case PriceFormat::FourDecimals:
            return fmt::sprintf("%.4f", value);
        case PriceFormat::SixDecimals:
            return fmt::sprintf("%.6f", value);
        case PriceFormat::Fraction:
            return FractionText(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PriceFormat> ToPriceFormat(char letter) {
    switch (letter) {
        case 'I':
            return PriceFormat::Whole;
        case 'D':
            return PriceFormat::TwoDecimals;
        case '4':
            return PriceFormat::FourDecimals;
        case '6':
            return PriceFormat::SixDecimals;
        case 'F':
            return PriceFormat::Fraction;
        default:
            return std::nullopt;
    }
}

std::string dbl2str(double value, PriceFormat format, std::size_t maxLength) {
    std::string text = FormatPrice(value, format).value_or("");
    if (maxLength == 0 || text.size() <= maxLength) return text;
    if (format == PriceFormat::Fraction) {
        text = text.substr(0, text.find(' '));
        if (text.size() <= maxLength) return text;
    }
    // "(12.50)" with a limit of 5 becomes "(12", which str2dbl still reads as negative. Whole
    // units before a point are not cut, so the result can stay longer than maxLength.
    const std::size_t point = text.find('.');
    return point != std::string::npos ? text.substr(0, point) : text.substr(0, maxLength);
}

double str2dbl(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    double sign = 1;
    if (!text.empty() && (text.front() == '-' || text.front() == '(')) {
        sign = -1;
        text.remove_prefix(1);
    }
    enum class State { Whole, Decimals, AfterBlank, Denominator };
    State state = State::Whole;
    // The result is whole + numerator / divisor. With a divisor of 1 from the start, a text
    // without a fraction adds 0 / 1.
    double whole = 0, numerator = 0, divisor = 1;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const int value = c - '0';
        switch (state) {
            case State::Whole:
                if (digit) {
                    whole = whole * 10 + value;
                } else if (c == '.') {
                    state = State::Decimals;
                } else if (c == ' ') {
                    // A blank alone means eighths, as in "12 5".
                    divisor = 8;
                    state = State::AfterBlank;
                } else if (c == '/') {
                    // The digits read so far were a numerator: "5/8" moves the 5 out of whole. The
                    // divisor restarts at 0 to collect its own digits.
                    numerator = whole;
                    whole = 0;
                    divisor = 0;
                    state = State::Denominator;
                }
                break;
            case State::Decimals:
                if (digit) {
                    // "3.25" collects 25 over 100.
                    numerator = numerator * 10 + value;
                    divisor *= 10;
                }
                break;
            case State::AfterBlank:
                if (digit) {
                    numerator = numerator * 10 + value;
                } else if (c == '/') {
                    // The slash replaces the assumed eighths, so "12 5/16" is 12.3125.
                    divisor = 0;
                    state = State::Denominator;
                }
                break;
            case State::Denominator:
                if (digit) divisor = divisor * 10 + value;
                break;
        }
    }
    // A missing or zero denominator makes the whole result 0, whole units included: "12 5/" gives
    // 0, not 12.
    return divisor != 0 ? sign * (whole + numerator / divisor) : 0;
}

}  // namespace tickvane::marketdb
