#include "reports/generator/engine/rating_signals.h"

#include <vector>

#include <gtest/gtest.h>

namespace tickvane::reports::generator {
namespace {

Turn TurnOf(const std::vector<float>& newestFirst, int checks) {
    return FindTurn([&](std::size_t back) { return newestFirst.at(back); }, newestFirst.size(), checks);
}

TEST(FindTurn, FindsTheLatestPeakOrTroughWithinTheChecks) {
    struct Case {
        std::vector<float> line;  // newest first
        int checks;
        Turn turn;
    };
    const Case cases[] = {
        {{1, 3, 2}, 5, {-1, 1}},    // a peak one bar back: the line turned down
        {{3, 1, 2}, 5, {1, 1}},     // a trough: it turned up
        {{6, 5, 4, 5}, 5, {1, 2}},  // the trough lies two bars back, found by the second check
        {{6, 5, 4, 5}, 1, {0, 1}},  // beyond the checks
        {{6, 5, 4}, 5, {0, 1}},     // the data begins first
        {{5, 5, 5, 5}, 5, {0, 2}},  // a flat line never turns
        {{1, 3}, 5, {0, 1}},        // too few values
    };
    for (const auto& c : cases) {
        const Turn turn = TurnOf(c.line, c.checks);
        EXPECT_EQ(turn.direction, c.turn.direction) << c.line.size() << " " << c.checks;
        if (c.turn.direction != 0) {
            EXPECT_EQ(turn.age, c.turn.age) << c.line.size();
        }
    }
}

Action ActionOf(Turn turn, const std::vector<RatingPair>& newestFirst, bool extend, int span) {
    return FindRatingAction(
        turn, [&](std::size_t back) { return newestFirst.at(back); }, newestFirst.size(), extend, span);
}

TEST(FindRatingAction, HoldsTheStrongestRatingThatNoOppositeOneOutdid) {
    const Turn up{.direction = 1, .age = 1};
    struct Case {
        Turn turn;
        std::vector<RatingPair> ratings;  // newest first
        bool extend;
        int span;
        Action action;
    };
    const Case cases[] = {
        {{}, {{90, 0}}, false, 3, {0, 0}},                           // no turn
        {up, {{40, 10}, {70, 20}, {50, 30}}, false, 3, {1, 70}},     // the strongest of three
        {up, {{40, 80}, {70, 20}, {50, 30}}, false, 3, {0, 0}},      // outdone since by a down 80
        {up, {{40, 10}, {70, 20}, {50, 90}}, false, 3, {1, 70}},     // a down 90 before the strongest is no matter
        {up, {{40, 10}, {70, 20}, {50, 30}}, false, 1, {1, 40}},     // a span of one bar
        {{1, 3}, {{40, 10}, {70, 20}, {50, 30}}, true, 1, {1, 70}},  // extended by the turn's age less one
        {up, {{70, 0}, {70, 80}}, false, 2, {1, 70}},                // a tie: the newer bar holds it
        {{-1, 1}, {{10, 60}, {20, 50}}, false, 2, {-1, 60}},         // a down turn keeps the down rating
        {up, {{40, 10}}, false, 0, {1, 0}},                          // no bar to read
    };
    for (const auto& c : cases) {
        const Action action = ActionOf(c.turn, c.ratings, c.extend, c.span);
        EXPECT_EQ(action.direction, c.action.direction) << c.ratings.front().up << " " << c.span;
        EXPECT_EQ(action.rating, c.action.rating) << c.ratings.front().up << " " << c.span;
    }

    // At most 31 bars are read, however long the span.
    std::vector<RatingPair> month(35, {10, 0});
    month[32].up = 99;
    EXPECT_EQ(ActionOf(up, month, false, 40).rating, 10);
    month[30].up = 98;
    EXPECT_EQ(ActionOf(up, month, false, 40).rating, 98);
}

struct Scan {
    std::vector<RatingPair> ratings;  // oldest first
    std::vector<int> turns;           // the turn at each entry
};

std::optional<SignalScan> ScanOf(const Scan& scan, int upThreshold, int downThreshold) {
    return ScanSignals(scan.ratings, upThreshold, downThreshold,
                       [&](std::size_t entry) { return scan.turns.at(entry); });
}

TEST(ScanSignals, SignalsReversesAndConfirms) {
    struct Case {
        const char* what;
        Scan scan;
        int signal;
        int strength;
        std::size_t signalAt;
        std::optional<std::size_t> confirmedAt;
        int openDirection;
    };
    const Case cases[] = {
        {"an up signal confirmed two bars later",
         {{{10, 0}, {70, 5}, {50, 5}, {40, 5}}, {0, 0, -1, 1}},
         1,
         70,
         1,
         3,
         0},
        {"confirmed on its own bar", {{{10, 0}, {70, 5}, {50, 5}}, {1, 1, 0}}, 1, 70, 1, 1, 0},
        {"a down rating as strong reverses it, below its own threshold too",
         {{{65, 0}, {30, 10}, {20, 70}, {0, 0}, {0, 0}}, {0, 0, 0, 0, -1}},
         -1,
         70,
         2,
         4,
         0},
        {"a reversal voids the confirmation", {{{70, 0}, {0, 0}, {0, 70}}, {0, 1, 0}}, -1, 70, 2, std::nullopt, -1},
        {"a turn the other way confirms nothing", {{{70, 0}, {0, 0}}, {-1, -1}}, 1, 70, 0, std::nullopt, 1},
        {"both on one bar: up comes first", {{{70, 90}, {0, 0}}, {0, 0}}, 1, 70, 0, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        const auto scan = ScanOf(c.scan, 60, 80);
        ASSERT_TRUE(scan) << c.what;
        EXPECT_EQ(scan->signal, c.signal) << c.what;
        EXPECT_EQ(scan->strength, c.strength) << c.what;
        EXPECT_EQ(scan->signalAt, c.signalAt) << c.what;
        EXPECT_EQ(scan->confirmedAt, c.confirmedAt) << c.what;
        EXPECT_EQ(scan->openDirection, c.openDirection) << c.what;
    }
    EXPECT_FALSE(ScanOf({{{59, 79}, {10, 10}}, {1, -1}}, 60, 80)) << "no rating reached its threshold";
    const auto none = ScanOf({{{0, 0}}, {0}}, 0, 0);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->openDirection, 0) << "a signal of strength 0 is never open";
}

std::optional<LastSignal> LastOf(const std::vector<RatingPair>& newestFirst) {
    return FindLastSignal([&](std::size_t age) { return newestFirst.at(age); }, newestFirst.size(), 60, 60);
}

TEST(FindLastSignal, CountsFromTheFirstSignalAfterTheOtherKind) {
    struct Case {
        std::vector<RatingPair> ratings;  // newest first
        std::optional<int> age;
        RatingPair day;  // the ratings of the winning day
    };
    const Case cases[] = {
        {{{70, 0}, {61, 1}, {62, 2}, {0, 65}}, 2, {62, 2}},         // three up days after a down day
        {{{0, 70}, {80, 0}}, 0, {0, 70}},                           // down today, up yesterday
        {{{70, 70}, {80, 0}}, 0, {70, 70}},                         // both today: the down run is the newer
        {{{0, 0}, {0, 61}, {0, 62}, {0, 0}, {90, 0}}, 2, {0, 62}},  // a down run two and one bars back
        {{{70, 70}, {70, 70}}, std::nullopt, {}},                   // never apart before the data begins
        {{{70, 0}, {70, 0}}, std::nullopt, {}},                     // one kind only
    };
    for (const auto& c : cases) {
        const auto last = LastOf(c.ratings);
        ASSERT_EQ(last.has_value(), c.age.has_value()) << c.ratings.size();
        if (!last) continue;
        EXPECT_EQ(last->age, *c.age);
        EXPECT_EQ(last->ratings.up, c.day.up);
        EXPECT_EQ(last->ratings.down, c.day.down);
    }
}

}  // namespace
}  // namespace tickvane::reports::generator
