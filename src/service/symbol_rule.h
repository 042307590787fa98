#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "service/records.h"
#include "service/service_tables.h"

// How a ticker becomes the symbol under which the data service knows it.
namespace tickvane::service {

// What the connection library is asked to translate: the bare symbol, its market and its kind.
struct TranslationRequest {
    static constexpr std::uint8_t kMarketGiven = 1;     // the ticker had an '@'
    static constexpr std::uint8_t kMarketFollowed = 2;  // and a market after it

    std::string symbol;  // up to 8 characters
    std::string market;  // up to 6
    char kind = ' ';
    char classLetter = ' ';
    std::uint8_t flags = 0;
};

// What the rule needs of a ticker's master record.
struct SymbolSource {
    std::string_view ticker;
    std::string_view cusip;
    std::string_view marketCode;
};

// Splits a ticker at '-' and '@': "-P" and "-W" set the record's kind, the letter after them or after another '-'
// is the class letter, and the market is the text after '@', else the record's market through the market table.
[[nodiscard]] TranslationRequest MakeTranslationRequest(RequestRecord& record, const SymbolSource& source,
                                                        const ServiceTables& tables);

enum class SymbolFrom { Cusip, Table, Translation, Ticker };

// Fills the record's ticker, service symbol and number (1 unless the symbol table gives one): the CUSIP when there
// is one, else the symbol table's entry, else what `translate` writes when it succeeds, else the ticker itself.
using Translator = std::function<bool(RequestRecord&, const TranslationRequest&)>;
SymbolFrom FillServiceSymbol(RequestRecord& record, const SymbolSource& source, const ServiceTables& tables,
                             const Translator& translate);

}  // namespace tickvane::service
