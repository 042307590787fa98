/*
 * Checks how outside symbols become tickers: by replacing marks, by refusing names that cannot be
 * used, and by a translation table read from INI text. The table is indexed in one direction when
 * it is built.
 */
#include <gtest/gtest.h>

#include "transfer/formats/symbol_conversion.h"
#include "transfer/formats/symbol_translation.h"

namespace tickvane::transfer {
namespace {

TEST(SymbolConversion, ReplacesTheFirstMarkAfterTheFirstPosition) {
    // A mark in first place leaves the whole symbol alone, even with a second mark later, as in
    // "*A*B". Otherwise the first mark is replaced, by a suffix such as "-P" or "-W" for some.
    // Doubled apostrophes count as one mark, and later blanks are dropped: "A B C" gives "A-BC".
    const std::tuple<std::string_view, std::string_view, bool> cases[] = {
        {"BRK.B", "BRK-B", true}, {"AB*C", "AB-PC", true},  {"XYZ#", "XYZ-W", true},
        {"A B C", "A-BC", true},  {"A.B.C", "A-B.C", true}, {"O''NEIL", "O-NEIL", true},
        {"*ABC", "*ABC", false},  {"*A*B", "*A*B", false},  {"IBM", "IBM", false},
    };
    for (const auto& [symbol, ticker, replaced] : cases) {
        const ConvertedSymbol converted = ConvertSymbol(symbol);
        EXPECT_EQ(converted.ticker, ticker) << symbol;
        EXPECT_EQ(converted.replaced, replaced) << symbol;
    }
    EXPECT_EQ(TrimSymbol(" \"IBM\" "), "IBM");
}

TEST(SymbolConversion, TickersMustBeFitForFileNamesAndSettings) {
    for (const std::string_view bad : {"", ".", "..", "A/B", "A\\B", "C:X", "A;B", "A=B", "[A]", "A\tB"}) {
        EXPECT_FALSE(IsAcceptableTicker(bad)) << bad;
    }
    for (const std::string_view good : {"IBM", "BRK-B", "SPX@T", "*ABC"}) EXPECT_TRUE(IsAcceptableTicker(good)) << good;
}

TEST(SymbolTranslation, LooksUpEitherWayAndTheLastEntryWins) {
    // Keys are the suite's names and values the outside ones, with an optional factor after a
    // comma. IBM-US stands twice, so IBM2 replaces IBM.
    const platform::IniText settings(
        "[Symbols]\nIBM=IBM-US\nBRKB=BRK.B,100\nIBM2=IBM-US\n[Markets]\nNYADVI=ADV.NYSE\nSPX=SP500\nNYA=\n");
    const SymbolTranslation fromOutside(settings, TranslationDirection::FromOutside,
                                        TranslationScope::SymbolsAndMarkets);
    EXPECT_EQ(fromOutside.Find("IBM-US")->name, "IBM2");
    EXPECT_EQ(fromOutside.Find("BRK.B")->factor, 100);
    EXPECT_TRUE(fromOutside.Find("ADV.NYSE")->market);
    EXPECT_FALSE(fromOutside.Find("IBM"));

    // SymbolsOnly leaves out the Markets section, so SPX comes back unchanged instead of as SP500,
    // just as the unlisted MSFT does.
    const SymbolTranslation toOutside(settings, TranslationDirection::ToOutside, TranslationScope::SymbolsOnly);
    EXPECT_EQ(toOutside.ToOutside("BRKB"), "BRK.B");
    EXPECT_EQ(toOutside.ToOutside("MSFT"), "MSFT");
    EXPECT_EQ(toOutside.ToOutside("SPX"), "SPX");
    // An empty value makes the key itself the name, hence NYA.
    EXPECT_EQ(MarketNames(settings), (std::vector<std::string>{"ADV.NYSE", "SP500", "NYA"}));
}

}  // namespace
}  // namespace tickvane::transfer
