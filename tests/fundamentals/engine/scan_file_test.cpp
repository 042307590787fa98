/*
 * Checks the reading of scan files on text in memory, without market data or settings: the whole
 * file, the date in its header line and the conversion of symbols. ParseScanFile keeps a symbol as
 * it is written, such as BRK.A; turning it into a ticker is the separate work of
 * ConvertScanSymbol, which is handed its look-up of existing tickers as a function.
 */
#include "fundamentals/engine/scan_file.h"

#include <gtest/gtest.h>

namespace tickvane::fundamentals {
namespace {

using marketdb::BusinessDay;

// Takes the day first, while the dates in the scan texts are month first.
BusinessDay Day(int day, int month, int year) {
    return marketdb::ctbday(marketdb::dmy_to_j(day, month, year));
}

// Columns: the ticker's '>' at 1, its description after the '-' at 21; codes end five characters before '='.
constexpr std::string_view kScan =
    "ProSearch 5.0 scan results - 03/13/98\n"
    "\n"
    " >AAA                - Alpha Corporation  of nowhere\n"
    "   PE   =  10.0  ROE  =  20.0  Exchg =  1\n"
    "\n"
    " >BRK.A              - Berkshire\n"
    "   PE   =    NA  ROE  =  30.5\n"
    "short\n"
    " >CCC\n"
    "=5 at the start PE   =  \n";

TEST(ScanFile, ReadsTickersDescriptionsAndValues) {
    const ScanFile file = ParseScanFile(kScan);
    ASSERT_TRUE(file.hasHeader);
    EXPECT_EQ(file.date, Day(13, 3, 1998));
    ASSERT_EQ(file.tickers.size(), 3U);
    const ScanTicker& aaa = file.tickers[0];
    EXPECT_EQ(aaa.symbol, "AAA");
    // The description ends at the two blanks, so "of nowhere" is not part of it.
    EXPECT_EQ(aaa.description, "Alpha Corporation");
    ASSERT_EQ(aaa.values.size(), 3U);
    EXPECT_EQ(aaa.values[0].code, "PE");
    EXPECT_EQ(aaa.values[0].value, "10.0");
    EXPECT_EQ(aaa.values[1].code, "ROE");
    EXPECT_EQ(aaa.values[1].value, "20.0");
    // The exchange field sets the market, here 1 to NY, and is still counted among the three
    // values.
    EXPECT_EQ(aaa.market, "NY");
    EXPECT_EQ(file.tickers[1].symbol, "BRK.A");
    EXPECT_EQ(file.tickers[1].values[0].value, "NA");
    // A short ticker line still starts a ticker, and an '=' in the first five columns has no code.
    const ScanTicker& ccc = file.tickers[2];
    EXPECT_EQ(ccc.symbol, "CCC");
    ASSERT_EQ(ccc.values.size(), 2U);
    EXPECT_EQ(ccc.values[0].code, "");
    EXPECT_EQ(ccc.values[1].code, "PE");
    EXPECT_EQ(ccc.values[1].value, "");
}

TEST(ScanFile, ReadsDatesMonthFirstWithEitherYear) {
    // Of two dates in a line the second is taken. A month of 13 is refused, not swapped with the
    // day. Days are checked against the month and the leap year, so 29 February passes for 1996
    // but not for 1997. A year has two or four digits; 199 is refused.
    const std::vector<std::pair<std::string_view, std::optional<BusinessDay>>> cases{
        {"ProSearch 03/13/98", Day(13, 3, 1998)},
        {"ProSearch 03/05/97", Day(5, 3, 1997)},
        {"ProSearch  3/ 5/97", Day(5, 3, 1997)},
        {"ProSearch 12/15/1997", Day(15, 12, 1997)},
        {"ProSearch 01/02/03 - 02/03/2004", Day(3, 2, 2004)},
        {"ProSearch 13/05/97", std::nullopt},
        {"ProSearch 02/30/97", std::nullopt},
        {"ProSearch 02/29/97", std::nullopt},
        {"ProSearch 02/29/96", Day(29, 2, 1996)},
        {"ProSearch 03/13/199", std::nullopt},
        {"ProSearch without a date", std::nullopt},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(ScanDate(line), expected) << line;
}

bool KnownTicker(std::string_view symbol) {
    return symbol == "ABC-T";
}

bool NoTicker(std::string_view) {
    return false;
}

TEST(ScanFile, ConvertsScanSymbols) {
    struct Case {
        std::string_view symbol;
        bool (*exists)(std::string_view);
        std::string_view ticker;
        std::string_view market;
        bool logged;
    };
    // C.ABC becomes ABC-T if that ticker exists and ABC@ if not, with market TO either way. The
    // dot of BRK.A turns into a dash, while ABC. loses its dot and is logged. A log line alone
    // therefore does not mean refusal; an empty ticker does.
    const std::vector<Case> cases{
        {"C.ABC", KnownTicker, "ABC-T", "TO", false},
        {"C.ABC", NoTicker, "ABC@", "TO", false},
        {"BRK.A", NoTicker, "BRK-A", "", false},
        {".XYZ", NoTicker, "", "", true},
        {"ZZZZ", NoTicker, "", "", true},
        {"ABC.", NoTicker, "ABC", "", true},
        {"A/B", NoTicker, "", "", true},
        {"IBM", NoTicker, "IBM", "", false},
    };
    for (const Case& c : cases) {
        const TickerConversion result = ConvertScanSymbol("SCAN.TXT", c.symbol, c.exists);
        EXPECT_EQ(result.ticker, c.ticker) << c.symbol;
        EXPECT_EQ(result.market, c.market) << c.symbol;
        EXPECT_EQ(!result.log.empty(), c.logged) << c.symbol;
    }
}

}  // namespace
}  // namespace tickvane::fundamentals
