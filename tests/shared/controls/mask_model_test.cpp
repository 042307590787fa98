#include <gtest/gtest.h>

#include "shared/controls/date_mask.h"
#include "shared/controls/number_model.h"
#include "shared/controls/time_mask.h"

namespace tickvane::shared {
namespace {

using marketdb::BusinessDay;
using marketdb::ctbday;
using marketdb::dmy_to_j;

// Types each character at the caret, as a user would, and gives the caret after the last.
int TypeAll(MaskModel& model, std::string_view keys, int caret = 0) {
    for (const char key : keys) caret = model.TypeCharacter(key, {caret, caret}).caret;
    return caret;
}

TEST(TimeMask, TypesHoursAndMinutesSkippingTheSeparator) {
    TimeMask time(':');
    EXPECT_EQ(time.Text(), "HH:MM");
    EXPECT_EQ(TypeAll(time, "0930"), 5);
    EXPECT_EQ(time.Text(), "09:30");
    EXPECT_EQ(time.GetTime(), 9 * 3600 + 30 * 60);
}

TEST(TimeMask, RefusesDigitsThatMakeNoTime) {
    struct Case {
        std::string_view typed;
        int position;
        char key;
        bool accepted;
    };
    const Case cases[] = {
        {"", 0, '3', false},    // no hour begins with 3
        {"2", 1, '5', false},   // 25 o'clock
        {"2", 1, '3', true},    //
        {"1", 1, '9', true},    // 19 o'clock
        {"12", 3, '6', false},  // 60 minutes
        {"12", 3, '5', true},   //
        {"125", 4, '9', true},  //
        {"", 0, 'x', false},    //
    };
    for (const Case& c : cases) {
        TimeMask time(':');
        TypeAll(time, c.typed);
        const std::string before = time.Text();
        const KeyOutcome outcome = time.TypeCharacter(c.key, {c.position, c.position});
        EXPECT_EQ(!outcome.refused, c.accepted) << c.typed << " then " << c.key;
        if (outcome.refused) {
            EXPECT_EQ(time.Text(), before);
            EXPECT_EQ(outcome.caret, c.position);
        }
    }
}

TEST(TimeMask, ATwoOverAHourBlanksASecondDigitAboveThree) {
    TimeMask time(':');
    time.SetTime(14 * 3600);
    EXPECT_FALSE(time.TypeCharacter('2', {0, 0}).refused);
    EXPECT_EQ(time.Text(), "2 :00");
    time.SetTime(13 * 3600);
    EXPECT_FALSE(time.TypeCharacter('2', {0, 0}).refused);
    EXPECT_EQ(time.Text(), "23:00");
}

TEST(TimeMask, LeavingTheControlRebuildsATypedTimeOrShowsTheMask) {
    TimeMask untouched('.');
    untouched.Validate();
    EXPECT_EQ(untouched.Text(), "HH.MM");
    TimeMask typed('.');
    TypeAll(typed, "1");
    typed.Validate();
    EXPECT_EQ(typed.Text(), "01.00");
}

// Month, day, year with '/', on Sunday 15 June 2014.
struct MdyDate : DateMask {
    MdyDate() : DateMask("MDY", '/') { SetToday({.day = 15, .month = 6, .year = 2014}); }
};

TEST(DateMask, TypesADateInTheUsersOrder) {
    MdyDate date;
    EXPECT_EQ(date.Text(), "MM/DD/YY");
    EXPECT_EQ(TypeAll(date, "123198"), 8);
    EXPECT_EQ(date.Text(), "12/31/98");
    EXPECT_EQ(date.GetDate(), ctbday(dmy_to_j(31, 12, 1998)));

    DateMask european("DMY", '.');
    TypeAll(european, "050149");
    EXPECT_EQ(european.Text(), "05.01.49");
    EXPECT_EQ(european.GetDate(), ctbday(dmy_to_j(5, 1, 2049)));
}

TEST(DateMask, AnUnknownOrderCountsAsMonthDayYear) {
    EXPECT_EQ(DateMask("XYZ", '-').Text(), "MM-DD-YY");
}

TEST(DateMask, FieldsLeftBlankAreTodays) {
    MdyDate date;
    EXPECT_EQ(date.GetDate(), marketdb::kNoDate);
    EXPECT_FALSE(date.HoldsDate());
    TypeAll(date, "20", 3);  // the day only
    EXPECT_EQ(date.GetDate(), ctbday(dmy_to_j(20, 6, 2014)));
    EXPECT_TRUE(date.HoldsDate());
}

TEST(DateMask, ABlankCompletesAnEmptyEntryWithToday) {
    MdyDate date;
    EXPECT_FALSE(date.TypeCharacter(' ', {0, 0}).refused);
    EXPECT_EQ(date.Text(), "06/13/14");  // 15 June 2014 is a Sunday: the business day before
}

TEST(DateMask, RefusesDaysAndMonthsThatDoNotExist) {
    struct Case {
        std::string_view typed;
        char key;
        bool accepted;
        std::string_view text;  // after the key
    };
    const Case cases[] = {
        {"", '2', false, "MM/DD/YY"},    {"1", '3', false, "1 /DD/YY"},   {"0", '0', false, "0M/DD/YY"},
        {"12", '4', false, "12/DD/YY"},  {"123", '2', false, "12/3 /YY"}, {"120", '0', false, "12/0D/YY"},
        {"1231", '9', true, "12/31/9Y"}, {"12", '3', true, "12/3 /YY"},
    };
    for (const Case& c : cases) {
        MdyDate date;
        const int caret = TypeAll(date, c.typed);
        EXPECT_EQ(!date.TypeCharacter(c.key, {caret, caret}).refused, c.accepted) << c.typed << " then " << c.key;
        EXPECT_EQ(date.Text(), c.text) << c.typed << " then " << c.key;
    }
}

TEST(DateMask, SetDateShowsTheFieldsAndNoDateTheMask) {
    DateMask date("YMD", '-');
    date.SetDate(ctbday(dmy_to_j(5, 2, 2001)));
    EXPECT_EQ(date.Text(), "01-02-05");
    date.SetDate(marketdb::kNoDate);
    EXPECT_EQ(date.Text(), "YY-MM-DD");
}

TEST(MaskModel, DeleteBlanksThroughThePositionAfterTheSelection) {
    MdyDate date;
    date.SetDate(ctbday(dmy_to_j(31, 12, 1998)));
    EXPECT_EQ(date.PressKey(EditKey::Delete, {0, 1})->caret, 0);
    EXPECT_EQ(date.Text(), "  /31/98");
    (void)date.PressKey(EditKey::Delete, {4, 4});
    EXPECT_EQ(date.Text(), "  /3 /98");
}

TEST(MaskModel, BackspaceMovesBackOverSeparatorsAndBlanks) {
    MdyDate date;
    date.SetDate(ctbday(dmy_to_j(31, 12, 1998)));
    const std::optional<KeyOutcome> outcome = date.PressKey(EditKey::Backspace, {3, 3});
    EXPECT_EQ(outcome->caret, 1);
    EXPECT_EQ(date.Text(), "1 /31/98");
    EXPECT_EQ(date.PressKey(EditKey::Backspace, {0, 0})->caret, 0);
    EXPECT_EQ(date.Text(), "1 /31/98");
}

TEST(MaskModel, ArrowsAndClicksNeverStopOnASeparator) {
    const MdyDate date;
    EXPECT_EQ(date.MoveNext(1), 3);
    EXPECT_EQ(date.MovePrev(3), 1);
    EXPECT_EQ(date.MoveNext(7), 8);
    EXPECT_EQ(date.MovePrev(0), 0);
    EXPECT_EQ(date.CaretAfterClick(5), 4);
    EXPECT_EQ(date.CaretAfterClick(8), 8);
}

TEST(MaskModel, AReadOnlyMaskIgnoresTypingDeleteAndPaste) {
    MdyDate date;
    date.SetDate(ctbday(dmy_to_j(31, 12, 1998)));
    date.SetReadOnly(true);
    (void)date.TypeCharacter('0', {0, 0});
    (void)date.PressKey(EditKey::Delete, {0, 2});
    (void)date.Paste("01", {0, 0});
    EXPECT_EQ(date.Text(), "12/31/98");
}

TEST(MaskModel, APastePassesTheSameChecksAsTypingAndIsRefusedWhole) {
    MdyDate date;
    EXPECT_FALSE(date.Paste("12/31/98", {0, 0}).refused);
    EXPECT_EQ(date.Text(), "12/31/98");
    MdyDate refused;
    const KeyOutcome outcome = refused.Paste("1399", {0, 0});
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.caret, 0);
    EXPECT_EQ(refused.Text(), "MM/DD/YY");
    EXPECT_TRUE(refused.Paste("12345678901", {0, 0}).refused);  // more than fits
    EXPECT_EQ(refused.Text(), "MM/DD/YY");
}

TEST(NumberModel, RefusesKeysThatPutTheValueOutOfRange) {
    NumberModel number;
    number.SetRange(0, 100);
    const NumberModel::Edit refused = number.Type("25", {2, 2}, '0');
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.text, "25");
    EXPECT_EQ(number.Type("025", {3, 3}, '0').text, "25");  // the old value comes back formatted
    const NumberModel::Edit accepted = number.Type("2", {1, 1}, '5');
    EXPECT_FALSE(accepted.refused);
    EXPECT_EQ(accepted.text, "25");
    EXPECT_EQ(accepted.selection.start, 2);
}

