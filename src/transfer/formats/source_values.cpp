/*
 * Turns the text of date, price and count fields into values, or into none when some of the text
 * is left over. A date is cut into three pieces, which are put in order and handed to the calendar
 * check. A price is tried as a decimal and then as a fraction. A count is tried as an integer and
 * then falls back on the decimal reader that prices use.
 */
#include "transfer/formats/source_values.h"

#include <array>
#include <charconv>
#include <cmath>

#include "marketdb/calendar/date_text.h"
#include "platform/text.h"

namespace tickvane::transfer {

namespace {

using marketdb::CalendarDay;

struct DayMonthYear {
    int day = 0;
    int month = 0;
    int year = 0;
};

// A field of digits only; the year field may have 1, 2 or 4 of them.
std::optional<int> DigitsValue(std::string_view text, std::size_t maxDigits) {
    // The length limit also guards against overflow: callers allow at most 9 digits, and 999999999
    // fits an int. Signs, points and blanks are refused, so the result is not negative.
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (!platform::IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<int> YearValue(std::string_view text) {
    // Three digits would pass the limit of 4, and 114 would become 2014, so they are refused
    // first.
    if (text.size() == 3) return std::nullopt;
    const auto value = DigitsValue(text, 4);
    if (!value) return std::nullopt;
    // The number of characters decides, not the value: "14" becomes 2014 and "51" becomes 1951,
    // but "0014" stays the year 14.
    return text.size() == 4 ? *value : SourceYear(*value);
}

enum class Order { MonthDayYear, DayMonthYear, YearMonthDay };

Order OrderOf(SourceDateForm form) {
    // SourceDateForm lists its forms in groups of three, each group in the sequence of Order:
    // DayMonthYearPlain is 4, and 4 % 3 is 1, DayMonthYear. Reordering either enum breaks this.
    return static_cast<Order>(static_cast<int>(form) % 3);
}

std::optional<DayMonthYear> Arrange(Order order, std::string_view first, std::string_view second,
                                    std::string_view third) {
    std::optional<int> day, month, year;
    switch (order) {
        case Order::MonthDayYear:
            month = DigitsValue(first, 2), day = DigitsValue(second, 2), year = YearValue(third);
            break;
        case Order::DayMonthYear:
            day = DigitsValue(first, 2), month = DigitsValue(second, 2), year = YearValue(third);
            break;
        case Order::YearMonthDay:
            year = YearValue(first), month = DigitsValue(second, 2), day = DigitsValue(third, 2);
            break;
    }
    if (!day || !month || !year) return std::nullopt;
    return DayMonthYear{*day, *month, *year};
}

bool IsDateSeparator(char c) {
    return c == '/' || c == '-';
}

// The position of the first separator from `from` on, or the size of the text.
std::size_t NextSeparator(std::string_view text, std::size_t from) {
    while (from < text.size() && !IsDateSeparator(text[from])) ++from;
    return from;
}

std::optional<DayMonthYear> SplitSeparated(Order order, std::string_view text) {
    const std::size_t first = NextSeparator(text, 0);
    const std::size_t second = first < text.size() ? NextSeparator(text, first + 1) : text.size();
    // Exactly two separators are needed. With fewer, `second` is the size of the text; with a
    // third, the last search stops before the end. Empty pieces, as in "1//14", get through here
    // and fail in DigitsValue.
    if (second >= text.size() || NextSeparator(text, second + 1) != text.size()) return std::nullopt;
    return Arrange(order, text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1));
}

// MMDDYY, MMDDYYYY and the like: the year has four digits when the text has eight.
std::optional<DayMonthYear> SplitPlain(Order order, std::string_view text) {
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Month and day take four characters, so 140203 leaves two for the year and 20140203 leaves
    // four.
    const std::size_t yearDigits = text.size() - 4;
    if (order == Order::YearMonthDay) {
        return Arrange(order, text.substr(0, yearDigits), text.substr(yearDigits, 2), text.substr(yearDigits + 2));
    }
    return Arrange(order, text.substr(0, 2), text.substr(2, 2), text.substr(4));
}

bool IsPlain(SourceDateForm form) {
    return form == SourceDateForm::MonthDayYearPlain || form == SourceDateForm::DayMonthYearPlain ||
           form == SourceDateForm::YearMonthDayPlain;
}

bool StartsLikeANumber(std::string_view text) {
    if (text.empty()) return false;
    // from_chars also reads "inf" and "nan", so a digit or a point must come first, after at most
    // one minus.
    const char c = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    return platform::IsDigit(c) || c == '.';
}

// A double holds whole numbers exactly up to 2^53, about 9.007e15, so any 15 digits fit, and so
// does each power of ten in the table.
constexpr int kExactDigits = 15;
constexpr std::array<double, kExactDigits + 1> kPowersOfTen{1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Adds the digits that `text` begins with to `value`; the count of them.
std::size_t TakeDigits(std::string_view text, std::uint64_t& value) {
    std::size_t i = 0;
    while (i < text.size() && platform::IsDigit(text[i])) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        ++i;
    }
    return i;
}

// Digits with at most one point, as most price files write them. Both parts are exact in a double, so their
// quotient is the correctly rounded value, as from_chars gives it.
std::optional<double> PlainDecimal(std::string_view text) {
    std::uint64_t digits = 0;
    const std::size_t whole = TakeDigits(text, digits);
    std::size_t decimals = 0;
    if (whole < text.size()) {
        if (text[whole] != '.') return std::nullopt;
        // The decimals continue the same number: "12.5" makes 12 into 125 with one decimal, and
        // 125 / 10 is 12.5.
        decimals = TakeDigits(text.substr(whole + 1), digits);
        if (whole + 1 + decimals != text.size()) return std::nullopt;
    }
    const std::size_t count = whole + decimals;
    // A long run of digits may have wrapped `digits`, which is defined for unsigned values; the
    // count discards that result and leaves the text to from_chars. It also keeps the table index
    // within 15.
    if (count == 0 || count > kExactDigits) return std::nullopt;
    return static_cast<double>(digits) / kPowersOfTen[decimals];
}

std::optional<double> WholeDecimal(std::string_view text) {
    // Signs, exponents and longer numbers are what remains for from_chars below.
    if (const auto plain = PlainDecimal(text)) return plain;
    if (!StartsLikeANumber(text)) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached, so "12abc" is none, and a number too large for a double, such as
    // 1e999, is reported as an error.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "5/8"
std::optional<double> Fraction(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto numerator = DigitsValue(text.substr(0, slash), 6);
    const auto denominator = DigitsValue(text.substr(slash + 1), 6);
    if (!numerator || !denominator || *denominator == 0) return std::nullopt;
    return static_cast<double>(*numerator) / *denominator;
}

}  // namespace

std::optional<CalendarDay> ParseSourceDate(SourceDateForm form, std::string_view text) {
    text = platform::Trim(text);
    const Order order = OrderOf(form);
    // The short forms take the same path as the other separated ones, since DigitsValue accepts
    // one digit as well as two.
    const auto parts = IsPlain(form) ? SplitPlain(order, text) : SplitSeparated(order, text);
    if (!parts) return std::nullopt;
    return marketdb::CheckedDay(parts->day, parts->month, parts->year);
}

std::optional<double> ParseSourcePrice(std::string_view text) {
    text = platform::Trim(text);
    // from_chars accepts a leading minus but no plus.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (const auto decimal = WholeDecimal(text)) return decimal;
    // "12 5/8" fails as a decimal because of its blank; split there, it gives 12 + 0.625 = 12.625.
    // Both parts must be bare digits, so a minus before a mixed number makes it none.
    const auto blank = text.find(' ');
    if (blank == std::string_view::npos) return Fraction(text);
    const auto whole = DigitsValue(text.substr(0, blank), 9);
    const auto fraction = Fraction(platform::Trim(text.substr(blank + 1)));
    if (!whole || !fraction) return std::nullopt;
    return *whole + *fraction;
}

std::optional<std::int64_t> ParseSourceCount(std::string_view text, int zeros) {
    text = platform::Trim(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc{} || end != text.data() + text.size()) {
        // 12.7 counts as 12, and 3.5e6 as 3500000.
        const auto decimal = WholeDecimal(text);
        // An integer too large for 64 bits arrives here as well, and its size refuses it. The
        // bound lies just under 2^63, about 9.223e18, because converting a larger double to int64
        // is undefined.
        if (!decimal || std::fabs(*decimal) >= 9.2e18) return std::nullopt;
        count = static_cast<std::int64_t>(*decimal);
    }
    for (int i = 0; i < zeros; ++i) {
        // Tested before multiplying, since signed overflow is undefined. The decimals are gone by
        // now: "12.7" with two zeros gives 1200, not 1270.
        if (count > INT64_MAX / 10 || count < INT64_MIN / 10) return std::nullopt;
        count *= 10;
    }
    return count;
}

}  // namespace tickvane::transfer
