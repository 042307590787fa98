#include "transfer/engine/import_symbols.h"

#include <array>

#include "platform/log.h"
#include "transfer/formats/symbol_conversion.h"

namespace tickvane::transfer {

namespace {

struct SeriesName {
    std::string_view name;
    BreadthSeries series;
};

constexpr std::array kSeriesNames{
    SeriesName{"HIGHS", BreadthSeries::NewHighs},       SeriesName{"LOWS", BreadthSeries::NewLows},
    SeriesName{"ADVI", BreadthSeries::AdvancingIssues}, SeriesName{"DECI", BreadthSeries::DecliningIssues},
    SeriesName{"UNCI", BreadthSeries::UnchangedIssues}, SeriesName{"AVOL", BreadthSeries::AdvancingVolume},
    SeriesName{"DVOL", BreadthSeries::DecliningVolume}, SeriesName{"UVOL", BreadthSeries::UnchangedVolume},
    SeriesName{"TVOL", BreadthSeries::TotalVolume},
};

constexpr std::size_t kMarketCodeLength = 2;
constexpr std::size_t kMaxSourceSymbol = 16;

std::optional<std::string> ConvertMarks(std::string_view symbol) {
    if (symbol.size() > 1 && symbol.front() == '@') return std::string(symbol.substr(1));
    const std::size_t equals = symbol.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    std::string ticker(symbol);
    ticker[equals] = '@';
    return ticker;
}

}  // namespace

ImportSymbols::ImportSymbols(platform::IniFile& settings, std::function<std::vector<MarketTicker>()> markets,
                             SymbolMarks marks)
    : settings_(settings),
      translation_(settings.Contents(), TranslationDirection::FromOutside, TranslationScope::SymbolsAndMarkets),
      loadMarkets_(std::move(markets)),
      marks_(marks) {}

std::optional<ResolvedSymbol> ImportSymbols::Resolve(std::string_view sourceSymbol) {
    const std::string key(sourceSymbol);
    if (const auto found = resolved_.find(key); found != resolved_.end()) return found->second;
    auto symbol = Translate(sourceSymbol);
    resolved_.emplace(key, symbol);
    return symbol;
}

std::optional<ResolvedSymbol> ImportSymbols::Translate(std::string_view sourceSymbol) {
    ResolvedSymbol symbol;
    bool remember = false;
    if (const auto translation = translation_.Find(sourceSymbol)) {
        symbol.ticker = translation->name;
        symbol.factor = translation->factor;
        symbol.breadth = translation->market;
    } else if (auto marked = marks_ == SymbolMarks::Allowed ? ConvertMarks(sourceSymbol) : std::nullopt) {
        symbol.ticker = std::move(*marked);
        remember = true;
    } else {
        ConvertedSymbol converted = ConvertSymbol(sourceSymbol);
        symbol.ticker = std::move(converted.ticker);
        remember = converted.replaced;
    }
    if (!IsAcceptableTicker(symbol.ticker)) {
        platform::LogStringMessage("The symbol %s cannot name a ticker; its lines were not imported.", sourceSymbol);
        return std::nullopt;
    }
    if (symbol.ticker.size() > kMaxTickerLength) {
        if (!CutToTickerLength(sourceSymbol, symbol.ticker)) return std::nullopt;
        remember = !symbol.breadth;
    }
    if (symbol.breadth && !SetBreadthSeries(sourceSymbol, symbol)) return std::nullopt;
    if (remember) Remember(symbol.ticker, sourceSymbol);
    if (sourceSymbol != symbol.ticker) symbol.sourceSymbol = sourceSymbol.substr(0, kMaxSourceSymbol);
    return symbol;
}

bool ImportSymbols::CutToTickerLength(std::string_view sourceSymbol, std::string& ticker) {
    const std::string cut = ticker.substr(0, kMaxTickerLength);
    const auto [earlier, added] = cutFrom_.emplace(cut, std::string(sourceSymbol));
    const auto recorded = settings_.Get(kSymbolsSection, cut);
    const bool taken = !added || (recorded && TranslatedName(*recorded) != sourceSymbol);
    if (taken) {
        platform::LogStringMessage(
            "The symbol %s would be cut to %s, which %s has already; its lines were not imported.", sourceSymbol, cut,
            added ? TranslatedName(*recorded) : earlier->second);
        return false;
    }
    platform::LogStringMessage("Warning!  Importing symbol, %s, truncated to %s.", sourceSymbol, cut);
    ticker = cut;
    return true;
}

// The first two characters of a breadth series name its market, the rest the series.
bool ImportSymbols::SetBreadthSeries(std::string_view sourceSymbol, ResolvedSymbol& symbol) {
    if (!markets_) markets_ = loadMarkets_();
    const std::string_view code = std::string_view(symbol.ticker).substr(0, kMarketCodeLength);
    const std::string_view series =
        std::string_view(symbol.ticker).substr(std::min(symbol.ticker.size(), kMarketCodeLength));
    const auto market = std::ranges::find_if(*markets_, [&](const MarketTicker& m) { return m.code == code; });
    if (market == markets_->end()) {
        platform::LogStringMessage("%s: no market has the code %s; its breadth lines were not imported.", sourceSymbol,
                                   code);
        return false;
    }
    for (const SeriesName& entry : kSeriesNames) {
        if (entry.name == series) symbol.series = entry.series;
    }
    symbol.ticker = market->ticker;
    return true;
}

void ImportSymbols::Remember(const std::string& ticker, std::string_view sourceSymbol) {
    if (settings_.Set(kSymbolsSection, ticker, sourceSymbol)) return;
    recordedAll_ = false;
    platform::LogStringMessage("%s: the symbol %s could not be recorded in %s.", ticker, sourceSymbol,
                               settings_.GetPath().string());
}

}  // namespace tickvane::transfer
