/*
 * Checks how dates, times and prices become text and are read back. The date tests share a fixture
 * that pins the clock and can rewrite the user's date settings, so that both the order of the
 * parts and the day that fills gaps are known. Reading comes in two strengths, one that completes
 * what is left out and one that rejects whatever is not a real date. The price tests depend on
 * their arguments alone and need no fixture.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/price_text.h"
#include "platform/profile.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

class DateText : public testing::Test {
protected:
    void UseFormat(std::string_view order, std::string_view separator) {
        test::WriteFile(home_ / "win.ini",
                        "[intl]\r\niDate=" + std::string(order) + "\r\nsDate=" + std::string(separator) + "\r\n");
        // Must follow the write, since this call is what takes in the new settings.
        platform::ReadQorParms();
    }

    test::TestHome home_;
    test::ScopedEnvironment now_{"TICKVANE_NOW", "2014-06-20T10:00"};
};

TEST_F(DateText, WritesTheUsersOrder) {
    const CalendarDay day = dmy_to_j(15, 3, 1998);
    EXPECT_EQ(jdate2str(day), "03/15/98");
    EXPECT_EQ(bdate2str(ctbday(dmy_to_j(4, 1, 2003))), "01/03/03");  // a Saturday shows as its Friday
    UseFormat("1", ".");
    EXPECT_EQ(jdate2str(day), "15.03.98");
    UseFormat("2", "-");
    EXPECT_EQ(jdate2str(day), "98-03-15");
    EXPECT_EQ(time2str(hms_to_t(9, 5, 7)), "09:05:07");
}

TEST_F(DateText, ReadsLeniently) {
    UseFormat("1", ".");
    struct Case {
        std::string_view text;
        CalendarDay day;
    };
    // Parts left out come from the pinned day, 20 June 2014: 3.2 gets its year, 15..14 its month,
    // and an empty text is that whole day. A day past the end of its month runs on, so 31.4.14 is
    // 1 May.
    const Case cases[] = {
        {"15.3.98", dmy_to_j(15, 3, 1998)},    {"1.2.03", dmy_to_j(1, 2, 2003)},      {"3.2", dmy_to_j(3, 2, 2014)},
        {"15.03.2014", dmy_to_j(15, 3, 2014)}, {"15.03.1941", dmy_to_j(15, 3, 1941)}, {"31.4.14", dmy_to_j(1, 5, 2014)},
        {"", dmy_to_j(20, 6, 2014)},           {"15..14", dmy_to_j(15, 6, 2014)},
    };
    for (const Case& c : cases) EXPECT_EQ(str2jdate(c.text), c.day) << c.text;
    // 21 June 2014 is a Saturday and becomes the Friday before it.
    EXPECT_EQ(str2bdate("21.6.14"), ctbday(dmy_to_j(20, 6, 2014)));
}

TEST_F(DateText, ParsesOnlyRealDates) {
    EXPECT_EQ(ParseDate("03/15/98"), dmy_to_j(15, 3, 1998));
    EXPECT_EQ(ParseDate(" 3/5/2014 "), dmy_to_j(5, 3, 2014));
    // Nothing is filled in here: a missing part, a three-digit year or a blank between the parts
    // makes the text no date.
    for (const std::string_view bad : {"", "3/15", "02/30/14", "13/01/14", "3/15/198", "3//15/98", "3/15/98/1",
                                       "a3/15/98", "3/15/1889", "3/ 15/98"}) {
        EXPECT_EQ(ParseDate(bad), std::nullopt) << bad;
    }
    // A day number has 16 bits, so these two dates are the ends of the range and the day after has
    // none.
    EXPECT_EQ(CheckedDay(13, 4, 1890), CalendarDay(INT16_MIN));
    EXPECT_EQ(CheckedDay(16, 9, 2069), CalendarDay(INT16_MAX));
    EXPECT_EQ(CheckedDay(17, 9, 2069), std::nullopt);
    EXPECT_EQ(CheckedDay(29, 2, 2100), std::nullopt);
}

TEST_F(DateText, IsoDates) {
    EXPECT_EQ(ToIsoDate(dmy_to_j(4, 7, 1776 + 200)), "1976-07-04");
    EXPECT_EQ(ParseIsoDate("2014-12-31"), dmy_to_j(31, 12, 2014));
    for (const std::string_view bad : {"2014-12-32", "2014-1-31", "2014-12-31x", "+014-12-31"}) {
        EXPECT_EQ(ParseIsoDate(bad), std::nullopt) << bad;
    }
}

TEST(PriceText, WritesEachFormat) {
    struct Case {
        double value;
        char format;
        std::size_t maxLength;
        std::string_view text;
    };
    // A limit of 0 means no limit. Text over the limit loses its whole fraction before any digit
    // of the integer part: 1234.5678 in 6 places is 1234, not 1234.5. A fraction that rounds up to
    // one carries, so 99.999 is 100.
    const Case cases[] = {
        {12.5, 'I', 0, "12"},
        {-2.5, 'D', 0, "(2.50)"},
        {2.5, 'D', 0, "2.50"},
        {1234.5678, '4', 0, "1234.5678"},
        {1234.5678, '4', 6, "1234"},
        {1.5, '6', 0, "1.500000"},
        {12.625, 'F', 0, "12 5/8"},
        {0.5, 'F', 0, "1/2"},
        {3.0, 'F', 0, "3"},
        {100.0625, 'F', 0, "100 1/16"},
        {99.999, 'F', 0, "100"},
        {12.625, 'F', 3, "12"},
        {-12.625, 'F', 0, "-12 5/8"},
        {-0.25, 'F', 0, "-1/4"},
        {123456.0, 'I', 3, "123"},
        // What a damaged price file may hold.
        {std::nan(""), 'F', 0, "nan"},
        {HUGE_VAL, 'F', 0, "inf"},
        {-HUGE_VAL, 'F', 0, "-inf"},
        {1e19, 'F', 0, "10000000000000000000"},
        {-1e19, 'F', 0, "-10000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dbl2str(c.value, ToPriceFormat(c.format).value(), c.maxLength), c.text) << c.value << c.format;
    }
    EXPECT_EQ(dbl2str(1.0, static_cast<PriceFormat>('X')), "");
    EXPECT_EQ(ToPriceFormat('X'), std::nullopt);
}

TEST(PriceText, ReadsWhatItWrites) {
    struct Case {
        std::string_view text;
        double value;
    };
    // A lone digit after the whole number counts as eighths: 12 5 is 12 + 5/8 = 12.625. A
    // denominator of zero gives 0 instead of infinity.
    const Case cases[] = {
        {"12.25", 12.25}, {"3 5/8", 3.625}, {"5/8", 0.625},      {"12 5", 12.625}, {"(2.50)", -2.5},
        {"1/0", 0},       {"  -7", -7},     {"1,234.5", 1234.5}, {"", 0},          {"-12 5/8", -12.625},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(str2dbl(c.text), c.value) << c.text;
    // A price held as a double keeps digits that a float would lose.
    EXPECT_DOUBLE_EQ(str2dbl(dbl2str(123456.789012, PriceFormat::SixDecimals)), 123456.789012);
}

}  // namespace
}  // namespace tickvane::marketdb
