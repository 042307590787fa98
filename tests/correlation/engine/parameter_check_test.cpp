/*
 * Checks the refusals that a user's choice of dates, index and sources can meet before a run. Each
 * case starts from a choice that passes, spoils it in one respect and expects both the message and
 * the field that should get the focus. The choices are judged against the fixture's market, so AAA
 * and SPX exist there while ZZZ and XYZ do not. A separate test walks the upper limit of a weekly
 * range.
 */
#include "correlation/engine/parameter_check.h"

#include <functional>

#include <gtest/gtest.h>

#include "marketdb/tasks/months_back.h"
#include "run_fixture.h"

namespace tickvane::correlation::test {
namespace {

class ParameterCheck : public MarchMarket {
protected:
    // Daily, 9 to 13 March, index SPX removed, both sources the master's stocks.
    static ParameterChoice Valid() {
        ParameterChoice choice;
        choice.sourceA.typeMask = marketdb::type_bits::kStocks;
        choice.sourceB.typeMask = marketdb::type_bits::kStocks;
        choice.weekly = false;
        choice.firstDate = Day(9, 3, 1998);
        choice.lastDate = Day(13, 3, 1998);
        choice.index = "SPX";
        return choice;
    }
};

TEST_F(ParameterCheck, TheFirstRefusalNamesItsField) {
    using F = ParameterField;
    struct Case {
        std::function<void(ParameterChoice&)> change;
        std::string message;
        F focus;
    };
    // The changes are applied to a fresh valid choice, so the cases do not build on one another.
    // With 13 March as the last date, a first date of 12 March is the latest that a daily run
    // accepts.
    const Case cases[] = {
        {[](auto& c) { c.firstDate = c.lastDate = marketdb::kNoDate; },
         "Error - Enter both the first and the last date!", F::FirstDate},
        {[](auto& c) { std::swap(c.firstDate, c.lastDate); }, "Error - First date is after last date!", F::FirstDate},
        {[](auto& c) { c.firstDate = c.lastDate; },
         "Error - The first date must be at least 03/12/98 to do a Daily correlation!  QOR recommends a period of 2 "
         "months for Daily Data.",
         F::FirstDate},
        {[](auto& c) { c.index = ""; }, "Error - No Market Index entered!", F::Index},
        {[](auto& c) { c.index = "XYZ"; }, "Error - Market Index XYZ Not Found!", F::Index},
        {[](auto& c) { c.sourceA.typeMask = 0; }, "Error - You must choose a symbol type!", F::SourceATypes},
        {[](auto& c) {
             c.components = true;
             // The mask is not empty, yet with components on a mask of stocks alone holds no group
             // type. The message is the same as for an empty mask, but the focus goes to another
             // field.
             c.sourceA.typeMask = marketdb::type_bits::kStocks;
         },
         "Error - You must choose a symbol type!", F::SourceAGroupTypes},
        {[](auto& c) { c.sourceA.kind = marketdb::TaskKind::Lists; }, "Error - You must choose a list!",
         F::SourceAList},
        {[](auto& c) {
             c.sourceA.kind = marketdb::TaskKind::Lists;
             c.sourceA.list = "../../etc";
         },
         "Error - ../../etc - List Not Found", F::SourceAList},
        {[](auto& c) {
             c.sourceA.kind = marketdb::TaskKind::Tickers;
             // Separators and blanks hold no symbol, which is answered differently from a symbol
             // that is well formed but unknown.
             c.sourceA.tickers = " ; ";
         },
         "Error - No Valid Symbols Selected!", F::SourceATickers},
        {[](auto& c) {
             c.sourceA.kind = marketdb::TaskKind::Tickers;
             // One unknown ticker is enough to refuse the text, and the message names that one,
             // not AAA.
             c.sourceA.tickers = "AAA;ZZZ";
         },
         "Error - ZZZ Not Found!", F::SourceATickers},
        {[](auto& c) {
             c.sourceB.kind = marketdb::TaskKind::Tickers;
             // The second entry is not a valid symbol and spoils the whole text, although AAA by
             // itself would pass. The focus shows that source B is checked as well.
             c.sourceB.tickers = "AAA;../x";
         },
         "Error - No Valid Symbols Selected!", F::SourceBTickers},
        {[](auto& c) {
             c.components = true;
             c.sourceA.kind = marketdb::TaskKind::Tickers;
             c.sourceA.tickers = "AAA";
         },
         "Error - AAA is not a Group or Sector.  You must enter a Group or Sector if you are going to limit "
         "comparison to parent symbol. Press F1 for help.",
         F::SourceATickers},
    };
    // The unchanged choice has to pass, or a refusal below could come from something other than
    // the case's change.
    EXPECT_FALSE(CheckParameters(Valid()));
    for (const Case& c : cases) {
        ParameterChoice choice = Valid();
        c.change(choice);
        const auto refusal = CheckParameters(choice);
        // Stops the test here when nothing was refused, since the next lines dereference the
        // result.
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->focus, c.focus) << c.message;
    }
}

TEST_F(ParameterCheck, AWeeklyRangeOfTenYearsIsTheLongest) {
    ParameterChoice choice = Valid();
    choice.weekly = true;
    choice.lastDate = Day(13, 3, 2008);
    choice.firstDate = marketdb::DateNMonthsBack(choice.lastDate, 120);
    EXPECT_FALSE(CheckParameters(choice));
    // Exactly 120 months back still passes; one business day more is refused.
    choice.firstDate = choice.firstDate - 1;
    const auto refusal = CheckParameters(choice);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->helpContext, 176);
}

}  // namespace
}  // namespace tickvane::correlation::test
