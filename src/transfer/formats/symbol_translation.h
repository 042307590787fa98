#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ini_file.h"

namespace tickvane::transfer {

// The section of the settings that maps database tickers (keys) to the symbols of outside files (values), each
// value optionally followed by "," and a whole scaling factor; and the one that does the same for market series.
inline constexpr std::string_view kSymbolsSection = "Symbols";
inline constexpr std::string_view kMarketsSection = "Markets";

enum class TranslationDirection { ToOutside, FromOutside };
enum class TranslationScope { SymbolsOnly, SymbolsAndMarkets };

struct Translation {
    std::string name;
    int factor = 1;
    bool market = false;  // found among the market series
};

// Symbols are compared exactly. Where several entries have the same name, the last one wins.
class SymbolTranslation {
public:
    SymbolTranslation(const platform::IniText& settings, TranslationDirection direction, TranslationScope scope);

    // The database ticker of an outside symbol, or the outside symbol of a ticker, as the direction says.
    [[nodiscard]] std::optional<Translation> Find(std::string_view name) const;

    // The outside name of a ticker, or the ticker itself.
    [[nodiscard]] std::string ToOutside(std::string_view ticker) const;

private:
    void Load(const platform::IniText& settings, std::string_view section, bool market);

    TranslationDirection direction_;
    std::unordered_map<std::string, Translation> symbols_;
    std::unordered_map<std::string, Translation> markets_;
};

// The value of a settings entry, before the factor.
[[nodiscard]] std::string_view TranslatedName(std::string_view value);

// The outside names of the market series, one for each entry of [Markets] in its order: the value as it stands, at
// most 15 characters, or the key when the value is empty.
[[nodiscard]] std::vector<std::string> MarketNames(const platform::IniText& settings);

}  // namespace tickvane::transfer
