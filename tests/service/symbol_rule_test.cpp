/*
 * Follows a ticker from the request to the symbol sent to the service. The first test looks
 * tickers and markets up in the tables, the second takes a ticker's suffixes apart for the
 * translation, and the third checks which source wins when FillServiceSymbol has several to choose
 * from. The tests share one constant set of tables and give each case a new record, because both
 * rule functions change the record they are given.
 */
#include "service/symbol_rule.h"

#include <gtest/gtest.h>

namespace tickvane::service {
namespace {

// The two long keys have 17 characters and differ only in the last, so they become the same key
// once cut to 16.
const ServiceTables kTables(
    platform::IniText("[Symbols]\n"
                      "NYAVOL=NYAVOL,100\n"
                      "ibm=IBM.N\n"
                      "COMMA=,5\n"
                      "SPACED=IBM.N, 100\n"
                      "EMPTY=\n"
                      "ABCDEFGHIJKLMNOPQ=first\n"
                      "ABCDEFGHIJKLMNOPR=second\n"
                      "[Markets]\n"
                      "TO=TSX\n"
                      "BLANK=\n"));

TEST(ServiceTables, ReadSymbolsAndNumbersExactlyAsKeyed) {
    struct Case {
        std::string_view ticker;
        std::optional<std::string> symbol;
        // 1 where the entry gives no number or there is no entry.
        int number;
    };
    for (const Case& c : {
             Case{"NYAVOL", "NYAVOL", 100}, Case{"ibm", "IBM.N", 1},
             Case{"IBM", std::nullopt, 1},  // keys differ in case
             Case{"COMMA", "5", 1},         // a leading separator is passed over
             Case{"SPACED", "IBM.N", 100},  // blanks before the number
             Case{"EMPTY", "", 1},
             Case{"ABCDEFGHIJKLMNOPZ", "second", 1},  // cut to 16 characters, the later entry holds
         }) {
        const auto entry = kTables.Symbol(c.ticker);
        // An entry with an empty symbol is still an entry: EMPTY has a value, while IBM has none.
        ASSERT_EQ(entry.has_value(), c.symbol.has_value()) << c.ticker;
        if (entry) {
            EXPECT_EQ(entry->symbol, *c.symbol) << c.ticker;
            EXPECT_EQ(entry->number, c.number) << c.ticker;
        }
    }
    EXPECT_EQ(kTables.Market("TO"), "TSX");
    // A market listed without a value gives two blanks, not an empty text.
    EXPECT_EQ(kTables.Market("BLANK"), "  ");
}

TEST(SymbolRule, SplitsTheTickerForTranslation) {
    struct Case {
        std::string_view ticker;
        std::string_view marketCode;
        char kind;  // of the record afterwards
        std::string_view symbol;
        std::string_view market;
        char classLetter;
        int flags;
    };
    for (const Case& c : {
             // "-W" turns the kind to 'W' and leaves no class letter, "-WA" also gives class 'A',
             // and "-A" gives a class but keeps the kind. A market written after the '@' stays as
             // typed: TO is not turned into TSX here. The flags are 3 with a market after the '@',
             // 1 with a bare '@' and 0 without one.
             Case{"ABC-W@TO", "NY", 'W', "ABC", "TO", ' ', 3},
             Case{"ABC-WA", "NY", 'W', "ABC", "", 'A', 0},
             Case{"ABC-PB@", "TO", 'P', "ABC", "TSX", 'B', 1},  // a bare '@': the record's market, translated
             Case{"ABC@", "LN", 'S', "ABC", "LN", ' ', 1},      // ... or as it is
             Case{"ABC-A", "NY", 'S', "ABC", "", 'A', 0},
             Case{"ABC", "NY", 'S', "ABC", "", ' ', 0},
         }) {
        RequestRecord record;
        record.kind = 'S';
        // The call also changes the record's kind. It starts as 'S', so an 'S' afterwards means
        // that no suffix altered it.
        const TranslationRequest request = MakeTranslationRequest(record, {c.ticker, "", c.marketCode}, kTables);
        EXPECT_EQ(record.kind, c.kind) << c.ticker;
        EXPECT_EQ(request.kind, c.kind) << c.ticker;
        EXPECT_EQ(request.symbol, c.symbol) << c.ticker;
        EXPECT_EQ(request.market, c.market) << c.ticker;
        EXPECT_EQ(request.classLetter, c.classLetter) << c.ticker;
        EXPECT_EQ(request.flags, c.flags) << c.ticker;
    }
}

TEST(SymbolRule, TakesTheCusipThenTheTableThenTheTranslationThenTheTicker) {
    // Translates only kind 'O'. Returning false leaves the record untouched and lets the rule go
    // on to the plain ticker.
    const auto translateOptions = [](RequestRecord& record, const TranslationRequest& request) {
        if (request.kind != 'O') return false;
        record.serviceSymbol = "OPT:" + request.symbol;
        return true;
    };
    struct Case {
        std::string_view ticker;
        std::string_view cusip;
        char kind;
        SymbolFrom from;
        std::string_view symbol;
        int number;
    };
    for (const Case& c : {
             // NYAVOL is in the table with 100, but with a CUSIP given the table is not used, so
             // the number is 1 as well.
             Case{"NYAVOL", "123456789", 'S', SymbolFrom::Cusip, "123456789", 1},
             Case{"NYAVOL", "", 'S', SymbolFrom::Table, "NYAVOL", 100},
             Case{"IBMAF", "", 'O', SymbolFrom::Translation, "OPT:IBMAF", 1},
             Case{"BRK-B", "", 'S', SymbolFrom::Ticker, "BRK-B", 1},  // suffixes and all
         }) {
        RequestRecord record;
        record.kind = c.kind;
        EXPECT_EQ(FillServiceSymbol(record, {c.ticker, c.cusip, "NY"}, kTables, translateOptions), c.from) << c.ticker;
        EXPECT_EQ(record.serviceSymbol, c.symbol) << c.ticker;
        // Whichever source wins, the record keeps the ticker as it was asked for.
        EXPECT_EQ(record.ticker, c.ticker);
        EXPECT_EQ(record.number, c.number) << c.ticker;
    }
}

}  // namespace
}  // namespace tickvane::service
