/*
 * Ranks one field's values by binary search in a sorted copy, and folds a ticker's weighted ranks
 * into one truncated rating. The two functions hold no state; they share only the convention that
 * a negative rank means none.
 */
#include "fundamentals/data/rank_arithmetic.h"

#include <algorithm>

#include "fundamentals/data/fund_records.h"

namespace tickvane::fundamentals {

std::vector<std::int16_t> RankValues(std::span<const double> values, char order) {
    std::vector<double> sorted;
    for (double value : values) {
        if (IsAvailable(value)) sorted.push_back(value);
    }
    std::ranges::sort(sorted);
    const auto n = static_cast<long>(sorted.size());
    std::vector<std::int16_t> ranks(values.size(), kNoRank);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!IsAvailable(values[i])) continue;
        // Largest best: those no better are the ones not larger. Smallest best: those not smaller.
        const long k = order == kDescending ? std::ranges::upper_bound(sorted, values[i]) - sorted.begin()
                                            : sorted.end() - std::ranges::lower_bound(sorted, values[i]);
        // Whole-number form of 100 k / n rounded half up: for n = 3 and k = 2, (400 + 3) / 6 gives
        // 67. The value is itself in the sorted copy, so k and n are at least 1, and equal values
        // share a rank.
        ranks[i] = static_cast<std::int16_t>((200 * k + n) / (2 * n));
    }
    return ranks;
}

std::optional<int> Rating(std::span<const WeightedRank> ranks, bool ignoreNA) {
    double weighted = 0;
    double weights = 0;
    for (const WeightedRank& field : ranks) {
        if (field.rank < 0) {
            if (!ignoreNA) return std::nullopt;
            // The weight is left out along with the rank: 80 at weight 2 beside a missing rank at
            // weight 1 rates 80, not 53.
            continue;
        }
        weighted += field.weight * field.rank;
        weights += field.weight;
    }
    if (weights <= 0) return std::nullopt;
    // A small allowance keeps 80.0 from becoming 79 through rounding in the sum.
    return static_cast<int>(weighted / weights + 1e-9);
}

}  // namespace tickvane::fundamentals
