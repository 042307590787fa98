#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/home.h"

namespace tickvane::transfer {

// The layout of the rows of a text export. The enumerators' values are those stored in the file.
enum class VolumeUnits : std::uint8_t { Units, Tens, Hundreds, Thousands };
enum class FieldSeparator : std::uint8_t { Tab, Blank, Comma };
enum class TextDelimiter : std::uint8_t { None, DoubleQuote, SingleQuote };
enum class RecordTerminator : std::uint8_t { CrLf, Cr, Lf };
enum class DateDelimiter : std::uint8_t { None, Slash, Hyphen };
enum class DateOrder : std::uint8_t { MonthDayYear, DayMonthYear, YearMonthDay, YearDayMonth };

// The field letters of the export order:
//   S symbol, D date, N description, I ignore (writes 0), O H L C prices, V volume, T open interest,
//   A adjusted price, U unadjusted price, B dividend distribution, 1..4 issues, 5..8 volumes, X new highs, Y new lows.
struct ExportSpec {
    std::string order;
    VolumeUnits units = VolumeUnits::Units;
    int descriptionLength = 0;
    bool header = false;
    FieldSeparator separator = FieldSeparator::Comma;
    bool decimalComma = false;
    TextDelimiter textDelimiter = TextDelimiter::None;
    RecordTerminator terminator = RecordTerminator::CrLf;
    DateDelimiter dateDelimiter = DateDelimiter::None;
    DateOrder dateOrder = DateOrder::YearMonthDay;
    bool leadingZeros = true;
    bool fourDigitYears = false;

    friend bool operator==(const ExportSpec&, const ExportSpec&) = default;
};

// The market specification offers 18 letters; longer orders than that are not read.
inline constexpr std::size_t kMaxExportOrder = 25;

inline constexpr std::string_view kTextExportSpecExtension = ".PVE";
inline constexpr std::string_view kExcelExportSpecExtension = ".XLE";

// Nothing if the file cannot be read. A value that does not parse or is out of its range reads as 0.
[[nodiscard]] std::optional<ExportSpec> ReadExportSpec(const platform::Path& path);
[[nodiscard]] std::string FormatExportSpec(const ExportSpec& spec);
[[nodiscard]] bool WriteExportSpec(const platform::Path& path, const ExportSpec& spec);

[[nodiscard]] char SeparatorCharacter(FieldSeparator separator);
[[nodiscard]] std::string_view DelimiterText(TextDelimiter delimiter);
[[nodiscard]] std::string_view TerminatorText(RecordTerminator terminator);
[[nodiscard]] char DateDelimiterCharacter(DateDelimiter delimiter);  // 0 for none

}  // namespace tickvane::transfer
