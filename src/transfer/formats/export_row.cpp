#include "transfer/formats/export_row.h"

#include <fmt/format.h>

#include "platform/text.h"

namespace tickvane::transfer {

namespace {

constexpr double kDistributionScale = 0.001;

struct Caption {
    char letter;
    std::string_view text;
};

constexpr Caption kCaptions[] = {
    {'1', "ADVANCING ISSUES"},
    {'2', "DECLINING ISSUES"},
    {'3', "UNCHANGED ISSUES"},
    {'4', "TOTAL ISSUES"},
    {'5', "ADVANCING VOLUME"},
    {'6', "DECLINING VOLUME"},
    {'7', "UNCHANGED VOLUME"},
    {'8', "TOTAL VOLUME"},
    {'C', "CLOSE"},
    {'D', "DATE"},
    {'H', "HIGH"},
    {'I', "IGNORE"},
    {'L', "LOW"},
    {'N', "DESCRIPTION"},
    {'O', "OPEN"},
    {'S', "TICKER"},
    {'T', "OPEN INTEREST"},
    {'U', "UNADJUSTED PRICE"},
    {'V', "VOLUME"},
    {'X', "NEW HIGHS"},
    {'Y', "NEW LOWS"},
};

std::string_view CaptionOf(char letter, ClassFilter filter) {
    const bool funds = filter == ClassFilter::MutualFunds;
    if (letter == 'A') return funds ? "ADJUSTED PRICE" : "ASK";
    if (letter == 'B') return funds ? "DIVIDEND DISTRIBUTION" : "BID";
    for (const Caption& caption : kCaptions) {
        if (caption.letter == letter) return caption.text;
    }
    return {};
}

// Unchanged issues and volumes are what the total leaves, while the total exceeds the other two.
std::int64_t Remainder(std::int64_t total, std::int64_t advancing, std::int64_t declining, std::int64_t stored) {
    return advancing + declining < total ? total - advancing - declining : stored;
}

}  // namespace

std::string FormatExportDate(marketdb::CalendarDay day, DateOrder order, char delimiter, bool leadingZeros,
                             bool fourDigitYears) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    const std::string year = fourDigitYears ? fmt::format("{:04}", date.year) : fmt::format("{:02}", date.year % 100);
    const auto part = [&](int value) { return leadingZeros ? fmt::format("{:02}", value) : fmt::format("{}", value); };
    const std::string separator = delimiter != 0 ? std::string(1, delimiter) : std::string();
    const auto join = [&](const std::string& a, const std::string& b, const std::string& c) {
        return a + separator + b + separator + c;
    };
    switch (order) {
        case DateOrder::MonthDayYear:
            return join(part(date.month), part(date.day), year);
        case DateOrder::DayMonthYear:
            return join(part(date.day), part(date.month), year);
        case DateOrder::YearMonthDay:
            return join(year, part(date.month), part(date.day));
        case DateOrder::YearDayMonth:
            return join(year, part(date.day), part(date.month));
    }
    return {};
}

std::string RowFormatter::Header() const {
    std::string_view delimiter = DelimiterText(spec_.textDelimiter);
    if (delimiter.empty()) delimiter = "\"";
    std::string header;
    for (const char letter : spec_.order) {
        if (!header.empty()) header += SeparatorCharacter(spec_.separator);
        header += delimiter;
        header += CaptionOf(letter, classFilter_);
        header += delimiter;
    }
    header += TerminatorText(spec_.terminator);
    return header;
}

void RowFormatter::AppendRow(std::string& out, std::string_view symbol, std::string_view description,
                             const ExportBar& bar, const ExportBreadth& breadth) const {
    for (std::size_t i = 0; i < spec_.order.size(); ++i) {
        if (i > 0) out += SeparatorCharacter(spec_.separator);
        AppendField(out, spec_.order[i], symbol, description, bar, breadth);
    }
    out += TerminatorText(spec_.terminator);
}

void RowFormatter::AppendField(std::string& out, char letter, std::string_view symbol, std::string_view description,
                               const ExportBar& bar, const ExportBreadth& b) const {
    switch (letter) {
        case 'S':
            return AppendText(out, symbol);
        case 'D':
            return AppendText(out,
                              FormatExportDate(bar.date, spec_.dateOrder, DateDelimiterCharacter(spec_.dateDelimiter),
                                               spec_.leadingZeros, spec_.fourDigitYears));
        case 'N':
            return AppendText(out, platform::Truncate(description, static_cast<std::size_t>(spec_.descriptionLength)));
        case 'I':
            return AppendText(out, "0");
        case 'O':
            return AppendPrice(out, bar.open);
        case 'H':
        case 'U':
            return AppendPrice(out, bar.high);
        case 'L':
            return AppendPrice(out, bar.low);
        case 'C':
        case 'A':
            return AppendPrice(out, bar.close);
        case 'B':
            return AppendPrice(out, static_cast<double>(bar.volume) * kDistributionScale);
        case 'V':
            return AppendVolume(out, bar.volume);
        case 'T':
            return AppendCount(out, bar.openInterest);
        case '1':
            return AppendCount(out, b.advancingIssues);
        case '2':
            return AppendCount(out, b.decliningIssues);
        case '3':
            return AppendCount(out, Remainder(b.totalIssues, b.advancingIssues, b.decliningIssues, b.unchangedIssues));
        case '4':
            return AppendCount(out,
                               b.advancingIssues + b.decliningIssues +
                                   Remainder(b.totalIssues, b.advancingIssues, b.decliningIssues, b.unchangedIssues));
        case '5':
            return AppendVolume(out, b.advancingVolume);
        case '6':
            return AppendVolume(out, b.decliningVolume);
        case '7':
            return AppendVolume(out, Remainder(b.totalVolume, b.advancingVolume, b.decliningVolume, b.unchangedVolume));
        case '8':
            return AppendVolume(out,
                                b.advancingVolume + b.decliningVolume +
                                    Remainder(b.totalVolume, b.advancingVolume, b.decliningVolume, b.unchangedVolume));
        case 'X':
            return AppendCount(out, b.newHighs);
        case 'Y':
            return AppendCount(out, b.newLows);
        default:
            return;
    }
}

void RowFormatter::AppendText(std::string& out, std::string_view text) const {
    const std::string_view delimiter = DelimiterText(spec_.textDelimiter);
    out += delimiter;
    out += text;
    out += delimiter;
}

void RowFormatter::AppendPrice(std::string& out, double value) const {
    std::string text = fmt::format("{:.4f}", value);
    if (spec_.decimalComma) {
        if (const auto point = text.find('.'); point != std::string::npos) text[point] = ',';
    }
    AppendText(out, text);
}

void RowFormatter::AppendCount(std::string& out, std::int64_t value) const {
    AppendText(out, fmt::format("{}", value));
}

// The database keeps hundreds of shares.
void RowFormatter::AppendVolume(std::string& out, std::int64_t hundreds) const {
    std::int64_t value = hundreds;
    switch (spec_.units) {
        case VolumeUnits::Units:
            value = hundreds * 100;
            break;
        case VolumeUnits::Tens:
            value = hundreds * 10;
            break;
        case VolumeUnits::Hundreds:
            break;
        case VolumeUnits::Thousands:
            value = hundreds / 10;
            break;
    }
    AppendCount(out, value);
}

}  // namespace tickvane::transfer
