#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ini_file.h"
#include "transfer/formats/record_builder.h"
#include "transfer/formats/symbol_translation.h"

namespace tickvane::transfer {

// The tickers of the market series: a market's code and its symbol.
struct MarketTicker {
    std::string code;
    std::string ticker;
};

// Turns the symbols of an import's files into tickers, through the [Symbols] and [Markets] sections of the settings,
// and remembers in [Symbols] each symbol that it had to change. A ticker that could not name a file, or that a
// longer symbol was cut to when another symbol has it already (a cut one, an uncut one of this run, or a ticker of
// the database), is refused; so is an uncut symbol whose ticker a longer symbol was cut to. Each such decision is
// logged once. With marks allowed, a symbol without a translation that begins with '@' loses it (@SP gives SP), and
// otherwise its first '=' after the first position becomes '@' (IBM=X gives IBM@X).
enum class SymbolMarks { Plain, Allowed };

class ImportSymbols : public SymbolResolver {
public:
    // `settings` must outlive this object. `markets` is asked once, when the first breadth series comes;
    // `inDatabase`, when given, tells whether the database has a ticker of that name.
    ImportSymbols(platform::IniFile& settings, std::function<std::vector<MarketTicker>()> markets,
                  SymbolMarks marks = SymbolMarks::Plain, std::function<bool(std::string_view)> inDatabase = {});

    [[nodiscard]] std::optional<ResolvedSymbol> Resolve(std::string_view sourceSymbol) override;

    // Whether Resolve can make a ticker of the symbol at all: what it translates or converts to can name a file.
    // Nothing is logged or recorded.
    [[nodiscard]] bool CanNameTicker(std::string_view sourceSymbol) const;

    // False once a symbol could not be recorded in the settings.
    [[nodiscard]] bool RecordedAll() const { return recordedAll_; }

private:
    // The ticker of a symbol before any cut, and whether the pair is worth remembering in the settings.
    struct NamedTicker {
        ResolvedSymbol symbol;
        bool remember = false;
    };
    [[nodiscard]] NamedTicker Name(std::string_view sourceSymbol) const;
    [[nodiscard]] std::optional<ResolvedSymbol> Translate(std::string_view sourceSymbol);
    [[nodiscard]] bool CutToTickerLength(std::string_view sourceSymbol, std::string& ticker);
    [[nodiscard]] bool IsCutTicker(std::string_view ticker, std::string_view sourceSymbol);
    [[nodiscard]] bool SetBreadthSeries(std::string_view sourceSymbol, ResolvedSymbol& symbol);
    void Remember(const std::string& ticker, std::string_view sourceSymbol);

    platform::IniFile& settings_;
    SymbolTranslation translation_;
    std::function<std::vector<MarketTicker>()> loadMarkets_;
    std::optional<std::vector<MarketTicker>> markets_;
    std::unordered_map<std::string, std::optional<ResolvedSymbol>> resolved_;
    std::function<bool(std::string_view)> inDatabase_;
    std::map<std::string, std::string> cutFrom_;  // a cut ticker, and the symbol that it was cut from
    std::set<std::string, std::less<>> uncut_;    // tickers of this run that are their own symbols
    SymbolMarks marks_;
    bool recordedAll_ = true;
};

}  // namespace tickvane::transfer
