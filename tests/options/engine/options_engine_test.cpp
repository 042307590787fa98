/*
 * Runs the option commands, the symbol file import and the option texts against real files in a
 * temporary home. Tests of the store fill it, call one command, then check both the returned
 * result and what the store holds afterwards, so a command that reports success without writing is
 * caught. Refusals and failures come back as values, with the field at fault where there is one.
 * The import tests add a master table, because the mark that a ticker has options lives there.
 * Long commands poll a progress object, which lets a test cancel at an exact step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/options/option_bases.h"
#include "marketdb/options/option_codes.h"
#include "marketdb/options/option_series.h"
#include "marketdb/options/option_store_lock.h"
#include "marketdb/tickers/master_list.h"
#include "options/engine/option_commands.h"
#include "options/engine/option_texts.h"
#include "options/engine/symbol_import.h"
#include "platform/bytes.h"
#include "platform/text.h"
#include "support/market/market_builder.h"
#include "support/options/option_fixtures.h"
#include "support/test_home.h"

namespace tickvane::options {
namespace {

using marketdb::BusinessDay;
using marketdb::Get3rdFridayDate;
using marketdb::OptionSeries;
using marketdb::OptionSeriesMode;
using ::testing::ElementsAre;

// A Progress that cancels at its n-th poll, and remembers what it was shown.
class ScriptedProgress : public platform::Progress {
public:
    // Polls are counted from 1, so the default of 0 is never matched and the command runs to its
    // end.
    explicit ScriptedProgress(int cancelAt = 0) : cancelAt_(cancelAt) {}
    void SetTitle(std::string_view) override {}
    // Only the text is kept, not the line it was meant for, and it is copied into a string because
    // a view need not outlive the call.
    void SetLine(int, std::string_view text) override { lines.emplace_back(text); }
    void SetPosition(std::int64_t done, std::int64_t total) override { positions.emplace_back(done, total); }
    // The test is for equality, so just the n-th poll answers true. A command that went on polling
    // after that would be told to continue.
    bool Canceled() override { return ++polls_ == cancelAt_; }
    void ResetCancel() override {}
    // Answers with the caller's own unattended choice, as if nobody sat at the screen.
    bool Ask(std::string_view, bool unattended) override { return unattended; }
    void Message(std::string_view) override {}

    std::vector<std::string> lines;
    std::vector<std::pair<std::int64_t, std::int64_t>> positions;

private:
    int cancelAt_;
    int polls_ = 0;
};

// The fixture is built anew for each test, so options stored by one test are not there for the
// next.
class OptionCommands : public ::testing::Test {
protected:
    test::TestHome home;
};

// Changes kind, strike and year together, so the stored option gets a new symbol and the old one
// has to go.
TEST_F(OptionCommands, EditingACallIntoAPutReplacesIt) {
    test::StoreOptions({test::Option("IBM", 'C', 'J', "26"), test::Option("IBM", 'D', 'J', "26")});
    const OptionDesc old = test::Option("IBM", 'C', 'J', "26");
    OptionEdit edit = EditOf(old);
    EXPECT_EQ(edit.symbol, "IBMCJ");
    EXPECT_EQ(edit.month, 3);
    EXPECT_EQ(edit.year, 2026);
    EXPECT_TRUE(edit.call);

    edit.call = false;
    edit.strike = 7.5;
    edit.year = 2027;
    // The symbol does not follow the other fields by itself. It is rebuilt once they are all set:
    // O is the March put, U is 7.5, and the base IBM stays.
    edit.symbol = RebuiltSymbol("IBM", edit.symbol, edit.month, edit.call, edit.strike);
    EXPECT_EQ(edit.symbol, "IBMOU");

    const EditResult result = EditOption(old, edit);
    // The message after << is evaluated only when the check fails, so the refusal is not touched
    // on success.
    ASSERT_TRUE(result.stored) << result.refusal->message;
    EXPECT_EQ(OptionCellText(*result.stored, OptionColumn::Symbol), "IBMOU");
    EXPECT_EQ(OptionCellText(*result.stored, OptionColumn::Month), "Mar");
    EXPECT_EQ(OptionCellText(*result.stored, OptionColumn::Year), "27");
    EXPECT_EQ(OptionCellText(*result.stored, OptionColumn::Kind), "Put");
    EXPECT_EQ(OptionCellText(*result.stored, OptionColumn::Strike), "7.5");
    // The expiry was never typed in. It follows from the new month and year: the Fridays of March
    // 2027 are the 5th, 12th and 19th.
    EXPECT_EQ(OptionCellText(*result.stored, OptionColumn::Expiry), "03/19/27");
    // IBMCJ26 is gone rather than left beside its replacement, and the April call is untouched.
    EXPECT_THAT(test::StoredOptions(), ElementsAre("IBMDJ26", "IBMOU27"));
}

// An edit recomputes strike and expiry only if the user changed what they depend on. Otherwise a
// downloaded value that breaks the usual rule, such as a Thursday expiry, would be lost when
// someone merely switches the option off.
TEST_F(OptionCommands, AnUnchangedStrikeAndExpiryStayAsDownloaded) {
    OptionDesc downloaded = test::Option("IBM", 'C', 'G', "26", 37.5F);
    downloaded.expiry = downloaded.expiry - 1;  // the Thursday a download gave
    test::StoreOptions({downloaded});
    OptionEdit edit = EditOf(downloaded);
    edit.active = false;
    const EditResult result = EditOption(downloaded, edit);
    ASSERT_TRUE(result.stored);
    EXPECT_FLOAT_EQ(result.stored->strike, 37.5F);
    EXPECT_EQ(result.stored->expiry, downloaded.expiry);
    EXPECT_EQ(result.stored->active, 0);

    edit.strike = 48;  // changed: normalised
    edit.month = 4;    // changed: a new third Friday
    edit.symbol = RebuiltSymbol("IBM", edit.symbol, edit.month, edit.call, edit.strike);
    // The second edit names the option as the first one stored it, since that is what the store
    // now holds.
    const EditResult moved = EditOption(*result.stored, edit);
    ASSERT_TRUE(moved.stored);
    // 48 is no standard strike here and is stored as 50.
    EXPECT_FLOAT_EQ(moved.stored->strike, 50);
    // April 2026 starts on a Wednesday, so its third Friday is the 17th. The Thursday of the old
    // month has no influence any more.
    EXPECT_EQ(moved.stored->expiry, Get3rdFridayDate(4, 26));

    // A strike of three decimals comes back from the dialog's two as another number, yet was not changed.
    OptionDesc adjusted = test::Option("IBM", 'E', 'G', "26", 37.375F);
    test::StoreOptions({adjusted});
    OptionEdit shown = EditOf(adjusted);
    // Goes through the dialog's text and back. 37.375 has no exact form in two decimals, so the
    // number returned is about 0.005 off, and a plain comparison of the two values would take it
    // for a change.
    shown.strike = *platform::ParseNumber<double>(StrikeEditText(adjusted.strike));
    shown.active = false;
    const EditResult kept = EditOption(adjusted, shown);
    ASSERT_TRUE(kept.stored);
    EXPECT_FLOAT_EQ(kept.stored->strike, 37.375F);
}

// The new symbol fits the new month, but April 2026 at 50 is already stored as IBMDJ26. The edit
// must be refused before anything is written, or one of the two options would be lost.
TEST_F(OptionCommands, ARefusedEditKeepsTheOldOption) {
    test::StoreOptions({test::Option("IBM", 'C', 'J', "26"), test::Option("IBM", 'D', 'J', "26")});
    const OptionDesc old = test::Option("IBM", 'C', 'J', "26");
    OptionEdit edit = EditOf(old);
    edit.month = 4;
    edit.symbol = "IBMDJ";
    const EditResult result = EditOption(old, edit);
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->message, kInvalidOptionSymbol);
    EXPECT_EQ(result.refusal->field, Field::Symbol);
    EXPECT_THAT(test::StoredOptions(), ElementsAre("IBMCJ26", "IBMDJ26"));
}

// Every case spoils one field of an edit that is otherwise good, so the field named in the refusal
// can only come from that change.
TEST_F(OptionCommands, EditChecks) {
    const OptionEdit good = EditOf(test::Option("IBM", 'C', 'J', "26"));
    const struct {
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(OptionEdit&);
        Field field;
    } cases[] = {
        {[](OptionEdit& e) { e.year = 2050; }, Field::Year},
        {[](OptionEdit& e) { e.year = 1989; }, Field::Year},
        {[](OptionEdit& e) { e.strike = 4.9; }, Field::Strike},
        {[](OptionEdit& e) { e.strike = 10001; }, Field::Strike},
        {[](OptionEdit& e) { e.symbol = "IBMC"; }, Field::Symbol},
        {[](OptionEdit& e) { e.symbol = "IBXCJ"; }, Field::Symbol},
        {[](OptionEdit& e) { e.symbol = "IBMCJJ"; }, Field::Symbol},
    };
    for (const auto& c : cases) {
        // Starts from a fresh copy, so the faults of earlier cases do not add up.
        OptionEdit edit = good;
        c.change(edit);
        const auto refusal = CheckOptionEdit("IBM", edit);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->field, c.field) << refusal->message;
    }
    EXPECT_FALSE(CheckOptionEdit("IBM", good));
    OptionEdit last = good;
    // 2049 is the last year accepted; 2050 is among the refused cases above.
    last.year = 2049;
    EXPECT_FALSE(CheckOptionEdit("IBM", last));
}

// 31 has no letter of its own, so J stays while the March call C becomes the March put O. 105 does
// have one, so TCJ becomes TLA: L for the December call and A for the strike.
TEST_F(OptionCommands, TheStrikeLetterStaysWhenTheStrikeHasNone) {
    EXPECT_EQ(RebuiltSymbol("IBM", "IBMCJ", 3, false, 31), "IBMOJ");
    EXPECT_EQ(RebuiltSymbol("T", "TCJ", 12, true, 105), "TLA");
}

// A token is a base of one to three characters, a month letter, a strike letter and an optional
// year. IBMAAF would leave a base of four and is refused. TAF is refused while TAF5 is accepted: a
// base of one letter needs the year.
TEST_F(OptionCommands, DeleteTokens) {
    const struct {
        std::string_view token;
        std::string_view base;
        std::string_view year;
    } parsed[] = {
        {"IBMAF5", "IBM", "5"}, {"TAF5", "T", "5"},     {"IBMAF99", "IBM", "99"}, {"IBMAF", "IBM", ""},
        {"TAF", "", ""},        {"IBMAAF", "", ""},     {"TA5", "", ""},          {"IBMAAF99", "", ""},
        {"Q1AF", "Q1", ""},     {"ibmaf5", "IBM", "5"},  // typed in small letters: the codes are capitals
    };
    for (const auto& c : parsed) {
        const auto option = ParseDeleteToken(c.token);
        // An empty base in the table marks a token that must be refused. There is no option to
        // look into then, so the loop goes on.
        if (c.base.empty()) {
            EXPECT_FALSE(option) << c.token;
            continue;
        }
        ASSERT_TRUE(option) << c.token;
        EXPECT_EQ(option->base, c.base);
        EXPECT_EQ(option->year, c.year);
        EXPECT_EQ(option->monthCode, 'A');
        EXPECT_EQ(option->strikeCode, 'F');
    }
}

// The list is split at semicolons, and blanks around a token do not matter. XYZ names no option:
// it is passed over without failing the call, and the count covers the three that were deleted.
TEST_F(OptionCommands, DeletingTheSymbolsThatThePaneWrites) {
    test::StoreOptions({test::Option("IBM", 'A', 'F', "5"), test::Option("T", 'A', 'F', "5"),
                        test::Option("IBM", 'A', 'F', "99"), test::Option("IBM", 'B', 'F', "5")});
    const DeleteResult result = DeleteOptionSymbols("IBMAF5; TAF5 ;IBMAF99;XYZ");
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.deleted, 3);
    // Same base, strike and year as a deleted option, but the February letter, so it has to stay.
    EXPECT_THAT(test::StoredOptions(), ElementsAre("IBMBF5"));
}

// Checks both sides of the limit: 100 names pass without a message, while 101 are cut to 100 and
// the message names the last one that still fits.
TEST_F(OptionCommands, AHundredSelectedOptionsGoInOneDelete) {
    std::vector<OptionDesc> options;
    std::vector<std::string> names;
    // One option more than the limit. Numbers 0 to 99 give A00 to A99, and number 100 gives B00,
    // which sorts last.
    for (int i = 0; i < 101; ++i) {
        // Bases A00 ... A99 and B00.
        options.push_back(test::Option(fmt::format("{}{:02}", i < 100 ? 'A' : 'B', i % 100), 'C', 'J', "26"));
        names.push_back(options.back().SymbolWithYear());
    }
    test::StoreOptions(options);
    const LimitedSelection all = CollectLimited(std::span(names).first(100), kMostSelected, SelectionKind::Options);
    EXPECT_EQ(all.count, 100);
    EXPECT_EQ(all.message, "");
    const LimitedSelection over = CollectLimited(names, kMostSelected, SelectionKind::Options);
    EXPECT_EQ(over.count, 100);
    EXPECT_EQ(over.message,
              "For this function you are limited to a maximum of 100 highlighted options.  The options after A99CJ26 "
              "will not be included.");
    // The text of the selection goes straight into the delete, so the two must agree on the
    // separator. The option that was cut off is the one that remains.
    EXPECT_EQ(DeleteOptionSymbols(over.text).deleted, 100);
    EXPECT_THAT(test::StoredOptions(), ElementsAre("B00CJ26"));
}

TEST_F(OptionCommands, RolloverDeletesOnlyWhatExpiredBeforeToday) {
    // Third Fridays of 2026: 16 January, 20 February, 20 March.
    const BusinessDay today = Get3rdFridayDate(2, 26);
    // The first four expire on 16 January; M is the January put, so puts are covered too.
    // February's option expires today and March's later, so both stay.
    test::StoreOptions({test::Option("IBM", 'A', 'F', "26"), test::Option("IBM", 'A', 'G', "26"),
                        test::Option("IBM", 'A', 'H', "26"), test::Option("IBM", 'M', 'F', "26"),
                        test::Option("IBM", 'B', 'F', "26"), test::Option("IBM", 'C', 'F', "26")});
    ScriptedProgress progress;
    const RolloverResult result = Rollover(today, progress);
    EXPECT_FALSE(result.failure);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.deleted, 4);
    EXPECT_THAT(test::StoredOptions(), ElementsAre("IBMBF26", "IBMCF26"));
    // Progress counts the options looked at, not those deleted: six of six, although four were
    // removed.
    EXPECT_EQ(progress.positions.back(), std::make_pair(std::int64_t{6}, std::int64_t{6}));
}

// The poll follows the handling of an option. AF is deleted before the first poll and AG before
// the second, which cancels, so AH is never reached. What was deleted by then stays deleted and is
// counted.
TEST_F(OptionCommands, ACancelledRolloverKeepsWhatItHadNotReached) {
    test::StoreOptions({test::Option("IBM", 'A', 'F', "26"), test::Option("IBM", 'A', 'G', "26"),
                        test::Option("IBM", 'A', 'H', "26")});
    ScriptedProgress progress(2);
    const RolloverResult result = Rollover(Get3rdFridayDate(2, 26), progress);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.deleted, 2);
    EXPECT_THAT(test::StoredOptions(), ElementsAre("IBMAH26"));
}

TEST_F(OptionCommands, CommandsRefuseWhileADownloadHoldsTheStore) {
    test::StoreOptions({test::Option("IBM", 'A', 'F', "26")});
    // The lock needs a name: a temporary would be released at the end of its statement. It is held
    // to the end of the test, and the commands called meanwhile must refuse at once instead of
    // waiting for it.
    const marketdb::OptionStoreLock download;
    ASSERT_TRUE(download);
    ScriptedProgress progress;
    EXPECT_EQ(Rollover(Get3rdFridayDate(2, 26), progress).failure, marketdb::kOptionStoreBusy);
    EXPECT_EQ(DeleteOptionSymbols("IBMAF26").failure, marketdb::kOptionStoreBusy);
    EXPECT_EQ(DeleteTickerOptions("IBM").failure, marketdb::kOptionStoreBusy);
    const OptionDesc old = test::Option("IBM", 'A', 'F', "26");
    OptionEdit edit = EditOf(old);
    edit.active = false;
    // An edit reports a busy store through its refusal, unlike the other commands, which use the
    // failure member.
    EXPECT_EQ(EditOption(old, edit).refusal->message, marketdb::kOptionStoreBusy);
    EXPECT_THAT(test::StoredOptions(), ElementsAre("IBMAF26"));
}

// Adds three tickers to the empty home. Tests that need a home without a master table use the base
// fixture instead.
class SymbolImport : public OptionCommands {
protected:
    // The base class is built first, so the home is already there when the tickers are written
    // into it.
    SymbolImport() {
        const BusinessDay first = Get3rdFridayDate(1, 26);
        test::MarketBuilder().Stock("IBM", first, {10, 11}).Stock("MSFT", first, {20, 21}).Stock("ORCL", first, {5});
    }

    // Opens the list anew on every call and so sees what a command wrote, not an earlier state.
    // The ticker must be one of the fixture's three, because the result of the search is used
    // unchecked.
    static bool HasOptions(std::string_view ticker) {
        return marketdb::MasterList(marketdb::OpenMode::Read).FindTicker(ticker)->options;
    }
};

// Only the files for IBM and MSFT yield bases. Kind 2 is passed over, and NOTHERE is not in the
// master table.
TEST_F(SymbolImport, KindsZeroAndThreeGiveBasesAndMarks) {
    test::WriteFile(home / "a.sym", test::SymbolFile(0, "IBM", "IBM"));
    test::WriteFile(home / "B.SYM", test::SymbolFile(3, "MSFT", "", "MSQ", "MSP"));
    test::WriteFile(home / "c.sym", test::SymbolFile(2, "ORCL", "ORC"));
    test::WriteFile(home / "d.sym", test::SymbolFile(0, "ORCL", "ORC", {}, {}, 300));
    test::WriteFile(home / "e.sym", test::SymbolFile(0, "NOTHERE", "NOT"));
    ScriptedProgress progress;
    const ImportResult result = ImportSymbolFiles(progress);
    // Counts the files gone through, including those that gave nothing.
    EXPECT_EQ(result.processed, 5);
    EXPECT_EQ(result.message, "");
    EXPECT_THAT(marketdb::GetBasesByUnderlying("IBM"), ElementsAre("IBM"));
    // The bases keep the order of the file; sorted, MSP would come first.
    EXPECT_THAT(marketdb::GetBasesByUnderlying("MSFT"), ElementsAre("MSQ", "MSP"));
    EXPECT_TRUE(marketdb::GetBasesByUnderlying("ORCL").empty());
    EXPECT_EQ(marketdb::GetOptionMarket("MSQ")->market, "CB");
    EXPECT_EQ(marketdb::GetOptionMarket("MSQ")->number, 1);
    EXPECT_TRUE(HasOptions("IBM"));
    EXPECT_TRUE(HasOptions("MSFT"));
    EXPECT_FALSE(HasOptions("ORCL"));
    EXPECT_EQ(progress.lines.front(), (home / "a.sym").string());

    std::vector<std::string> names;
    // Lists marked tickers only, so ORCL is missing although the master table has it.
    for (const auto& ticker : LoadOptionTickers()) names.push_back(ticker.ticker);
    EXPECT_THAT(names, ElementsAre("IBM", "MSFT"));
}

// Bases with a path, a hyphen or too many characters are dropped, as is a ticker of ten letters.
// The files still count as processed, but nothing of them is stored.
TEST_F(SymbolImport, TextsAreBoundToTheRecord) {
    test::WriteFile(home / "a.sym", test::SymbolFile(0, "IBM", "../X"));
    test::WriteFile(home / "b.sym", test::SymbolFile(0, "ABCDEFGHIJ", "ABC"));
    test::WriteFile(home / "c.sym", test::SymbolFile(3, "MSFT", "", "TOOLONGBASE", "M-P"));
    ScriptedProgress progress;
    EXPECT_EQ(ImportSymbolFiles(progress).processed, 3);
    EXPECT_EQ(test::ReadFile(marketdb::OptionBasesPath()), "");
    EXPECT_FALSE(HasOptions("IBM")) << "the mark comes only with a stored base";
}

// The second poll comes when file b is already counted but its base is not yet stored. Hence two
// files are processed and only IBa is kept.
TEST_F(SymbolImport, CancelStopsAtTheFileInHand) {
    for (const char* name : {"a", "b", "c", "d", "e"})
        test::WriteFile(home / fmt::format("{}.sym", name), test::SymbolFile(0, "IBM", fmt::format("IB{}", name)));
    ScriptedProgress progress(2);
    EXPECT_EQ(ImportSymbolFiles(progress).processed, 2);
    EXPECT_THAT(marketdb::GetBasesByUnderlying("IBM"), ElementsAre("IBa"));
}

// The missing table is found before the first file, so the count is zero and no base is written
// that would lack its ticker.
TEST_F(OptionCommands, WithoutAMasterTableNoFileIsTaken) {
    test::WriteFile(home / "a.sym", test::SymbolFile(0, "IBM", "IBM"));
    ScriptedProgress progress;
    const ImportResult result = ImportSymbolFiles(progress);
    EXPECT_EQ(result.processed, 0);
    EXPECT_EQ(result.message, kOpenMasterFailed);
    EXPECT_EQ(test::ReadFile(marketdb::OptionBasesPath()), "");
}

// Finding nothing to import is told through the message, so that a count of zero does not pass
// without a word.
TEST_F(SymbolImport, AnEmptyDirectorySaysSo) {
    ScriptedProgress progress;
    const ImportResult result = ImportSymbolFiles(progress);
    EXPECT_EQ(result.processed, 0);
    EXPECT_EQ(result.message, kNoSymbolFiles);
}

TEST_F(SymbolImport, DeletingATickersOptionsClearsItsMark) {
    test::WriteFile(home / "a.sym", test::SymbolFile(0, "IBM", "IBM"));
    ScriptedProgress progress;
    ASSERT_EQ(ImportSymbolFiles(progress).processed, 1);
    ASSERT_TRUE(HasOptions("IBM"));
    // IBN is not a base of IBM, so its option must survive although the names differ in one letter
    // only.
    test::StoreOptions({test::Option("IBM", 'A', 'F', "26"), test::Option("IBM", 'B', 'F', "26"),
                        test::Option("IBN", 'B', 'F', "26")});
    EXPECT_EQ(LoadOptionsOf("IBM").size(), 2U);

    const DeleteResult result = DeleteTickerOptions("IBM");
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.deleted, 2);
    EXPECT_THAT(test::StoredOptions(), ElementsAre("IBNBF26"));
    EXPECT_FALSE(HasOptions("IBM"));
    EXPECT_THAT(marketdb::GetBasesByUnderlying("IBM"), ElementsAre("IBM")) << "the bases stay";
    // The list goes by the mark, so IBM is gone from it even though its base is still stored.
    EXPECT_TRUE(LoadOptionTickers().empty());
}

TEST_F(SymbolImport, EditUnderlyingSymbolsStoresADefaultBase) {
    // Merely opening a ticker without bases stores one: the ticker's own name, with CP as its
    // market. The next line reads it back from the store.
    const UnderlyingBases opened = OpenUnderlyingBases("IBM");
    EXPECT_THAT(opened.bases, ElementsAre("IBM"));
    EXPECT_EQ(marketdb::GetOptionMarket("IBM")->market, "CP");
    // A blank market is refused. Success is an empty result, as the next line shows, so a field
    // can be read only after a refusal.
    EXPECT_EQ(StoreUnderlyingBase("IBM", "IBM", " ", 0)->field, Field::Market);
    EXPECT_FALSE(StoreUnderlyingBase("IBM", "IBM", "CB", 0));
    EXPECT_EQ(marketdb::GetOptionMarket("IBM")->market, "CB");
    EXPECT_EQ(StoreUnderlyingBase("IBM", "I/B", "CB", 0)->field, Field::Base);
    EXPECT_NE(OpenUnderlyingBases("GOOGLE").message, "");
}

TEST(OptionTexts, StrikesAndOrders) {
    EXPECT_EQ(StrikeText(7.5), "7.5");
    EXPECT_EQ(StrikeText(50), "50");
    EXPECT_EQ(StrikeText(112.5), "112.5");
    // The text for editing shows two decimals at most and drops trailing zeros, so 50 does not
    // appear as 50.00.
    EXPECT_EQ(StrikeEditText(50), "50");
    EXPECT_EQ(StrikeEditText(7.5), "7.5");
    EXPECT_EQ(StrikeEditText(12.25), "12.25");

    const OptionDesc low = test::Option("IBM", 'A', 'U', "26", 7.5F);
    // The strike is given outright and overrides the one its letter A stands for. By strike this
    // option comes second, by symbol first, which shows that the chosen column decides.
    const OptionDesc high = test::Option("IBM", 'A', 'A', "26", 8);
    EXPECT_LT(CompareOptions(low, high, OptionColumn::Strike, true), 0) << "7.5 is not 8";
    // The last argument is true for ascending order; false turns the sign round.
    EXPECT_GT(CompareOptions(low, high, OptionColumn::Strike, false), 0);
    const OptionDesc put = test::Option("IBM", 'M', 'A', "26");
    EXPECT_LT(CompareOptions(high, put, OptionColumn::Kind, true), 0) << "calls first";
    EXPECT_GT(CompareOptions(high, put, OptionColumn::Kind, false), 0);
    EXPECT_LT(CompareOptions(high, low, OptionColumn::Symbol, true), 0) << "IBMAA before IBMAU";

    const OptionDesc expiring = test::Option("IBM", 'B', 'A', "26");
    // An option still lives on its expiry day and is expired from the day after, the same border
    // that the rollover keeps.
    EXPECT_FALSE(IsExpired(expiring, expiring.expiry));
    EXPECT_TRUE(IsExpired(expiring, expiring.expiry + 1));
}

}  // namespace
}  // namespace tickvane::options
