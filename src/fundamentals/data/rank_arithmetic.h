#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The arithmetic of fundamental ranks and ratings, as pure functions over one set of tickers.
namespace tickvane::fundamentals {

// The rank of each value among those available: 100 k / n rounded half up, where n counts the available values and
// k those no better than this one ('D': the largest is best, else the smallest). Unavailable values get -1.
[[nodiscard]] std::vector<std::int16_t> RankValues(std::span<const double> values, char order);

// One ranked field of a ticker: its weight and rank (-1 for none).
struct WeightedRank {
    double weight = 0;
    std::int16_t rank = -1;
};

// sum(weight x rank) / sum(weight), truncated. Nothing when the weights add to 0, or, unless `ignoreNA`, when any
// field has no rank.
[[nodiscard]] std::optional<int> Rating(std::span<const WeightedRank> ranks, bool ignoreNA);

}  // namespace tickvane::fundamentals
