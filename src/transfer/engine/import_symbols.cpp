/*
 * Resolves each source symbol once and answers repeats from a cache. A new symbol gets its name
 * from the settings' translations, from its marks or from the plain conversion, in that order; it
 * is then checked, cut if it is too long and, for a breadth series, replaced by its market's
 * ticker. cutFrom_ and uncut_ hold the tickers this run has given out, so when a cut and an uncut
 * symbol meet on one ticker, the first to come keeps it.
 */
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

// Empty when there is no mark to convert, as for a lone '@'; the caller then falls back to
// ConvertSymbol. Only one '=' is replaced: A=B=C gives A@B=C.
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
                             SymbolMarks marks, std::function<bool(std::string_view)> inDatabase)
    : settings_(settings),
      translation_(settings.Contents(), TranslationDirection::FromOutside, TranslationScope::SymbolsAndMarkets),
      loadMarkets_(std::move(markets)),
      inDatabase_(std::move(inDatabase)),
      marks_(marks) {}

std::optional<ResolvedSymbol> ImportSymbols::Resolve(std::string_view sourceSymbol) {
    const std::string key(sourceSymbol);
    if (const auto found = resolved_.find(key); found != resolved_.end()) return found->second;
    auto symbol = Translate(sourceSymbol);
    // Refusals are kept as well, so a refused symbol is logged once however many lines carry it.
    resolved_.emplace(key, symbol);
    return symbol;
}

bool ImportSymbols::CanNameTicker(std::string_view sourceSymbol) const {
    // Goes through the same Name as Resolve, so both judge the same ticker. True is no promise
    // that Resolve succeeds, which may still refuse a ticker that another symbol holds.
    return IsAcceptableTicker(Name(sourceSymbol).symbol.ticker);
}

ImportSymbols::NamedTicker ImportSymbols::Name(std::string_view sourceSymbol) const {
    NamedTicker named;
    if (const auto translation = translation_.Find(sourceSymbol)) {
        named.symbol.ticker = translation->name;
        named.symbol.factor = translation->factor;
        named.symbol.breadth = translation->market;
    } else if (auto marked = marks_ == SymbolMarks::Allowed ? ConvertMarks(sourceSymbol) : std::nullopt) {
        named.symbol.ticker = std::move(*marked);
        named.remember = true;
    } else {
        ConvertedSymbol converted = ConvertSymbol(sourceSymbol);
        named.symbol.ticker = std::move(converted.ticker);
        named.remember = converted.replaced;
    }
    return named;
}

std::optional<ResolvedSymbol> ImportSymbols::Translate(std::string_view sourceSymbol) {
    auto [symbol, remember] = Name(sourceSymbol);
    if (!IsAcceptableTicker(symbol.ticker)) {
        platform::LogStringMessage("The symbol %s cannot name a ticker; its lines were not imported.", sourceSymbol);
        return std::nullopt;
    }
    const bool cut = symbol.ticker.size() > kMaxTickerLength;
    if (cut) {
        if (!CutToTickerLength(sourceSymbol, symbol.ticker)) return std::nullopt;
        // Recorded so that a later run knows the cut ticker as this symbol's own. A breadth name
        // is left out, because its ticker gives way to the market's below.
        remember = !symbol.breadth;
    } else if (!symbol.breadth) {
        if (IsCutTicker(symbol.ticker, sourceSymbol)) return std::nullopt;
        uncut_.insert(symbol.ticker);
    }
    if (symbol.breadth && !SetBreadthSeries(sourceSymbol, symbol)) return std::nullopt;
    // A cut symbol is logged as such; one whose marks or blanks were replaced is named with its ticker once.
    if (remember && !cut) platform::LogStringMessage("The symbol %s is stored as %s.", sourceSymbol, symbol.ticker);
    if (remember) Remember(symbol.ticker, sourceSymbol);
    // The ticker is final by now, after any cut and market lookup. A source symbol that differs
    // from it is kept up to its first 16 characters.
    if (sourceSymbol != symbol.ticker) symbol.sourceSymbol = sourceSymbol.substr(0, kMaxSourceSymbol);
    return symbol;
}

bool ImportSymbols::CutToTickerLength(std::string_view sourceSymbol, std::string& ticker) {
    const std::string cut = ticker.substr(0, kMaxTickerLength);
    // Claims the cut ticker at once. An entry that is there already belongs to another symbol,
    // since Resolve brings each symbol here only once.
    const auto [earlier, added] = cutFrom_.emplace(cut, std::string(sourceSymbol));
    const auto recorded = settings_.Get(kSymbolsSection, cut);
    // An earlier run cut this same symbol, so finding the ticker in the database is expected and
    // no reason to refuse.
    const bool ours = recorded && TranslatedName(*recorded) == sourceSymbol;
    std::string holder;
    if (!added) {
        holder = earlier->second;
    } else if (recorded && !ours) {
        holder = TranslatedName(*recorded);
    } else if (uncut_.contains(cut) || (!ours && inDatabase_ && inDatabase_(cut))) {
        holder = "the ticker " + cut;
    }
    if (!holder.empty()) {
        // Only a claim made by this call is withdrawn; left in place, it would make IsCutTicker
        // refuse the symbol that the ticker belongs to.
        if (added) cutFrom_.erase(cut);
        platform::LogStringMessage(
            "The symbol %s would be cut to %s, which %s has already; its lines were not imported.", sourceSymbol, cut,
            holder);
        return false;
    }
    platform::LogStringMessage("Warning!  Importing symbol, %s, truncated to %s.", sourceSymbol, cut);
    ticker = cut;
    return true;
}

// Whether a longer symbol was cut to `ticker`, in this run or an earlier one; such a ticker is not the symbol's.
bool ImportSymbols::IsCutTicker(std::string_view ticker, std::string_view sourceSymbol) {
    std::string longer;
    if (const auto cut = cutFrom_.find(std::string(ticker)); cut != cutFrom_.end()) {
        longer = cut->second;
    } else if (const auto recorded = settings_.Get(kSymbolsSection, ticker)) {
        const std::string name(TranslatedName(*recorded));
        // A recorded name beyond the length limit is taken for a cut; a shorter one was only
        // changed in its characters. A long symbol that the settings translate to its cut ticker
        // also comes here, and must not be refused over its own record.
        if (name.size() > kMaxTickerLength && name != sourceSymbol) longer = name;
    }
    if (longer.empty()) return false;
    platform::LogStringMessage("The symbol %s names the ticker that %s was cut to; its lines were not imported.",
                               sourceSymbol, longer);
    return true;
}

// The first two characters of a breadth series name its market, the rest the series.
bool ImportSymbols::SetBreadthSeries(std::string_view sourceSymbol, ResolvedSymbol& symbol) {
    if (!markets_) markets_ = loadMarkets_();
    const std::string_view code = std::string_view(symbol.ticker).substr(0, kMarketCodeLength);
    // NYHIGHS splits into the code NY and the series HIGHS. Without the min, a ticker of one
    // character would start substr past its end, which throws.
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

// Stored under the ticker with the source symbol as the value, the way round in which
// CutToTickerLength and IsCutTicker look it up.
void ImportSymbols::Remember(const std::string& ticker, std::string_view sourceSymbol) {
    if (settings_.Set(kSymbolsSection, ticker, sourceSymbol)) return;
    // The symbol still resolves; the flag makes the text import as a whole report failure.
    recordedAll_ = false;
    platform::LogStringMessage("%s: the symbol %s could not be recorded in %s.", ticker, sourceSymbol,
                               settings_.GetPath().string());
}

}  // namespace tickvane::transfer
