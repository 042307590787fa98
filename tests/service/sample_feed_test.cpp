/*
 * Runs a generated market's feed through a whole service session and compares the recorded events
 * with the market it came from. The feed and service files are written to a temporary home first,
 * then the connection answers the requests placed in the recording program. Expected dates,
 * symbols and prices are taken from the generated market, so they follow its options.
 */
#include "sample_feed.h"

#include <charconv>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/calendar/days.h"
#include "platform/ini_file.h"
#include "service/connection.h"
#include "service/records.h"
#include "service/settings/service_settings.h"
#include "support/feed/recording_program.h"
#include "support/test_home.h"

namespace tickvane::test {
namespace {

using service::kHistoryFlag;
using service::kOptionListFlag;
using service::kTodayFlag;
using service::ServiceConnection;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

// Gives month, day and two-digit year, each padded with zeros: 29 December 2026 becomes 12/29/26.
std::string RecordDate(marketdb::CalendarDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    return fmt::format("{:02}/{:02}/{:02}", date.month, date.day, date.year % 100);
}

// The sample market's feed answers a download of the days after the import without a complaint.
TEST(SampleFeed, AnswersTheDaysAfterTheImport) {
    const TestHome home;
    sample::SampleOptions options;
    options.stocks = 40;
    options.funds = 2;
    options.years = 1;
    options.lastDay = marketdb::ctbday(marketdb::dmy_to_j(29, 12, 2026));
    const sample::SampleMarket market = sample::MakeSampleMarket(options);
    constexpr int kFeedDays = 3;
    ASSERT_TRUE(sample::WriteSampleFeed(market, kFeedDays, home.GetPath()));
    ASSERT_TRUE(service::PrepareServiceFiles());

    const auto& days = market.days;
    // The days run from oldest to newest. With three feed days, the request starts at the third
    // day from the end, the split falls on the second from the end, and the range closes on the
    // last.
    const std::string from = RecordDate(days[days.size() - kFeedDays]);
    const std::string to = RecordDate(days.back());
    const std::string split = RecordDate(days[days.size() - kFeedDays + 1]);
    const std::string& stock = market.stocks.front().symbol;
    const std::string& fund = market.funds.front().symbol;
    std::string base;
    for (const auto& ticker : market.stocks) {
        if (ticker.symbol.size() <= 3) {
            base = ticker.symbol;
            break;
        }
    }
    // An empty symbol would make the option and headline requests meaningless, so the test stops
    // here if no stock has a symbol of three characters or fewer.
    ASSERT_FALSE(base.empty());

    RecordingProgram program;
    program.requests = {
        Request(stock, stock, 'S', kHistoryFlag | kTodayFlag, from, to),
        Request(fund, fund, 'M', kHistoryFlag | kTodayFlag, from, to),
        Request("NYADVI", "NYSE", 'Q', kHistoryFlag | kTodayFlag, from, to, 1, 2),
        Request("NYAVOL", "NYSE", 'Q', kHistoryFlag | kTodayFlag, from, to, 100, 5),
    };
    program.optionLists = {Request(base, base, 'L', kOptionListFlag, "", "")};
    program.headlines = {Request(base, base, 'S', kTodayFlag, to, to)};
    ServiceConnection connection;
    // The session must start before connecting, and the conversation needs the connection; each
    // assertion stops the test before a later step runs on a failed one.
    ASSERT_TRUE(connection.StartSession(program.Text(), program.Events()));
    ASSERT_TRUE(connection.Connect());
    ASSERT_TRUE(connection.StartServiceConversation()) << program.text;
    connection.EndSession();

    EXPECT_THAT(program.LogLines(), IsEmpty());
    // Counts events by their beginning. A space after the symbol in the prefix keeps a longer
    // symbol with the same start from being counted.
    const auto count = [&](const std::string& prefix) {
        return std::ranges::count_if(program.events, [&](const std::string& e) { return e.starts_with(prefix); });
    };
    EXPECT_EQ(count("split " + stock + " " + split + " 2"), 1);
    // From the split on, the stock trades at half the price of its old shares, which the import holds.
    const sample::SampleBar& afterSplit = market.stocks.front().bars.back();
    // The expected price takes the same route as the feed's: rounded to two decimals as text, then
    // parsed as a float. An open of 45.00 gives "22.50", which {:g} prints as 22.5.
    const std::string half = fmt::format("{:.2f}", afterSplit.open / 2);  // as the feed writes it
    float open = 0;
    ASSERT_EQ(std::from_chars(half.data(), half.data() + half.size(), open).ec, std::errc{});
    EXPECT_EQ(count(fmt::format("price {} {} {:g} ", stock, to, open)), 1)
        << "the last day opens at half of " << afterSplit.open;
    // One price for each feed day shows that no day was dropped or delivered twice, across the
    // split as well.
    EXPECT_EQ(count("price " + stock + " "), kFeedDays);
    EXPECT_EQ(count("price " + fund + " "), kFeedDays);
    EXPECT_THAT(program.events, Contains(HasSubstr("price " + fund + " " + to)));
    EXPECT_THAT(program.events, Contains(testing::EndsWith(" 500 0")));  // the fund's $0.50 on the last day
    EXPECT_EQ(count("statistic NYADVI "), kFeedDays);
    EXPECT_EQ(count("statistic NYAVOL "), kFeedDays);
    EXPECT_EQ(count("listed " + base), 6);  // three strikes, a call and a put each
    EXPECT_EQ(count("headline " + base + " "), 1);
}

}  // namespace
}  // namespace tickvane::test
