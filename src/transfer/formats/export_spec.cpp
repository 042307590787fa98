/*
 * Loads and stores the layout of a text export as twelve lines, one setting on each, and turns the
 * layout's enumerators into the characters that go into the rows. Reading is lenient: once the
 * file opens, a bad value costs only its own setting and the others are still taken. The read and
 * write functions share no table, just the order of the lines, which has to stay the same in both.
 */
#include "transfer/formats/export_spec.h"

#include "platform/replacement_file.h"
#include "transfer/formats/response_record.h"
#include "transfer/formats/spec_lines.h"

namespace tickvane::transfer {

namespace {
// Line numbers counted from 1, in the order in which FormatExportSpec writes.
enum Line {
    kOrder = 1,
    kUnits,
    kDescriptionLength,
    kHeader,
    kSeparator,
    kDecimalSeparator,
    kTextDelimiter,
    kTerminator,
    kDateDelimiter,
    kDateOrder,
    kLeadingZeros,
    kFourDigitYears,
};
}

std::optional<ExportSpec> ReadExportSpec(const platform::Path& path) {
    const auto lines = SpecLines::Read(path);
    if (!lines) return std::nullopt;
    ExportSpec spec;
    // An order of 26 letters or more is dropped whole, not cut, which leaves it empty while the
    // remaining settings are still read.
    if (lines->Text(kOrder).size() <= kMaxExportOrder) spec.order = lines->Text(kOrder);
    // The bounds keep each cast within its enumerators. A rejected value becomes 0 and not the
    // struct's default: a bad separator gives Tab, not Comma, and bad leading zeros give false,
    // not true.
    spec.units = static_cast<VolumeUnits>(lines->Number(kUnits, 0, 3));
    // A length above the maximum is not clamped to it but reads as 0.
    spec.descriptionLength = lines->Number(kDescriptionLength, 0, static_cast<int>(kMaxDescriptionLength));
    spec.header = lines->Number(kHeader, 0, 1) == 1;
    spec.separator = static_cast<FieldSeparator>(lines->Number(kSeparator, 0, 2));
    spec.decimalComma = lines->Number(kDecimalSeparator, 0, 1) == 1;
    spec.textDelimiter = static_cast<TextDelimiter>(lines->Number(kTextDelimiter, 0, 2));
    spec.terminator = static_cast<RecordTerminator>(lines->Number(kTerminator, 0, 2));
    spec.dateDelimiter = static_cast<DateDelimiter>(lines->Number(kDateDelimiter, 0, 2));
    spec.dateOrder = static_cast<DateOrder>(lines->Number(kDateOrder, 0, 2));
    spec.leadingZeros = lines->Number(kLeadingZeros, 0, 1) == 1;
    spec.fourDigitYears = lines->Number(kFourDigitYears, 0, 1) == 1;
    return spec;
}

// Limits are not checked here: an order longer than kMaxExportOrder is written in full, yet reads
// back as empty.
std::string FormatExportSpec(const ExportSpec& spec) {
    SpecWriter writer;
    writer.Line(spec.order);
    writer.Number(static_cast<int>(spec.units));
    writer.Number(spec.descriptionLength);
    writer.Number(spec.header ? 1 : 0);
    writer.Number(static_cast<int>(spec.separator));
    writer.Number(spec.decimalComma ? 1 : 0);
    writer.Number(static_cast<int>(spec.textDelimiter));
    writer.Number(static_cast<int>(spec.terminator));
    writer.Number(static_cast<int>(spec.dateDelimiter));
    writer.Number(static_cast<int>(spec.dateOrder));
    writer.Number(spec.leadingZeros ? 1 : 0);
    writer.Number(spec.fourDigitYears ? 1 : 0);
    return writer.Text();
}

bool WriteExportSpec(const platform::Path& path, const ExportSpec& spec) {
    return platform::ReplaceFile(path, FormatExportSpec(spec));
}

// The switches here have no default label, so that a compiler can warn of an enumerator without a
// case. The value after the switch serves the enumerator that breaks out, here Comma.
char SeparatorCharacter(FieldSeparator separator) {
    switch (separator) {
        case FieldSeparator::Tab:
            return '\t';
        case FieldSeparator::Blank:
            return ' ';
        case FieldSeparator::Comma:
            break;
    }
    return ',';
}

// The views point to string literals, so they stay valid for the whole program. None gives an
// empty view, which can be appended without a test.
std::string_view DelimiterText(TextDelimiter delimiter) {
    switch (delimiter) {
        case TextDelimiter::DoubleQuote:
            return "\"";
        case TextDelimiter::SingleQuote:
            return "'";
        case TextDelimiter::None:
            break;
    }
    return {};
}

std::string_view TerminatorText(RecordTerminator terminator) {
    switch (terminator) {
        case RecordTerminator::Cr:
            return "\r";
        case RecordTerminator::Lf:
            return "\n";
        case RecordTerminator::CrLf:
            break;
    }
    return "\r\n";
}

// Unlike an empty text, the 0 for None is still a character, so a caller has to test for it before
// appending.
char DateDelimiterCharacter(DateDelimiter delimiter) {
    switch (delimiter) {
        case DateDelimiter::Slash:
            return '/';
        case DateDelimiter::Hyphen:
            return '-';
        case DateDelimiter::None:
            break;
    }
    return 0;
}

}  // namespace tickvane::transfer
