/*
 * Finds turns in a line of values and weighs pairs of up and down ratings against them. The turn
 * that FindTurn returns is what FindRatingAction takes its direction and age from. ScanSignals
 * walks its window from the oldest entry forward, while the other functions count bars back from
 * the report day. No state is kept between calls.
 */
#include "reports/generator/engine/rating_signals.h"

#include <algorithm>
#include <vector>

namespace tickvane::reports::generator {

namespace {

// The most bars over which an action looks for its rating.
constexpr int kMostRatingBars = 31;

}  // namespace

// Slides a window of three values back one bar per check. Newest first, 5, 6, 7, 4 shows nothing
// at the first check; the second sees 6, 7, 4, a peak, and gives direction -1 with age 2. The
// comparisons are strict, so two equal neighbours make no turn. At least one check is made, even
// when `checks` is 0.
Turn FindTurn(const std::function<float(std::size_t)>& line, std::size_t values, int checks) {
    if (values < 3) return {};
    std::size_t oldest = 2;
    float a = line(0);
    float b = line(1);
    float c = line(oldest);
    for (Turn found;; ++found.age) {
        if (b > a && c < b) return {.direction = -1, .age = found.age};
        if (b < a && c > b) return {.direction = 1, .age = found.age};
        if (oldest + 1 >= values || found.age >= checks) return {.direction = 0, .age = found.age};
        a = b;
        b = c;
        c = line(++oldest);
    }
}

Action FindRatingAction(Turn turn, const std::function<RatingPair(std::size_t)>& ratingAt, std::size_t values,
                        bool extend, int span) {
    if (turn.direction == 0) return {};
    // The first check has age 1 and adds nothing: a span of 5 with a turn of age 3 becomes 7 bars.
    if (extend) span += turn.age - 1;
    const auto bars = static_cast<std::size_t>(std::clamp(span, 0, kMostRatingBars));

    int highest = 0;
    std::size_t highestAt = 0;  // bars back from the report day
    std::vector<int> opposite;
    for (std::size_t back = 0; back < bars && back < values; ++back) {
        const RatingPair rating = ratingAt(back);
        const int own = turn.direction == 1 ? rating.up : rating.down;
        // Strictly greater keeps the newest of equal ratings, which leaves fewer bars on which an
        // opposite rating can cancel the action.
        if (own > highest) {
            highest = own;
            highestAt = back;
        }
        opposite.push_back(turn.direction == 1 ? rating.down : rating.up);
    }
    // Only the bars from the strongest rating to the report day count, and an equal opposite
    // rating does not cancel. With up ratings 2, 5, 5 and down ratings 3, 5, 6, newest first, an
    // up turn gives rating 5: the 6 is older than the chosen bar.
    for (std::size_t back = 0; back <= highestAt && back < opposite.size(); ++back) {
        if (opposite[back] > highest) return {};
    }
    return {.direction = turn.direction, .rating = highest};
}

std::optional<SignalScan> ScanSignals(std::span<const RatingPair> ratings, int upThreshold, int downThreshold,
                                      const std::function<int(std::size_t)>& turnAt) {
    SignalScan scan;
    bool signalled = false;
    bool pending = false;
    for (std::size_t entry = 0; entry < ratings.size(); ++entry) {
        const RatingPair& rating = ratings[entry];
        // The thresholds matter only until the first signal; when both sides reach theirs on one
        // entry, up wins.
        if (scan.signal == 0 && rating.up >= upThreshold) {
            scan.signal = 1;
        } else if (scan.signal == 0 && rating.down >= downThreshold) {
            scan.signal = -1;
        }
        if (scan.signal != 0) {
            if (!signalled) {
                signalled = true;
                scan.signalAt = entry;
                scan.strength = scan.signal == 1 ? rating.up : rating.down;
                // The strength stays that of the entry where the signal arose; later, stronger
                // ratings of the same side do not raise it. After an up signal of 8, a down rating
                // of 7 changes nothing and one of 8 reverses it.
                pending = true;
            } else if ((scan.signal == 1 && rating.down >= scan.strength) ||
                       (scan.signal == -1 && rating.up >= scan.strength)) {
                scan.signal = -scan.signal;
                scan.signalAt = entry;
                scan.strength = scan.signal == 1 ? rating.up : rating.down;
                pending = true;
                // A confirmation belongs to the signal before the reversal, so the new one must
                // wait for its own turn.
                scan.confirmedAt.reset();
            }
        }
        // Tested after the signal is updated, so a turn on the same entry can confirm it. Clearing
        // `pending` keeps the first confirmation.
        if (pending && turnAt(entry) == scan.signal) {
            pending = false;
            scan.confirmedAt = entry;
        }
    }
    if (!signalled) return std::nullopt;
    scan.openDirection = scan.strength > 0 && !scan.confirmedAt ? scan.signal : 0;
    return scan;
}

std::optional<LastSignal> FindLastSignal(const std::function<RatingPair(std::size_t)>& ratingAt, std::size_t values,
                                         int upThreshold, int downThreshold) {
    std::optional<LastSignal> up;
    std::optional<LastSignal> down;
    for (std::size_t age = 0; age < values; ++age) {
        const RatingPair rating = ratingAt(age);
        // Overwriting with older bars moves each side to the oldest of its run. With up signals at
        // ages 1 and 3 and a down signal at age 6, the result is the up signal of age 3.
        if (rating.up >= upThreshold) up = LastSignal{.ratings = rating, .age = static_cast<int>(age)};
        if (rating.down >= downThreshold) down = LastSignal{.ratings = rating, .age = static_cast<int>(age)};
        // Equal ages mean one bar signalled both ways, which gives no order, so the walk goes on
        // to older bars.
        if (up && down && up->age != down->age) return up->age < down->age ? up : down;
    }
    return std::nullopt;
}

}  // namespace tickvane::reports::generator
