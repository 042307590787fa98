/*
 * Gives the response applier two answers of a kind their tickers cannot hold and checks that both
 * are turned away. The requests and responses are first written to stores in a scratch home, then
 * reopened and applied. What the applier did is read back from the log, the ticker data and the
 * stored requests. The small builders above the test lay out the raw response records byte by
 * byte.
 */
#include "fetch/engine/response_applier.h"

#include <array>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/tickers/market.h"
#include "platform/home.h"
#include "service/record_store.h"
#include "support/update/fetch_home.h"

namespace tickvane::test {
namespace {

using testing::HasSubstr;
using testing::Not;

using Record = std::array<std::byte, 55>;

// Files the request under its service symbol and kind, the same key the test uses later to find it
// again. It returns void because ASSERT_TRUE needs that; a failed insert ends this helper and
// marks the test as failed.
void AddRequest(service::RecordStore& store, const service::RequestRecord& request) {
    Record bytes{};
    request.Store(bytes);
    ASSERT_TRUE(store.Insert(service::RequestKey(request.serviceSymbol, request.kind), bytes));
}

// Fills the part that both kinds of response share: the symbol in bytes 0 to 16, the date in 17 to
// 25 and the kind in byte 26. The array starts zeroed, so whatever a caller does not set stays
// zero.
Record Response(std::string_view symbol, std::string_view date, service::ResponseKind kind) {
    Record bytes{};
    platform::StoreText(bytes, 0, 17, symbol);
    platform::StoreText(bytes, 17, 9, date);
    platform::Store<std::uint8_t>(bytes, 26, static_cast<std::uint8_t>(kind));
    return bytes;
}

// Adds the index, the value's type and the value to the common part. The type has to say integer,
// as the value is stored as a 32-bit integer.
Record Statistic(std::string_view symbol, std::int16_t index, std::int32_t value) {
    Record bytes = Response(symbol, "01/12/24", service::ResponseKind::Statistic);
    platform::Store<std::int16_t>(bytes, fetch::response::kStatisticIndex, index);
    platform::Store<std::int32_t>(bytes, fetch::response::kStatisticType, fetch::response::kIntegerValue);
    platform::Store<std::int32_t>(bytes, fetch::response::kStatisticValue, value);
    return bytes;
}

// One number serves as open, high, low and close, so the bar is consistent in itself and nothing
// but its kind can be the reason for turning it away.
Record Price(std::string_view symbol, float close) {
    Record bytes = Response(symbol, "01/12/24", service::ResponseKind::Price);
    for (const std::size_t offset :
         {fetch::response::kOpen, fetch::response::kHigh, fetch::response::kLow, fetch::response::kClose}) {
        platform::Store<float>(bytes, offset, close);
    }
    platform::Store<std::int32_t>(bytes, fetch::response::kVolume, 100000);
    return bytes;
}

// A market statistic that a stock's request received, and a price that a market's request received: each kind is
// one the ticker cannot hold, so it is reported as such and nothing is stored.
TEST(ResponseApplier, AStatisticForAStockAndAPriceForAMarketAreUnknownResponses) {
    // The six closes fill the 2nd to the 9th, with a weekend between, and the market is current to
    // the 11th. Both responses are dated the 12th, a day neither ticker has, so storing either one
    // would show.
    FetchHome fetch;
    fetch.market.Stock("AAA", FetchHome::Day(2), {9, 9.2, 9.4, 9.5, 9.6, 10});
    fetch.SetBreadthCurrentTo(FetchHome::Day(11));
    const Path directory = platform::GetProjectPath();
    {
        // The inner block closes both stores before they are opened again below, so the applier
        // works from what was really written.
        auto requests = service::RecordStore::Open(directory, service::kRequestStore, service::StoreOpening::Recreate);
        ASSERT_TRUE(requests);
        // The mismatch is set up here: a market's service symbol paired with the stock AAA. The
        // next request does the reverse and pairs NYSE with an ordinary price request.
        AddRequest(*requests, {.serviceSymbol = "NYADVI",
                               .ticker = "AAA",
                               .kind = 'Q',
                               .flags = 2,
                               .from = "01/12/24",
                               .to = "01/12/24",
                               .statistic = 2});
        AddRequest(*requests, {.serviceSymbol = "NYHIGHS",
                               .ticker = "NYSE",
                               .kind = 'Q',
                               .flags = 2,
                               .from = "01/12/24",
                               .to = "01/12/24"});
        auto responses = fetch::ResponseStore::Recreate(directory);
        ASSERT_TRUE(responses);
        ASSERT_TRUE(responses->Add(Statistic("NYADVI", 2, 1500)));
        ASSERT_TRUE(responses->Add(Price("NYHIGHS", 50)));
    }
    auto requests = service::RecordStore::Open(directory, service::kRequestStore, service::StoreOpening::ReadWrite);
    auto responses = fetch::ResponseStore::OpenToRead(directory);
    ASSERT_TRUE(requests && responses);
    {
        // The applier lives in a block of its own and is gone before the results are examined.
        fetch::ResponseApplier applier(*requests, *responses, {.flags = 3615}, fetch.progress, {});
        EXPECT_EQ(applier.Apply(), 2);
    }

    EXPECT_THAT(fetch.Log(), HasSubstr("NYADVI: unknown response from service"));
    EXPECT_THAT(fetch.Log(), HasSubstr("NYHIGHS: unknown response from service"));
    // This message would mean that a ticker's file was opened as the wrong type before the kind
    // was checked.
    EXPECT_THAT(fetch.Log(), Not(HasSubstr("failed to open file")));
    // A day without stored data reads as a close of zero.
    EXPECT_EQ(fetch.Bars("AAA", FetchHome::Day(12), FetchHome::Day(12)).front().close, 0.0F);
    const marketdb::Market nyse("NYSE", platform::OpenMode::Read);
    EXPECT_EQ(nyse.GetLastDate(), FetchHome::Day(11));
    // Neither request was answered, so both show in the missing-data report.
    for (const auto& [symbol, kind] : {std::pair{"NYADVI", 'Q'}, std::pair{"NYHIGHS", 'Q'}}) {
        const auto stored = requests->Find(service::RequestKey(symbol, kind));
        ASSERT_TRUE(stored);
        // The flag is read from the stored record, not from a copy in memory.
        EXPECT_EQ(service::RequestRecord::Load(*stored).flags & service::kAnsweredFlag, 0U) << symbol;
    }
}

}  // namespace
}  // namespace tickvane::test
