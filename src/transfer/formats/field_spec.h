#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/home.h"
#include "transfer/formats/source_values.h"

namespace tickvane::transfer {

// The layout of a line of a text price file: one letter for each field, in the order of the fields.
//   S symbol, N description, D date, X ignored, O open, H high, L low, C close (or a breadth value), V volume,
//   o open interest, u unadjusted price, P adjusted price, B dividend distribution,
//   1..8 advancing, declining, unchanged and total issues, then the same four volumes, h new highs, l new lows.
struct FieldSpec {
    std::string letters;
    SourceDateForm dateForm = SourceDateForm::YearMonthDay;
    int volumeZeros = 0;  // appended to every volume: 0 units, 1 tens, 2 hundreds, 3 thousands

    [[nodiscard]] bool Has(char letter) const { return letters.find(letter) != std::string::npos; }
};

inline constexpr std::size_t kMaxFieldLetters = 26;
inline constexpr int kMaxVolumeZeros = 3;

// The extensions of field specifications: ".PVI" for text, PRN and DIF files, ".XLI" for Excel's.
inline constexpr std::string_view kTextFieldSpecExtension = ".PVI";
inline constexpr std::string_view kExcelFieldSpecExtension = ".XLI";

// Nothing if the file cannot be read. A letter line longer than 26 gives no letters; numbers out of range read as 0.
[[nodiscard]] std::optional<FieldSpec> ReadFieldSpec(const platform::Path& path);
[[nodiscard]] std::string FormatFieldSpec(const FieldSpec& spec);
[[nodiscard]] bool WriteFieldSpec(const platform::Path& path, const FieldSpec& spec);

}  // namespace tickvane::transfer
