// Prints an indicator of a ticker in the home, one trading day a line, so that its values can be held against
// another program's:
//
//   indicator-dump SYMBOL NUMBER [CONSTANT...]   YYYY-MM-DD,s1,s2,s3
//   indicator-dump SYMBOL rating                 YYYY-MM-DD,up,down,trend score
//
// Constants that are left out keep their defaults. The exit status is 0 on success, 1 for a ticker that is unknown or
// cannot be read (the reason goes to standard error too), 2 for wrong arguments. The symbol is taken as an import
// would store it.

#include <cstdio>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "indicators/indicator_library.h"
#include "indicators/ticker_bars.h"
#include "marketdb/calendar/date_text.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/log.h"
#include "platform/text.h"
#include "transfer/formats/symbol_conversion.h"

namespace {

using namespace tickvane;

constexpr int kUnknownTicker = 1;
constexpr int kBadArguments = 2;

int Usage() {
    std::fputs("usage: indicator-dump SYMBOL NUMBER [CONSTANT...]\n       indicator-dump SYMBOL rating\n", stderr);
    return kBadArguments;
}

std::string DateOf(indicators::BusinessDay day) {
    return marketdb::ToIsoDate(marketdb::cfbday(day));
}

void PrintRatings(const indicators::IndicatorLibrary& library) {
    for (indicators::BusinessDay day : library.Bars().Days()) {
        const indicators::ExpertRating rating = library.Expert_Rating(day);
        fmt::print("{},{},{},{}\n", DateOf(day), rating.up, rating.down, library.Trend_Score(day).ts);
    }
}

int PrintIndicator(indicators::IndicatorLibrary& library, int number, const std::vector<std::int32_t>& constants) {
    indicators::Indicator* indicator = library.GetIndicator(indicators::IndNumber(number));
    if (indicator == nullptr) {
        fmt::print(stderr, "indicator-dump: there is no indicator {}\n", number);
        return kBadArguments;
    }
    if (static_cast<int>(constants.size()) > indicator->GetNumConstants()) {
        fmt::print(stderr, "indicator-dump: {} has {} constants\n", indicator->GetName(), indicator->GetNumConstants());
        return kBadArguments;
    }
    std::vector<std::int32_t> values(indicator->ConstantValues().begin(), indicator->ConstantValues().end());
    std::copy(constants.begin(), constants.end(), values.begin());
    indicator->SetConstantValues(values);
    for (indicators::BusinessDay day : library.Bars().Days()) {
        fmt::print("{},{},{},{}\n", DateOf(day), indicator->UserValue1(day), indicator->UserValue2(day),
                   indicator->UserValue3(day));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() < 2) return Usage();
    // What goes wrong with a stored file is logged; the one who runs the tool reads it too.
    platform::SetLogEcho(true);
    // A symbol is stored as the import stores it: BRK.B as BRK-B, a blank as '-'.
    const std::string symbol = transfer::ConvertSymbol(transfer::TrimSymbol(args[0])).ticker;
    auto ticker = marketdb::GetTicker(symbol, platform::OpenMode::Read);
    if (!ticker || ticker->isBad()) {
        fmt::print(stderr, "indicator-dump: the ticker {} cannot be read\n", symbol);
        return kUnknownTicker;
    }
    indicators::IndicatorLibrary library(indicators::PreferenceSource::BuiltIn);
    library.SetTicker(ticker.get());
    if (args[1] == "rating") {
        if (args.size() > 2) return Usage();
        PrintRatings(library);
        return 0;
    }
    const auto number = platform::ParseNumber<int>(args[1]);
    if (!number) return Usage();
    std::vector<std::int32_t> constants;
    for (std::string_view arg : std::span(args).subspan(2)) {
        const auto constant = platform::ParseNumber<std::int32_t>(arg);
        if (!constant) return Usage();
        constants.push_back(*constant);
    }
    return PrintIndicator(library, *number, constants);
}
