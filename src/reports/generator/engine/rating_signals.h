#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

// The turns of a stock's price-turn line and the expert-rating actions and signals that they confirm. Each reads
// values that the caller gives from the report day back, so it knows nothing of tickers or indicators.
namespace tickvane::reports::generator {

// The direction of a turn (1 up, -1 down, 0 none) and the number of checks that found it.
struct Turn {
    int direction = 0;
    int age = 1;
};

// The latest turn of a line within `checks` checks: `line(back)` is its value `back` bars before the day, and
// `values` values exist, the day's included. A check looks at three values in a row, newest first.
[[nodiscard]] Turn FindTurn(const std::function<float(std::size_t)>& line, std::size_t values, int checks);

struct RatingPair {
    int up = 0;
    int down = 0;
};

struct Action {
    int direction = 0;
    int rating = 0;
};

// The action of a turn: the strongest rating of its direction over `span` bars (and over the turn's age less one
// more with `extend`; 31 at most), when no opposite rating since that bar outdid it. `ratingAt(back)` gives the
// ratings `back` bars before the report day, of which `values` exist.
[[nodiscard]] Action FindRatingAction(Turn turn, const std::function<RatingPair(std::size_t)>& ratingAt,
                                      std::size_t values, bool extend, int span);

// A signal of the review window, and the entries (indices into the window) where it arose and was confirmed.
struct SignalScan {
    int signal = 0;  // 1 up, -1 down
    int strength = 0;
    std::size_t signalAt = 0;
    std::optional<std::size_t> confirmedAt;
    int openDirection = 0;  // the signal while it awaits its confirmation
};

// The expert-rating signal of a window, `ratings` oldest first: the first rating that reaches its threshold signals;
// an opposite rating at least as strong reverses the signal; a turn of the line in the signal's direction
// (`turnAt(entry)`) confirms it. Nothing when no rating reached its threshold.
[[nodiscard]] std::optional<SignalScan> ScanSignals(std::span<const RatingPair> ratings, int upThreshold,
                                                    int downThreshold, const std::function<int(std::size_t)>& turnAt);

// The ratings of the day of the latest signal of the kind that came last, and its age in bars: within a run of
// signals of one kind the oldest counts, so the age is that of the first signal after the last one of the other
// kind. `ratingAt(age)` gives the ratings `age` bars before the day, of which `values` exist. Nothing when the data
// begins before both kinds were seen on different bars.
struct LastSignal {
    RatingPair ratings;
    int age = 0;
};
[[nodiscard]] std::optional<LastSignal> FindLastSignal(const std::function<RatingPair(std::size_t)>& ratingAt,
                                                       std::size_t values, int upThreshold, int downThreshold);

}  // namespace tickvane::reports::generator
