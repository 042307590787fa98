/*
 * Converts result file records between their structs and packed bytes at fixed offsets, and adds
 * finished positions to the header's running figures. Each encoder and its decoder mirror each
 * other, so a change to an offset, a width or the order of a list has to be made in both. The
 * engine compares the stored version before it reads any position, which is what keeps files with
 * a different layout out.
 */
#include "rules/model/backtest_results.h"

#include "platform/bytes.h"

namespace tickvane::rules {

using platform::Load;
using platform::Store;

namespace {

marketdb::BusinessDay LoadDay(platform::ByteView bytes, std::size_t offset) {
    return marketdb::BusinessDay(Load<std::int16_t>(bytes, offset));
}

// Days are stored as signed 16-bit numbers, so a day's number has to fit that range to come back
// unchanged.
void StoreDay(platform::ByteSpan bytes, std::size_t offset, marketdb::BusinessDay day) {
    Store<std::int16_t>(bytes, offset, static_cast<std::int16_t>(day.Number()));
}

// Texts keep room for their ending zero.
void StoreName(platform::ByteSpan bytes, std::size_t offset, std::size_t width, const std::string& text) {
    // Longer texts are cut without notice: a width of 9 keeps 8 characters. The width must be at
    // least 1, or the subtraction would wrap around.
    platform::StoreText(bytes, offset, width, std::string_view(text).substr(0, width - 1));
}

}  // namespace

// Zero or negative for positions the engine makes, since the worst price starts at the entry and
// only moves against the position. Entered at 50, a long position with a worst close of 45 and a
// short one with 55 both give -0.1.
float TestPosition::DrawdownFraction() const {
    if (entryPrice == 0) return 0;
    return (isLong ? worstPrice - entryPrice : entryPrice - worstPrice) / entryPrice;
}

// The counterpart of the drawdown, zero or positive: entered at 50, a best close of 60 when long
// or 40 when short gives 0.2.
float TestPosition::BestProfitFraction() const {
    if (entryPrice == 0) return 0;
    return (isLong ? bestPrice - entryPrice : entryPrice - bestPrice) / entryPrice;
}

float TestPosition::AnnualReturn() const {
    if (daysHeld == 0 || entryPrice == 0) return 0;
    // Simple interest in percent, 36500 being 365 * 100. A gain of 5 on an entry at 50 over 73
    // days gives 5 * 36500 / (73 * 50) = 50.
    return Profit() * 36500.0F / (static_cast<float>(daysHeld) * entryPrice);
}

TestHeaderBytes EncodeHeader(const TestHeader& header) {
    TestHeaderBytes bytes{};
    Store<std::int32_t>(bytes, 0, header.version);
    // The fields follow each other without gaps: 4 + 65 = 69, 69 + 9 = 78, then two days of 2
    // bytes up to 82.
    StoreName(bytes, 4, 65, header.testName);
    StoreName(bytes, 69, 9, header.index);
    StoreDay(bytes, 78, header.firstDay);
    StoreDay(bytes, 80, header.lastDay);
    const float figures[] = {header.indexAnnualReturn, header.largestWinner,   header.largestLoser,
                             header.winnersProfit,     header.losersProfit,    header.winnersIndexChange,
                             header.losersIndexChange, header.winnersDrawdown, header.losersDrawdown};
    // Nine figures take the offset from 82 to 118 and seven counts take it to 146, exactly
    // kTestHeaderBytes. Another entry in either list needs a larger record.
    std::size_t offset = 82;
    for (const float figure : figures) {
        Store<float>(bytes, offset, figure);
        offset += 4;
    }
    const std::int32_t counts[] = {header.winnersDays, header.losersDays, header.neutralDays, header.winners,
                                   header.losers,      header.neutrals,   header.openAtEnd};
    for (const std::int32_t count : counts) {
        Store<std::int32_t>(bytes, offset, count);
        offset += 4;
    }
    return bytes;
}

// Reads whatever version is stored without judging it; the caller has to check it before using the
// other fields.
TestHeader DecodeHeader(std::span<const std::byte, kTestHeaderBytes> bytes) {
    TestHeader header;
    header.version = Load<std::int32_t>(bytes, 0);
    header.testName = platform::LoadText(bytes, 4, 65);
    header.index = platform::LoadText(bytes, 69, 9);
    header.firstDay = LoadDay(bytes, 78);
    header.lastDay = LoadDay(bytes, 80);
    // Must list the figures in EncodeHeader's order. They are all floats, so two swapped entries
    // would exchange their values without an error.
    float* const figures[] = {&header.indexAnnualReturn, &header.largestWinner,   &header.largestLoser,
                              &header.winnersProfit,     &header.losersProfit,    &header.winnersIndexChange,
                              &header.losersIndexChange, &header.winnersDrawdown, &header.losersDrawdown};
    std::size_t offset = 82;
    for (float* const figure : figures) {
        *figure = Load<float>(bytes, offset);
        offset += 4;
    }
    std::int32_t* const counts[] = {&header.winnersDays, &header.losersDays, &header.neutralDays, &header.winners,
                                    &header.losers,      &header.neutrals,   &header.openAtEnd};
    for (std::int32_t* const count : counts) {
        *count = Load<std::int32_t>(bytes, offset);
        offset += 4;
    }
    return header;
}

// The last float starts at 35 and ends the record at 39 bytes. Profit and the fractions are not
// stored, because they are worked out again from the prices.
TestPositionBytes EncodePosition(const TestPosition& position) {
    TestPositionBytes bytes{};
    Store<std::int32_t>(bytes, 0, position.daysHeld);
    Store<std::uint8_t>(bytes, 4, static_cast<std::uint8_t>(position.status));
    Store<std::uint8_t>(bytes, 5, position.isLong ? 1 : 0);
    StoreName(bytes, 6, 9, position.symbol);
    StoreDay(bytes, 15, position.entryDay);
    Store<float>(bytes, 17, position.entryPrice);
    StoreDay(bytes, 21, position.exitDay);
    Store<float>(bytes, 23, position.exitPrice);
    Store<float>(bytes, 27, position.worstPrice);
    Store<float>(bytes, 31, position.bestPrice);
    Store<float>(bytes, 35, position.indexChange);
    return bytes;
}

TestPosition DecodePosition(std::span<const std::byte, kTestPositionBytes> bytes) {
    TestPosition position;
    position.daysHeld = Load<std::int32_t>(bytes, 0);
    position.status = static_cast<char>(Load<std::uint8_t>(bytes, 4));
    // Any value other than 0 reads as a long position.
    position.isLong = Load<std::uint8_t>(bytes, 5) != 0;
    position.symbol = platform::LoadText(bytes, 6, 9);
    position.entryDay = LoadDay(bytes, 15);
    position.entryPrice = Load<float>(bytes, 17);
    position.exitDay = LoadDay(bytes, 21);
    position.exitPrice = Load<float>(bytes, 23);
    position.worstPrice = Load<float>(bytes, 27);
    position.bestPrice = Load<float>(bytes, 31);
    position.indexChange = Load<float>(bytes, 35);
    return position;
}

void AddToFigures(TestHeader& header, const TestPosition& position) {
    // An entry price of 0 gives a fraction of 0, so such a position is counted as neutral.
    const float profit = position.ProfitFraction();
    if (profit == 0) {
        ++header.neutrals;
        header.neutralDays += position.daysHeld;
    } else if (profit > 0) {
        ++header.winners;
        // Sums of fractions, not averages: the summary divides them by the counts. A long trade
        // from 50 to 55 adds 0.1.
        header.winnersProfit += profit;
        header.winnersIndexChange += position.indexChange;
        header.largestWinner = std::max(header.largestWinner, profit);
        header.winnersDrawdown += position.DrawdownFraction();
        header.winnersDays += position.daysHeld;
    } else {
        ++header.losers;
        header.losersProfit += profit;
        header.losersIndexChange += position.indexChange;
        // Losses are negative, so the largest is the minimum: after -0.05 and -0.12 it holds
        // -0.12.
        header.largestLoser = std::min(header.largestLoser, profit);
        header.losersDrawdown += position.DrawdownFraction();
        header.losersDays += position.daysHeld;
    }
}

}  // namespace tickvane::rules