TEST(NumberModel, KeysAllowedByTheFormat) {
    struct Case {
        marketdb::PriceFormat format;
        char key;
        bool accepted;
    };
    const Case cases[] = {
        {marketdb::PriceFormat::Whole, '.', false},      {marketdb::PriceFormat::Whole, '/', false},
        {marketdb::PriceFormat::Whole, ' ', false},      {marketdb::PriceFormat::Whole, '-', true},
        {marketdb::PriceFormat::TwoDecimals, '.', true}, {marketdb::PriceFormat::TwoDecimals, 'e', false},
    };
    for (const Case& c : cases) {
        NumberModel number;
        number.SetFormat(c.format);
        EXPECT_EQ(!number.Type("1", {1, 1}, c.key).refused, c.accepted) << c.key;
    }
}

TEST(NumberModel, AValueBelowTheMinimumMayGrowIntoTheRange) {
    NumberModel number;
    number.SetRange(10, 100);
    EXPECT_FALSE(number.Type("", {0, 0}, '5').refused);
    EXPECT_FALSE(number.Type("", {0, 0}, '-').refused);
    EXPECT_TRUE(number.Type("-", {1, 1}, '5').refused);
    const NumberModel::Validation left = number.Validate("5");
    EXPECT_TRUE(left.clamped);
    EXPECT_EQ(left.text, "10");
}

TEST(NumberModel, BackspaceAlwaysStaysAndPasteIsCheckedWhole) {
    NumberModel number;
    number.SetRange(50, 100);
    EXPECT_EQ(number.Type("75", {2, 2}, NumberModel::kBackspace).text, "7");
    EXPECT_TRUE(number.Paste("", {0, 0}, "250").refused);
    EXPECT_TRUE(number.Paste("", {0, 0}, "7a").refused);
    EXPECT_EQ(number.Paste("1", {1, 1}, "00").text, "100");
}

}  // namespace
}  // namespace tickvane::shared
