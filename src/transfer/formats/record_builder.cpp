/*
 * Turns the split fields of one source line into a checked ResponseRecord, or names the first
 * fault found. Build resolves the symbol before anything else, because the result decides the
 * scale factor and whether the line is a price or a breadth record. It then walks the fields
 * beside the specification's letters, with TakeField passing each one to the parser for its kind,
 * and checks the date and prices once all are in. A builder serves many lines; dateSeen_ is the
 * only member that changes, and each line resets it before its fields are read.
 */
#include "transfer/formats/record_builder.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/text.h"
#include "transfer/formats/source_values.h"
#include "transfer/formats/symbol_conversion.h"

namespace tickvane::transfer {

namespace {

// Distributions are kept as whole thousandths: 0.25 becomes 250.
constexpr double kDistributionScale = 1000;

bool IsBreadthLetter(char letter) {
    return (letter >= '1' && letter <= '8') || letter == 'h' || letter == 'l';
}

std::optional<std::int64_t> Scaled(double value, int factor) {
    // Drops the fraction toward zero, so 12.75 with a factor of 1 gives 12 and with 100 gives
    // 1275.
    const double scaled = std::trunc(value * factor);
    // The limit lies just under the largest 64-bit integer, about 9.223e18, so the cast below is
    // defined. Written as a negation, the test refuses NaN too.
    if (!(std::fabs(scaled) < 9.2e18)) return std::nullopt;
    return static_cast<std::int64_t>(scaled);
}

std::string_view DateFormName(SourceDateForm form) {
    switch (form) {
        case SourceDateForm::MonthDayYear:
            return "month/day/year (MM/DD/YY)";
        case SourceDateForm::DayMonthYear:
            return "day/month/year (DD/MM/YY)";
        case SourceDateForm::YearMonthDay:
            return "year/month/day (YY/MM/DD)";
        case SourceDateForm::MonthDayYearPlain:
            return "month, day and year (MMDDYY)";
        case SourceDateForm::DayMonthYearPlain:
            return "day, month and year (DDMMYY)";
        case SourceDateForm::YearMonthDayPlain:
            return "year, month and day (YYMMDD)";
        case SourceDateForm::MonthDayYearShort:
            return "month/day/year (M/D/Y)";
        case SourceDateForm::DayMonthYearShort:
            return "day/month/year (D/M/Y)";
        case SourceDateForm::YearMonthDayShort:
            return "year/month/day (Y/M/D)";
    }
    return "the specification's date form";
}

}  // namespace

// The form matters for BadDate alone; the other texts are fixed.
std::string FaultText(LineFault fault, SourceDateForm form) {
    switch (fault) {
        case LineFault::None:
            return "no fault";
        case LineFault::NoSymbol:
            return "no symbol that can be a ticker";
        case LineFault::NoDate:
            return "no date, and the import gives no default date";
        case LineFault::BadDate:
            return fmt::format("a date that is not {}", DateFormName(form));
        case LineFault::DateAfterToday:
            return "a date after today";
        case LineFault::PriceNotANumber:
            return "a price that is not a number";
        case LineFault::NumberTooLarge:
            return "a volume, open interest or distribution too large for its field";
        case LineFault::CloseNotAboveZero:
            return "a close of zero or less";
        case LineFault::HighLowOutsideClose:
            return "a high below the close or a low above it";
    }
    return "a fault";
}

LineFault RecordBuilder::Build(std::span<const std::string_view> fields, const LineDefaults& defaults,
                               ResponseRecord& record) {
    // Clears what an earlier line may have left, since a field absent from this line is not
    // written at all.
    record = ResponseRecord{};
    int factor = 1;
    if (!TakeSymbol(fields, defaults, record, factor)) return LineFault::NoSymbol;
    dateSeen_ = false;
    // Fields beyond the specification's letters are ignored, and letters beyond the line's fields
    // leave their defaults.
    const std::size_t count = std::min(fields.size(), spec_.letters.size());
    const bool breadthRecord = record.kind == RecordKind::Breadth;
    for (std::size_t i = 0; i < count; ++i) {
        // Only the fields after the symbol's are read as a breadth series's; a default symbol stands before all.
        const bool breadth = breadthRecord && (symbolField_ == std::string::npos || i > symbolField_);
        const LineFault fault = TakeField(spec_.letters[i], fields[i], factor, breadth, record);
        if (fault != LineFault::None) return fault;
    }
    if (hasDate_) {
        // A date that does not parse has already returned from the loop, so this catches a line
        // too short to reach its date field. That counts as BadDate; NoDate is for a specification
        // without such a field.
        if (!dateSeen_) return LineFault::BadDate;
        if (record.date > defaults.today) return LineFault::DateAfterToday;
    } else if (defaults.date) {
        // A default date is taken as given and not compared with today.
        record.date = *defaults.date;
    } else {
        return LineFault::NoDate;
    }
    if (breadthRecord) return record.breadthValue > 0 ? LineFault::None : LineFault::CloseNotAboveZero;
    // A price record must pass HoldsClose, which may also fill in its high and low, so the call is
    // more than a test.
    if (record.close > 0) return HoldsClose(record) ? LineFault::None : LineFault::HighLowOutsideClose;
    if (!hasDescription_) return LineFault::CloseNotAboveZero;
    // Reached with a close of zero or less when the specification has a description field. The
    // high and low go unchecked, as the line counts as a description only.
    record.kind = RecordKind::Description;
    return LineFault::None;
}

bool RecordBuilder::TakeSymbol(std::span<const std::string_view> fields, const LineDefaults& defaults,
                               ResponseRecord& record, int& factor) {
    std::optional<ResolvedSymbol> fromLine;
    const ResolvedSymbol* resolved = nullptr;
    if (symbolField_ == std::string::npos) {
        // The default symbol serves only a specification without a symbol field. Where there is
        // one, a missing or blank symbol is a fault even if a default exists.
        if (defaults.symbol) resolved = &*defaults.symbol;
    } else if (symbolField_ < fields.size()) {
        const std::string_view symbol = TrimSymbol(fields[symbolField_]);
        if (!symbol.empty()) fromLine = resolver_.Resolve(symbol);
        // The pointer refers either to the caller's default or to the local fromLine, which is
        // declared outside the branches so that it lives until the values are copied below.
        if (fromLine) resolved = &*fromLine;
    }
    if (resolved == nullptr) return false;
    record.ticker = resolved->ticker;
    record.sourceSymbol = resolved->sourceSymbol;
    factor = resolved->factor;
    if (resolved->breadth) {
        record.kind = RecordKind::Breadth;
        record.series = resolved->series;
    }
    return true;
}

LineFault RecordBuilder::TakeField(char letter, std::string_view text, int factor, bool breadth,
                                   ResponseRecord& record) {
    // Comes before the switch so that C gives the breadth value here instead of a close. If
    // several such letters follow the symbol, the last one read stays.
    if (breadth && (letter == 'C' || IsBreadthLetter(letter))) return TakeBreadth(text, factor, record);
    switch (letter) {
        case 'N':
            record.description = platform::Truncate(platform::Trim(text), kMaxDescriptionLength);
            return LineFault::None;
        case 'D': {
            const auto date = ParseSourceDate(spec_.dateForm, text);
            if (!date) return LineFault::BadDate;
            record.date = *date;
            dateSeen_ = true;
            return LineFault::None;
        }
        case 'O':
            // For a breadth series the text is not even parsed, so a filler that is no number
            // cannot make the line bad. The same holds for the high, low, volume and open
            // interest.
            return breadth ? LineFault::None : TakePrice(text, record.open);
        case 'H':
            return breadth ? LineFault::None : TakePrice(text, record.high);
        case 'L':
            return breadth ? LineFault::None : TakePrice(text, record.low);
        case 'C':
        case 'P':
            return TakePrice(text, record.close);
        case 'u':
            return TakePrice(text, record.high);
        case 'V':
        case 'o':
            return breadth ? LineFault::None : TakeCount(letter, text, factor, record);
        case 'B': {
            const auto amount = ParseSourcePrice(text);
            if (!amount) return LineFault::PriceNotANumber;
            // Below 1e15 the scaled amount stays below 1e18, which llround can return.
            if (!(std::fabs(*amount) < 1e15)) return LineFault::NumberTooLarge;
            record.distribution = std::llround(*amount * kDistributionScale);
            return LineFault::None;
        }
        default:
            return LineFault::None;  // S is taken already; X and the breadth letters of other records are ignored
    }
}

// A count that is not a number, such as "N/A", is 0; the symbol's factor scales volumes, not open interest.
LineFault RecordBuilder::TakeCount(char letter, std::string_view text, int factor, ResponseRecord& record) const {
    const bool volume = letter == 'V';
    // The specification's extra zeros apply to volume alone, as does the symbol's factor below: a
    // count of 200 with a factor of 100 becomes a volume of 20000, but an open interest of 200
    // stays 200.
    const auto count = ParseSourceCount(text, volume ? spec_.volumeZeros : 0);
    // A number that gives no count is one too large for it.
    if (!count && ParseSourcePrice(text)) return LineFault::NumberTooLarge;
    const auto scaled = count ? Scaled(static_cast<double>(*count), volume ? factor : 1) : std::int64_t{0};
    // Tests whether there is a value, not whether it is zero, so a count of 0 passes.
    if (!scaled) return LineFault::NumberTooLarge;
    (volume ? record.volume : record.openInterest) = *scaled;
    return LineFault::None;
}

LineFault RecordBuilder::TakePrice(std::string_view text, float& price) {
    const auto value = ParseSourcePrice(text);
    if (!value) return LineFault::PriceNotANumber;
    price = static_cast<float>(*value);
    // A number can be finite as a double and still too large for a float, such as 1e39, so the
    // check comes after the narrowing.
    return std::isfinite(price) ? LineFault::None : LineFault::PriceNotANumber;
}

LineFault RecordBuilder::TakeBreadth(std::string_view text, int factor, ResponseRecord& record) {
    const auto value = ParseSourcePrice(text);
    if (!value) return LineFault::PriceNotANumber;
    // The fraction is cut off after scaling, so 0.9 with a factor of 1 becomes 0, which Build then
    // refuses as not above zero.
    const auto scaled = Scaled(*value, factor);
    if (!scaled) return LineFault::NumberTooLarge;
    record.breadthValue = *scaled;
    return LineFault::None;
}

// Expects a close above zero, and replaces a missing high or low in the record itself. With a
// close of 10, a high of 0 becomes 10 and passes, while a high of 9.8 fails.
bool RecordBuilder::HoldsClose(ResponseRecord& record) const {
    if (record.high <= 0) record.high = record.close;
    if (record.low <= 0) record.low = record.close;
    return record.high >= record.close && record.low <= record.close;
}

}  // namespace tickvane::transfer
