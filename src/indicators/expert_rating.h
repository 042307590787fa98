#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/bar_series.h"

// The expert rating: how many of eight reversal patterns agree on a bar, for a turn up and for a turn down. It counts
// agreeing patterns; it is no probability and no forecast.
namespace tickvane::indicators {

inline constexpr int kRulesPerDirection = 8;
inline constexpr int kFirstDownRule = kRulesPerDirection + 1;
// Bars before this one get no rating: the patterns need that much history.
inline constexpr std::size_t kFirstRatedBar = 30;

struct ExpertRating {
    int up = 0;                       // 0..100
    int down = 0;                     // 0..100
    std::vector<std::uint8_t> rules;  // the fired rules' numbers: 1..8 up, 9..16 down, in number order

    [[nodiscard]] int Count() const { return static_cast<int>(rules.size()); }
    // As fractions 0..1.
    [[nodiscard]] float UpFraction() const { return static_cast<float>(up) / 100; }
    [[nodiscard]] float DownFraction() const { return static_cast<float>(down) / 100; }
};

// Each agreeing rule halves the distance to 100: 0, 50, 75, 87, 93, 96, 98, 99, 99.
[[nodiscard]] int RatingOfRuleCount(int fired);

// Bit r - 1 of a bar's entry is set when rule r fired on it.
using RatingSeries = std::vector<std::uint16_t>;

// The lines the rules read, kept between ratings. A caller that rates ticker after ticker keeps one, so that their
// memory is reused instead of being given back to the system and taken again for each ticker.
class RatingWorkspace {
public:
    RatingWorkspace();
    ~RatingWorkspace();
    RatingWorkspace(RatingWorkspace&&) noexcept;
    RatingWorkspace& operator=(RatingWorkspace&&) noexcept;

    struct Lines;

private:
    friend void ComputeRatings(const BarSeries& bars, RatingWorkspace& workspace, RatingSeries& ratings);
    std::unique_ptr<Lines> lines_;
};

// The fired rules of every bar; each depends on that bar and those before it only.
[[nodiscard]] RatingSeries ComputeRatings(const BarSeries& bars);
// The same into `ratings`, with the lines in `workspace`.
void ComputeRatings(const BarSeries& bars, RatingWorkspace& workspace, RatingSeries& ratings);
[[nodiscard]] ExpertRating RatingAt(const RatingSeries& ratings, std::size_t index);

struct ExpertRuleText {
    int number;
    std::string_view text;
};
// The sentence of each of the sixteen rules.
[[nodiscard]] std::span<const ExpertRuleText> ExpertRuleTexts();
// The rules file that the charts show fired rules from: "[n]" and the rule's text, for each rule.
[[nodiscard]] std::string ExpertRulesFile();

// Writes rules.txt into the home unless it is there already (a user may have reworded it). False if it could not be
// written.
[[nodiscard]] bool InstallRulesFile();

}  // namespace tickvane::indicators
