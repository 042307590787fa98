/*
 * Builds option descriptions, stores them and lists what the store holds, and makes the bytes of a
 * symbol file with fields at fixed offsets. StoreOptions and StoredOptions each open the store for
 * themselves, so a test can write, run the code under test and read back the result.
 */
#include "support/options/option_fixtures.h"

#include <stdexcept>

#include "marketdb/options/option_codes.h"
#include "marketdb/options/option_series.h"
#include "platform/bytes.h"
#include "platform/text.h"

namespace tickvane::test {
namespace {

constexpr std::size_t kKindOffset = 15;
constexpr std::size_t kCallOffset = 25;
constexpr std::size_t kPutOffset = 37;
constexpr std::size_t kTickerOffset = 57;
constexpr std::size_t kBaseOffset = 73;

}  // namespace

marketdb::OptionDesc Option(std::string base, char monthCode, char strikeCode, std::string year, float strike) {
    // Parsed before `year` is moved into the result below, because the expiry is computed after
    // that move. Text that is no number counts as year 0.
    const int twoDigits = platform::ParseNumber<int>(year).value_or(0);
    return {.base = std::move(base),
            .monthCode = monthCode,
            .strikeCode = strikeCode,
            .year = std::move(year),
            .expiry = marketdb::Get3rdFridayDate(marketdb::MonthFromCode(monthCode), twoDigits),
            .strike = strike,
            .active = 1};
}

void StoreOptions(const std::vector<marketdb::OptionDesc>& options) {
    marketdb::OptionSeries series(marketdb::OptionSeriesMode::ReadWrite);
    if (series.Status() != 0) throw std::runtime_error("the option store cannot be opened");
    for (const marketdb::OptionDesc& option : options)
        if (!series.AddToSeries(option)) throw std::runtime_error("the store refused " + option.SymbolWithYear());
}

std::vector<std::string> StoredOptions() {
    std::vector<std::string> symbols;
    for (const marketdb::OptionDesc& option : marketdb::OptionSeries(marketdb::OptionSeriesMode::Read).All())
        symbols.push_back(option.SymbolWithYear());
    return symbols;
}

std::string SymbolFile(std::int16_t kind, std::string_view ticker, std::string_view base, std::string_view call,
                       std::string_view put, std::size_t size) {
    std::string bytes(size, ' ');
    const auto place = [&](std::size_t offset, std::string_view text) {
        // A field is written whole or not at all: at size 75 a two-letter base fits at offset 73,
        // while a three-letter one is left out and its place stays blank.
        if (offset + text.size() <= size) bytes.replace(offset, text.size(), text);
    };
    if (size >= kKindOffset + sizeof(kind)) {
        // Low byte first: 0x0102 is stored as 02 01.
        bytes[kKindOffset] = static_cast<char>(static_cast<std::uint16_t>(kind) & 0xFF);
        bytes[kKindOffset + 1] = static_cast<char>(static_cast<std::uint16_t>(kind) >> 8);
    }
    // Nothing cuts a long text. The call has 12 bytes before the put begins, and a longer one is
    // partly overwritten by it.
    place(kCallOffset, call);
    place(kPutOffset, put);
    place(kTickerOffset, ticker);
    place(kBaseOffset, base);
    return bytes;
}

}  // namespace tickvane::test
