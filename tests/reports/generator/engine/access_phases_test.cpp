#include "reports/generator/engine/access_phases.h"

#include <vector>

#include <gtest/gtest.h>

namespace tickvane::reports::generator {
namespace {

constexpr std::size_t kLast = kAccessDays - 1;

// A series whose last entries are `tail`, oldest first; the earlier ones are far off, so that a slope that reached
// back too far would show.
template <typename Series>
Series EndingWith(const std::vector<float>& tail) {
    Series series{};
    series.fill(1000);
    for (std::size_t i = 0; i < tail.size(); ++i) {
        series[kAccessDays - tail.size() + i] = static_cast<typename Series::value_type>(tail[i]);
    }
    return series;
}

// Slopes over x = 1 ... n: sum((x - mean x) y) / sum((x - mean x) squared), 10 for five values and 82.5 for ten.
// A straight line of step 1 has both slopes 1. The bent rise 0 2 4 6 8 10 11 12 13 14 has a short slope of 1 and a
// long one of 130 / 82.5 = 1.58; its mirror falls with -1 and -1.58.
const std::vector<float> kRise = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const std::vector<float> kFall = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
const std::vector<float> kBentRise = {0, 2, 4, 6, 8, 10, 11, 12, 13, 14};
const std::vector<float> kBentFall = {14, 12, 10, 8, 6, 4, 3, 2, 1, 0};

TEST(SeriesPhase, ReadsTheLastMoveAndTheSlopes) {
    struct Case {
        std::vector<float> tail;
        int phase;
    };
    const Case cases[] = {
        {kRise, 2},                      // up, the long slope no steeper
        {kBentRise, 3},                  // up, the long slope steeper
        {{10, 9, 8, 7, 8}, 4},           // up, but the short slope -6 / 10 falls
        {{1, 2, 3, 5, 4}, 1},            // down, but the short slope 9 / 10 rises
        {kFall, 5},                      // down, the long slope no steeper
        {kBentFall, 6},                  // down, the long slope steeper
        {{1, 2, 3, 4, 4}, 4},            // unchanged on a short slope of 8 / 10
        {std::vector<float>(10, 7), 1},  // unchanged and flat
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SeriesPhase(EndingWith<AccessCounts>(c.tail)), c.phase) << c.tail.back();
        EXPECT_EQ(SeriesPhase(EndingWith<AccessSmoothed>(c.tail)), c.phase) << c.tail.back();
    }
}

TEST(IndexPhase, ComparesTheVotesWithTheirSmoothingAndReadsTheirSlopes) {
    struct Case {
        std::vector<float> index;
        float raw;  // on the last day, against the index's last value
        int phase;
    };
    const Case cases[] = {
        {kFall, 1, 1},  {kBentRise, 13, 3}, {kRise, 9, 2}, {std::vector<float>(10, 5), 5, 2},
        {kRise, 11, 4}, {kBentFall, 1, 6},  {kFall, 2, 5}, {std::vector<float>(10, 5), 6, 4},
    };
    for (const auto& c : cases) {
        AccessSmoothed raw{};
        raw[kLast] = c.raw;
        EXPECT_EQ(IndexPhase(EndingWith<AccessSmoothed>(c.index), raw), c.phase) << c.raw;
    }
}

// Puts `tail` into the five days that end at `p`.
void SetFiveDays(AccessCounts& series, std::size_t p, const std::array<std::int32_t, 5>& tail) {
    for (std::size_t i = 0; i < tail.size(); ++i) series[p - 4 + i] = tail[i];
}

constexpr std::size_t kDay = 100;
constexpr float kPointValue = 100.0F / 45;

TEST(DayVotes, FortyFivePointsMakeOneHundred) {
    AccessCountTable counts{};
    AccessSmoothed highLow{};
    for (std::size_t i = 0; i < 5; ++i) highLow[kDay - 4 + i] = static_cast<float>(i);
    for (std::size_t s = 0; s < 13; ++s) SetFiveDays(counts[s], kDay, {1, 2, 3, 4, 5});
    SetFiveDays(counts[kBullishSeries], kDay, {0, 0, 0, 0, 11});
    // Fourteen rising series give 3 each, and 11 more bullish than bearish stocks 3 more.
    Votes votes = DayVotes(counts, highLow, kDay);
    EXPECT_NEAR(votes.up, 100.5, 1e-4);
    EXPECT_NEAR(votes.down, 0.5, 1e-6);

    for (std::size_t s = 0; s < 13; ++s) SetFiveDays(counts[s], kDay, {5, 4, 3, 2, 1});
    for (std::size_t i = 0; i < 5; ++i) highLow[kDay - 4 + i] = -static_cast<float>(i);
    SetFiveDays(counts[kBullishSeries], kDay, {});
    SetFiveDays(counts[kBearishSeries], kDay, {0, 0, 0, 0, 11});
    votes = DayVotes(counts, highLow, kDay);
    EXPECT_NEAR(votes.up, 0.5, 1e-6);
    EXPECT_NEAR(votes.down, 100.5, 1e-4);
}

TEST(DayVotes, AMoveAgainstItsSlopeAndAFlatSeriesGiveOnePoint) {
    AccessCountTable counts{};
    AccessSmoothed highLow{};
    // Only these vote: new lows, new highs and the stock count do not.
    SetFiveDays(counts[kNewLowSeries], kDay, {1, 2, 3, 4, 50});
    SetFiveDays(counts[kNewHighSeries], kDay, {1, 2, 3, 4, 50});
    SetFiveDays(counts[kStockCountSeries], kDay, {1, 2, 3, 4, 50});
    // All flat: thirteen series and the high-low line give down 1 each; even breadth on a flat bullish count up 1.
    Votes votes = DayVotes(counts, highLow, kDay);
    EXPECT_NEAR(votes.up, 1 * kPointValue + 0.5F, 1e-4);
    EXPECT_NEAR(votes.down, 14 * kPointValue + 0.5F, 1e-4);

    // The high-low line falls on a rising slope (down 1), seven series rise on a falling one (up 1 each), six rise
    // with their slope (up 3 each), and 5 more bullish stocks on a falling bullish count give down 1.
    const std::array<float, 5> againstSlope = {1, 2, 3, 5, 4};
    for (std::size_t i = 0; i < 5; ++i) highLow[kDay - 4 + i] = againstSlope[i];
    for (std::size_t s = 0; s < 7; ++s) SetFiveDays(counts[s], kDay, {10, 9, 8, 7, 8});
    for (std::size_t s = 7; s < 13; ++s) SetFiveDays(counts[s], kDay, {1, 2, 3, 4, 5});
    SetFiveDays(counts[kBullishSeries], kDay, {9, 8, 7, 6, 5});
    votes = DayVotes(counts, highLow, kDay);
    EXPECT_NEAR(votes.up, 25 * kPointValue + 0.5F, 1e-4);
    EXPECT_NEAR(votes.down, 2 * kPointValue + 0.5F, 1e-4);
}

}  // namespace
}  // namespace tickvane::reports::generator
