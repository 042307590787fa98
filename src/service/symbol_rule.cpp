/*
 * Picks the symbol under which a service is asked for a ticker, in a fixed order: the cusip, the
 * service's table, the translator, and last the ticker itself. FillServiceSymbol stops at the
 * first that answers and reports which it was; only when the first two have nothing does
 * MakeTranslationRequest split the ticker for the translator.
 */
#include "service/symbol_rule.h"

namespace tickvane::service {

namespace {

constexpr std::size_t kSymbolWidth = 8;
constexpr std::size_t kMarketWidth = 6;

}  // namespace

// Splits a ticker of the form symbol-suffix@market. "ABC-PA@N" gives the symbol "ABC", kind 'P',
// class letter 'A' and market "N". `record.kind` is set too, and keeps its earlier value when the
// suffix does not start with P or W.
TranslationRequest MakeTranslationRequest(RequestRecord& record, const SymbolSource& source,
                                          const ServiceTables& tables) {
    const std::string_view ticker = source.ticker;
    const auto dash = ticker.find('-');
    const auto at = ticker.find('@');
    TranslationRequest request;
    request.symbol = ticker.substr(0, std::min(dash, at)).substr(0, kSymbolWidth);
    if (dash != std::string_view::npos && (at == std::string_view::npos || dash < at)) {
        std::string_view suffix = ticker.substr(dash + 1, at == std::string_view::npos ? at : at - dash - 1);
        if (!suffix.empty() && (suffix.front() == 'P' || suffix.front() == 'W')) {
            record.kind = suffix.front();
            suffix.remove_prefix(1);
        }
        if (!suffix.empty()) request.classLetter = suffix.front();
    }
    if (at != std::string_view::npos) {
        request.flags |= TranslationRequest::kMarketGiven;
        const std::string_view market = ticker.substr(at + 1);
        if (!market.empty()) {
            request.market = market.substr(0, kMarketWidth);
            request.flags |= TranslationRequest::kMarketFollowed;
        } else {
            // A bare '@' at the end means the source's own market, under the service's name for it
            // if the table lists one.
            request.market = tables.Market(source.marketCode).value_or(std::string(source.marketCode));
        }
    }
    request.kind = record.kind;
    return request;
}

SymbolFrom FillServiceSymbol(RequestRecord& record, const SymbolSource& source, const ServiceTables& tables,
                             const Translator& translate) {
    record.ticker = source.ticker;
    record.number = 1;
    if (!source.cusip.empty()) {
        record.serviceSymbol = source.cusip;
        return SymbolFrom::Cusip;
    }
    if (const auto entry = tables.Symbol(source.ticker)) {
        record.serviceSymbol = entry->symbol;
        record.number = entry->number;
        return SymbolFrom::Table;
    }
    const TranslationRequest request = MakeTranslationRequest(record, source, tables);
    // Nothing more is written after a success, so the translator itself has to fill the record's
    // symbol.
    if (translate && translate(record, request)) return SymbolFrom::Translation;
    record.serviceSymbol = source.ticker;
    return SymbolFrom::Ticker;
}

}  // namespace tickvane::service
