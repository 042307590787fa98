/*
 * Turns a business day into masked text and back, for a date typed digit by digit in one of three
 * field orders. SetDate writes the text and GetDate reads it, filling gaps from today's date;
 * Validate and CompleteEntry chain the two to tidy what was typed. IsValidChar screens each key
 * against the mask letter under it. holdsDate_ follows the last read or write, so GetDate changes
 * state too.
 */
#include "shared/controls/date_mask.h"

#include <array>

#include <fmt/format.h>

#include "platform/text.h"

namespace tickvane::shared {
namespace {

constexpr std::array<std::string_view, 3> kOrders = {"MDY", "DMY", "YMD"};

// An order not in the list, including an empty one, falls back to MDY, so the rest of the class
// meets only D, M and Y.
std::string KnownOrder(std::string_view order) {
    for (const std::string_view known : kOrders) {
        if (order == known) return std::string(known);
    }
    return std::string(kOrders[0]);
}

// Doubles each letter and puts the separator between fields: "MDY" with '/' gives "MM/DD/YY".
std::string DateMaskText(std::string_view order, char separator) {
    std::string mask;
    for (const char letter : order) {
        if (!mask.empty()) mask += separator;
        mask.append(2, letter);
    }
    return mask;
}

}  // namespace

// The order is checked twice because the base class is built before order_ exists.
DateMask::DateMask(std::string_view order, char separator)
    : MaskModel(DateMaskText(KnownOrder(order), separator), separator), order_(KnownOrder(order)) {}

void DateMask::SetDate(marketdb::BusinessDay day) {
    if (day == marketdb::kNoDate) {
        holdsDate_ = false;
        ShowMask();
        return;
    }
    holdsDate_ = true;
    const marketdb::Date date = marketdb::j_to_dmy(marketdb::cfbday(day));
    std::string text;
    for (const char letter : order_) {
        if (!text.empty()) text += Separator();
        // The year keeps two digits: 7 March 2024 in MDY order with '/' becomes "03/07/24".
        const int value = letter == 'D' ? date.day : letter == 'M' ? date.month : date.year % 100;
        text += fmt::format("{:02}", value);
    }
    SetText(std::move(text));
}

marketdb::BusinessDay DateMask::GetDate() {
    const marketdb::Date today = Today();
    holdsDate_ = false;
    std::array<std::optional<int>, 3> fields;
    std::size_t field = 0;
    for (const char c : Text()) {
        if (c == Separator()) {
            // Stops at a third separator, which would otherwise index past the three fields.
            if (++field == fields.size()) break;
        } else if (platform::IsDigit(c)) {
            // Blanks are skipped, so "1 " reads as 1, and a field without digits stays unset
            // rather than 0.
            fields[field] = fields[field].value_or(0) * 10 + (c - '0');
        }
    }
    if (!fields[0] && !fields[1] && !fields[2]) return marketdb::kNoDate;
    holdsDate_ = true;
    // Starts from today and overwrites only the typed fields, so a lone day takes the current
    // month and year. Today's year is cut to two digits because FullYear below expands typed and
    // default years alike.
    marketdb::Date date{.day = today.day, .month = today.month, .year = today.year % 100};
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (!fields[i]) continue;
        if (order_[i] == 'D') date.day = *fields[i];
        if (order_[i] == 'M') date.month = *fields[i];
        if (order_[i] == 'Y') date.year = *fields[i];
    }
    return marketdb::ctbday(marketdb::dmy_to_j(date.day, date.month, marketdb::FullYear(date.year)));
}

void DateMask::Validate() {
    // Reading and writing back completes a partial entry; one without digits returns to the bare
    // mask.
    SetDate(GetDate());
}

bool DateMask::CompleteEntry() {
    marketdb::BusinessDay day = GetDate();
    // Unlike Validate, an entry without digits becomes today's date.
    if (day == marketdb::kNoDate) {
        const marketdb::Date today = Today();
        day = marketdb::ctbday(marketdb::dmy_to_j(today.day, today.month, today.year));
    }
    SetDate(day);
    return true;
}

bool DateMask::IsValidChar(char key, int position) {
    if (!platform::IsDigit(key)) return false;
    const char letter = Mask()[static_cast<std::size_t>(position)];
    // True on the first of a field's two places, where the mask repeats its letter.
    const bool first = position + 1 < static_cast<int>(Mask().size()) && Mask()[position + 1] == letter;
    const char next = At(position + 1);
    const char previous = At(position - 1);
    switch (letter) {
        case 'D':
            if (first) {
                if (key >= '4') return false;
                if ((key == '3' && next > '1') || (key == '0' && next == '0')) {
                    // The key is accepted but the old second digit no longer fits, so it is
                    // blanked: typing 3 over the first digit of "19" would give 39, and leaves "3
                    // ". The check thus edits the text itself.
                    Put(position + 1, ' ');
                }
                return true;
            }
            // Second digit: refuses 32 to 39 and 00. The month's length is not considered here.
            return !(previous == '3' && key > '1') && !(previous == '0' && key == '0');
        case 'M':
            if (first) {
                if (key > '1') return false;
                if ((key == '1' && next > '2') || (key == '0' && next == '0')) {
                    Put(position + 1, ' ');
                }
                return true;
            }
            // Allows 10 to 12 after a 1 and refuses 00.
            return !(previous == '1' && key > '2') && !(previous == '0' && key == '0');
        case 'Y':
            return true;
        default:
            return false;
    }
}

marketdb::Date DateMask::Today() const {
    // A stored date takes precedence over the system's.
    if (today_) return *today_;
    return marketdb::j_to_dmy(marketdb::GetRealDosDate());
}

}  // namespace tickvane::shared
