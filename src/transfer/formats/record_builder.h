#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "transfer/formats/field_spec.h"
#include "transfer/formats/response_record.h"
#include "transfer/formats/source_values.h"

namespace tickvane::transfer {

// A source symbol as the database knows it.
struct ResolvedSymbol {
    std::string ticker;
    std::string sourceSymbol;  // empty when it is the ticker
    int factor = 1;            // scales volumes and breadth values
    bool breadth = false;      // a market breadth series
    BreadthSeries series = BreadthSeries::None;
};

// Turns source symbols into tickers. Implementations may remember what they are asked, and refuse a symbol.
class SymbolResolver {
public:
    virtual ~SymbolResolver() = default;

    // Nothing if the symbol cannot become a ticker; the line is then bad.
    [[nodiscard]] virtual std::optional<ResolvedSymbol> Resolve(std::string_view sourceSymbol) = 0;
};

// What a file gives every line that lacks a field of its own.
struct LineDefaults {
    std::optional<ResolvedSymbol> symbol;
    std::optional<marketdb::CalendarDay> date;
    marketdb::CalendarDay today;  // dates after it are bad
};

// Why a line gives no record.
enum class LineFault : std::uint8_t {
    None,
    NoSymbol,  // missing, or not one that can become a ticker
    NoDate,    // the file has no date field and the import no default date
    BadDate,   // not a day in the specification's date form
    DateAfterToday,
    PriceNotANumber,      // a price, or a breadth value, that does not parse or is not finite
    NumberTooLarge,       // a volume, open interest or distribution that does not fit its field
    CloseNotAboveZero,    // or a breadth value of zero or less
    HighLowOutsideClose,  // a high below the close or a low above it
};
inline constexpr std::size_t kLineFaultCount = 9;

// The reason, as a log line names it: "a date that is not month/day/year (MM/DD/YY)".
[[nodiscard]] std::string FaultText(LineFault fault, SourceDateForm form);

// Builds a record from the fields of one source line and checks it. A line is bad when its symbol or date is missing
// or not one, a price is not a number, the date is after today, the close is not above zero, or the high and low do
// not hold the close (a high or low of zero or less takes the close). A volume or open interest that is not a number
// is 0. With a description field, a line whose only fault is its close updates the description. The fields before
// the symbol's are those of a price record also when the symbol names a breadth series.
class RecordBuilder {
public:
    // Both must outlive this object, and the specification stays as it is meanwhile.
    RecordBuilder(const FieldSpec& spec, SymbolResolver& resolver)
        : spec_(spec),
          resolver_(resolver),
          symbolField_(spec.letters.find('S')),
          hasDate_(spec.Has('D')),
          hasDescription_(spec.Has('N')) {}

    // A fault for a bad line; `record` is then of no use.
    [[nodiscard]] LineFault Build(std::span<const std::string_view> fields, const LineDefaults& defaults,
                                  ResponseRecord& record);

private:
    [[nodiscard]] bool TakeSymbol(std::span<const std::string_view> fields, const LineDefaults& defaults,
                                  ResponseRecord& record, int& factor);
    [[nodiscard]] LineFault TakeField(char letter, std::string_view text, int factor, bool breadth,
                                      ResponseRecord& record);
    [[nodiscard]] LineFault TakeCount(char letter, std::string_view text, int factor, ResponseRecord& record) const;
    [[nodiscard]] static LineFault TakePrice(std::string_view text, float& price);
    [[nodiscard]] static LineFault TakeBreadth(std::string_view text, int factor, ResponseRecord& record);
    [[nodiscard]] bool HoldsClose(ResponseRecord& record) const;

    const FieldSpec& spec_;
    SymbolResolver& resolver_;
    // Asked of every line, so found once.
    std::size_t symbolField_;
    bool hasDate_;
    bool hasDescription_;
    bool dateSeen_ = false;
};

}  // namespace tickvane::transfer
