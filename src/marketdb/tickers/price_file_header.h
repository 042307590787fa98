#pragma once

#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/class_type.h"
#include "marketdb/tickers/price_data.h"
#include "platform/bytes.h"

// The first block of a price file (.dta of a stock, fund, index or future; .idd of a composite) as fields, and the
// description block of a market's .mkt. Whoever reads or writes these blocks goes through here.
namespace tickvane::marketdb {

struct PriceFileHeader {
    std::string symbol;  // .idd only, cut to 5 letters there
    std::string cusip;   // .dta only
    std::string description;
    std::string market;                              // .dta only
    std::string urc;                                 // .dta only
    ClassType type = ClassType::Undefined;           // as the class letter says; Undefined for a letter of no class
    StorageType storage = StorageType::TwoDecimals;  // .dta only
    StorageType display = StorageType::TwoDecimals;  // .dta only
    bool options = false;                            // .dta only
    bool active = false;
    CalendarDay firstDate;
    CalendarDay lastData;
    CalendarDay lastInterday;
    std::string rsIndex;
    std::string refTicker;
};

[[nodiscard]] PriceFileHeader LoadPriceFileHeader(platform::ByteView block, PriceFileKind kind);
// Whether the block holds the marker that every price file header carries; a header without it is damaged.
[[nodiscard]] bool HasHeaderMarker(platform::ByteView block, PriceFileKind kind);
// Writes the fields over `block`, which keeps its other bytes.
void StorePriceFileHeader(platform::ByteSpan block, PriceFileKind kind, const PriceFileHeader& header);

// The .mkt description block.
namespace market_file {
inline constexpr std::size_t kNameOffsets[] = {0, 8, 16};  // the index, then the data file of source 'D' and 'C'
inline constexpr std::size_t kNameWidth = 8;
inline constexpr std::size_t kMarketCode = 24;
inline constexpr std::size_t kSource = 26;
inline constexpr std::size_t kActive = 27;
inline constexpr std::size_t kDescription = 28;
}  // namespace market_file

// A text as a fixed field holds it: up to its first zero byte, and no longer than `width`.
[[nodiscard]] std::string CutToField(std::string_view text, std::size_t width);

}  // namespace tickvane::marketdb
