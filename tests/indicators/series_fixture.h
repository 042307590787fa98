#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "indicators/bar_series.h"

namespace tickvane::indicators::test {

// Business day 0 is Monday 31 December 1979.
inline constexpr BusinessDay kFirstDay{5000};

// A daily series from closes alone: high and low one unit around the close, volume 1000 + 10 x bar.
inline BarSeries FromCloses(const std::vector<float>& closes, BarFields fields = {}) {
    BarSeries bars(BarPeriod::Daily, fields);
    for (std::size_t i = 0; i < closes.size(); ++i) {
        const float c = closes[i];
        bars.Append({.day = kFirstDay + static_cast<int>(i),
                     .open = c,
                     .high = c + 1,
                     .low = c - 1,
                     .close = c,
                     .volume = 1000.0F + 10.0F * static_cast<float>(i)});
    }
    return bars;
}

// A random walk of `count` bars with what real data has: a missing day after bar 100, a flat stretch (bars 200 to
// 219 alike, without range), and no volume on bars 300 to 309. Breadth fields follow the walk.
inline BarSeries Walk(std::size_t count, std::uint32_t seed = 7, BarFields fields = {.breadth = true}) {
    BarSeries bars(BarPeriod::Daily, fields);
    std::uint32_t state = seed;
    const auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return static_cast<double>(state >> 8) / static_cast<double>(1U << 24);
    };
    double close = 40;
    BusinessDay day = kFirstDay;
    for (std::size_t i = 0; i < count; ++i) {
        const bool flat = i >= 200 && i < 220;
        if (!flat) close *= std::exp(0.02 * (next() - 0.5) * 2);
        const double spread = flat ? 0 : close * 0.01 * (0.2 + next());
        const double high = close + spread * next();
        const double low = close - spread * next();
        const double volume = i >= 300 && i < 310 ? 0 : std::round(1e5 * (0.5 + next()));
        const double advances = std::round(500 + 1000 * next());
        const double declines = std::round(500 + 1000 * next());
        bars.Append({.day = day,
                     .open = static_cast<float>(close),
                     .high = static_cast<float>(high),
                     .low = static_cast<float>(low),
                     .close = static_cast<float>(close),
                     .volume = static_cast<float>(volume),
                     .advances = static_cast<float>(advances),
                     .declines = static_cast<float>(declines),
                     .upVolume = static_cast<float>(std::round(1e6 * next())),
                     .downVolume = static_cast<float>(std::round(1e6 * next())),
                     .newHighs = static_cast<float>(std::round(100 * next())),
                     .newLows = static_cast<float>(std::round(100 * next()))});
        day += i == 100 ? 2 : 1;
    }
    return bars;
}

}  // namespace tickvane::indicators::test
