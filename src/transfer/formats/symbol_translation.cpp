/*
 * Copies the settings' name pairs into hash tables, keyed by the side that the direction looks up
 * from, and answers lookups from those copies. Later changes to the settings therefore need a new
 * object. Symbols and market series have separate tables, and the symbols are searched first.
 */
#include "transfer/formats/symbol_translation.h"

#include "platform/text.h"

namespace tickvane::transfer {

namespace {
constexpr std::size_t kMaxMarketName = 15;
}

std::string_view TranslatedName(std::string_view value) {
    // Without a comma, find gives npos and substr takes the whole value.
    return platform::Trim(value.substr(0, value.find(',')));
}

SymbolTranslation::SymbolTranslation(const platform::IniText& settings, TranslationDirection direction,
                                     TranslationScope scope)
    : direction_(direction) {
    Load(settings, kSymbolsSection, false);
    if (scope == TranslationScope::SymbolsAndMarkets) Load(settings, kMarketsSection, true);
}

void SymbolTranslation::Load(const platform::IniText& settings, std::string_view section, bool market) {
    auto& table = market ? markets_ : symbols_;
    for (const auto& [key, value] : settings.Entries(section)) {
        const std::string_view outside = TranslatedName(value);
        const auto comma = value.find(',');
        int factor = 1;
        if (comma != std::string::npos) {
            // "BRK.B,100" gives the factor 100; a factor that is missing or does not parse counts
            // as 1.
            factor = platform::ParseNumber<int>(std::string_view(value).substr(comma + 1)).value_or(1);
        }
        if (direction_ == TranslationDirection::ToOutside) {
            // An entry with an empty outside name is kept, so Find still reports its factor, and
            // ToOutside falls back on the ticker. In the other direction it is left out, as the
            // empty name would become a key.
            table.insert_or_assign(key, Translation{std::string(outside), factor, market});
        } else if (!outside.empty()) {
            table.insert_or_assign(std::string(outside), Translation{key, factor, market});
        }
    }
}

std::optional<Translation> SymbolTranslation::Find(std::string_view name) const {
    const std::string key(name);
    // A name in both tables gives the symbol entry. With SymbolsOnly the market table is empty.
    if (const auto found = symbols_.find(key); found != symbols_.end()) return found->second;
    if (const auto found = markets_.find(key); found != markets_.end()) return found->second;
    return std::nullopt;
}

std::string SymbolTranslation::ToOutside(std::string_view ticker) const {
    const auto found = Find(ticker);
    return found && !found->name.empty() ? found->name : std::string(ticker);
}

std::vector<std::string> MarketNames(const platform::IniText& settings) {
    std::vector<std::string> names;
    for (const auto& [key, value] : settings.Entries(kMarketsSection)) {
        // Only the value is cut; a key standing in for it keeps its full length.
        names.push_back(value.empty() ? key : value.substr(0, kMaxMarketName));
    }
    return names;
}

}  // namespace tickvane::transfer
