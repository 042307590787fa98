/*
 * Turns the fields of an option into cell texts, orders two options by a column, and joins
 * selected names up to a limit. The month and the call or put side are both decoded from the one
 * month code, for display and for sorting alike. A comparison runs in two steps: the column gives
 * a first order, and the symbols decide when that is zero. Nothing is kept between calls, so they
 * may come in any order.
 */
#include "options/engine/option_texts.h"

#include <array>

#include <fmt/printf.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/options/option_codes.h"
#include "platform/text.h"

namespace tickvane::options {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr std::string_view kTickerLimit =
    "For this function you are limited to a maximum of %d highlighted tickers.  The tickers after %s will not be "
    "included.";
constexpr std::string_view kOptionLimit =
    "For this function you are limited to a maximum of %d highlighted options.  The options after %s will not be "
    "included.";

// Keeps fractions in the order: a strike difference of -0.5 gives -1, where a plain conversion to
// int would give 0 and make 7.5 equal to 8.
int Sign(double value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

int CompareTexts(std::string_view a, std::string_view b) {
    if (platform::LessIgnoringCase(a, b)) return -1;
    if (platform::LessIgnoringCase(b, a)) return 1;
    return 0;
}

std::string DropTrailingZeros(std::string text) {
    // Without this test "100" would shrink to "1". With a point, "50.00" first becomes "50." and
    // then "50", and the point stops the loop from eating the zero of 50.
    if (text.find('.') == std::string::npos) return text;
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
    return text;
}

int ByColumn(const OptionDesc& a, const OptionDesc& b, OptionColumn column) {
    switch (column) {
        case OptionColumn::Month:
            return marketdb::MonthFromCode(a.monthCode) - marketdb::MonthFromCode(b.monthCode);
        // Year sorts by the whole expiry, so options of one year still come in date order and
        // reach the symbol only on the same expiry.
        case OptionColumn::Year:
        case OptionColumn::Expiry:
            return a.expiry - b.expiry;
        case OptionColumn::Kind:
            // Calls sort ahead of puts: a call against a put gives 0 - 1 = -1.
            return static_cast<int>(marketdb::IsPutCode(a.monthCode)) -
                   static_cast<int>(marketdb::IsPutCode(b.monthCode));
        case OptionColumn::Strike:
            // By value: 7.5 comes before 8.
            return Sign(static_cast<double>(a.strike) - static_cast<double>(b.strike));
        // Stays 0 here, which hands the decision to the symbol comparison in CompareOptions.
        case OptionColumn::Symbol:
            break;
    }
    return 0;
}

}  // namespace

std::string_view MonthName(int month) {
    // A month outside 1 to 12 reads as "Jan", which keeps the index inside the array.
    if (month < 1 || month > 12) return kMonthNames[0];
    return kMonthNames[static_cast<std::size_t>(month - 1)];
}

std::string_view KindText(char monthCode) {
    return marketdb::IsPutCode(monthCode) ? "Put" : "Call";
}

std::string StrikeText(double strike) {
    std::string text = fmt::sprintf("%.01f", strike);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

std::string StrikeEditText(double strike) {
    return DropTrailingZeros(fmt::sprintf("%.02f", strike));
}

std::string OptionCellText(const OptionDesc& option, OptionColumn column) {
    switch (column) {
        case OptionColumn::Symbol:
            return option.Symbol();
        case OptionColumn::Month:
            return std::string(MonthName(marketdb::MonthFromCode(option.monthCode)));
        case OptionColumn::Year:
            return option.year;
        case OptionColumn::Kind:
            return std::string(KindText(option.monthCode));
        case OptionColumn::Strike:
            return StrikeText(option.strike);
        case OptionColumn::Expiry:
            return marketdb::bdate2str(option.expiry);
    }
    return {};
}

int CompareOptions(const OptionDesc& a, const OptionDesc& b, OptionColumn column, bool ascending) {
    int order = Sign(ByColumn(a, b, column));
    if (order == 0) order = CompareTexts(a.Symbol(), b.Symbol());
    // The tie on the symbol is reversed too, so descending is the exact mirror of ascending.
    return ascending ? order : -order;
}

bool IsExpired(const OptionDesc& option, marketdb::BusinessDay today) {
    return today > option.expiry;
}

LimitedSelection CollectLimited(std::span<const std::string> names, int limit, SelectionKind kind) {
    LimitedSelection selection;
    for (const std::string& name : names) {
        // Tested before a name is added, so exactly `limit` names give no message. With limit 2
        // and names A, B, C the text is "A;B" and the message names B, the last one taken. A limit
        // of 0 or less takes every name.
        if (limit > 0 && selection.count == limit) {
            selection.message = fmt::sprintf(kind == SelectionKind::Tickers ? kTickerLimit : kOptionLimit, limit,
                                             names[static_cast<std::size_t>(limit - 1)]);
            break;
        }
        if (selection.count > 0) selection.text += ';';
        selection.text += name;
        ++selection.count;
    }
    return selection;
}

}  // namespace tickvane::options
