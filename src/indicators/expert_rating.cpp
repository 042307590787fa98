#include "indicators/expert_rating.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "indicators/formulas.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/replacement_file.h"

namespace tickvane::indicators {
namespace {

// Each rule reads its own fixed periods, so that the rating never follows constants set for charts or reports.
constexpr int kBandPeriod = 20;
constexpr float kBandWidth = 2;
constexpr int kStochasticPeriod = 14;
constexpr float kStochasticLow = 20;
constexpr int kRsiPeriod = 14;
constexpr float kRsiLow = 35;
constexpr int kMacdFast = 12;
constexpr int kMacdSlow = 26;
constexpr int kMacdSignal = 9;
constexpr int kExtremePeriod = 21;
constexpr int kVolumePeriod = 21;
constexpr int kTrendPeriod = 100;
constexpr std::size_t kTrendLag = 20;
constexpr float kTrendStochasticLow = 30;

}  // namespace

// The lines that the rules read, for both directions. The rules of a turn down are those of a turn up with the prices
// turned upside down; rather than turning the lines over, each rule compares the other way, reads the other side of
// each band and range, and takes each bounded line's threshold from its other end. What a rule reads only once, such
// as the upper band and the MACD histogram, it works out in the rule loop instead of storing.
struct RatingWorkspace::Lines {
    Series lowerBand, deviation;
    Series stochastic, highest, lowest;  // %K and its scratch
    Series rsi;
    MacdLines macd;
    Series closeLow, closeHigh;
    Series moneyFlow, moneyFlowLow, moneyFlowHigh;
    Series balance, balanceLow, balanceHigh;
    Series volumeAverage;
    Series trend;
};

RatingWorkspace::RatingWorkspace() : lines_(std::make_unique<Lines>()) {}
RatingWorkspace::~RatingWorkspace() = default;
RatingWorkspace::RatingWorkspace(RatingWorkspace&&) noexcept = default;
RatingWorkspace& RatingWorkspace::operator=(RatingWorkspace&&) noexcept = default;

namespace {

using RuleLines = RatingWorkspace::Lines;

void ComputeRuleLines(const BarSeries& bars, RuleLines& out) {
    const Values close = bars.Close();
    const Values high = bars.High();
    const Values low = bars.Low();
    const Values volume = bars.Volume();
    Band(close, kBandPeriod, -kBandWidth, out.lowerBand, out.deviation);
    StochasticK(high, low, close, kStochasticPeriod, out.stochastic, out.highest, out.lowest);
    Rsi(close, kRsiPeriod, out.rsi);
    Macd(close, kMacdFast, kMacdSlow, kMacdSignal, out.macd);
    HighestAndLowest(close, kExtremePeriod, out.closeHigh, out.closeLow);
    MoneyFlowVolumeSum(high, low, close, volume, out.moneyFlow);
    HighestAndLowest(out.moneyFlow, kExtremePeriod, out.moneyFlowHigh, out.moneyFlowLow);
    SignedVolumeSum(close, volume, out.balance);
    HighestAndLowest(out.balance, kExtremePeriod, out.balanceHigh, out.balanceLow);
    Ema(volume, kVolumePeriod, out.volumeAverage);
    Ema(close, kTrendPeriod, out.trend);
}

// MACD line - signal on a bar and the two before it, the newest first.
using Histogram = std::array<float, 3>;

// The upper band is the lower one mirrored about the average: middle + w d = lower + 2 w d.
float UpperBand(const RuleLines& lines, std::size_t i) {
    return lines.lowerBand[i] + 2 * kBandWidth * lines.deviation[i];
}

// The comparisons of a turn up, or mirrored for a turn down.
template <bool kDown>
struct Facing {
    static unsigned AtOrBelow(float a, float b) { return kDown ? a >= b : a <= b; }
    static unsigned Below(float a, float b) { return kDown ? a > b : a < b; }
    static unsigned Above(float a, float b) { return kDown ? a < b : a > b; }
    // A threshold of a line on 0..100, from the bottom for a turn up and from the top for a turn down.
    static constexpr float Threshold(float fromBottom) { return kDown ? 100 - fromBottom : fromBottom; }
};

// The tests that count when they held on this bar or one of the two before it, as bits of one word per direction.
enum LatelyTest : unsigned { kTouchedBand, kOversold, kCloseExtreme, kFlowExtreme, kBalanceExtreme, kLatelyTests };

// The eight rules of one direction, as bits 0 to 7. The tests combine with & and | rather than && and ||: on prices
// they are as random as coin tosses, and branches on them would mostly be guessed wrong. Both directions are tested in
// the same passes over the bars, so that the lines they share are read once.
template <bool kDown>
class DirectionRules {
public:
    DirectionRules(const BarSeries& bars, const RuleLines& in)
        : in_(in),
          close_(bars.Close()),
          high_(bars.High()),
          low_(bars.Low()),
          volume_(bars.Volume()),
          near_(kDown ? high_ : low_),
          closeExtreme_(kDown ? in.closeHigh : in.closeLow),
          flowExtreme_(kDown ? in.moneyFlowHigh : in.moneyFlowLow),
          balanceExtreme_(kDown ? in.balanceHigh : in.balanceLow) {}

    // The tests of bar i that count lately, as bits numbered by LatelyTest.
    [[nodiscard]] unsigned Observed(std::size_t i, float band) const {
        return F::AtOrBelow(near_[i], band) << kTouchedBand | F::AtOrBelow(in_.rsi[i], kRsiThreshold) << kOversold |
               F::AtOrBelow(close_[i], closeExtreme_[i]) << kCloseExtreme |
               F::AtOrBelow(in_.moneyFlow[i], flowExtreme_[i]) << kFlowExtreme |
               F::AtOrBelow(in_.balance[i], balanceExtreme_[i]) << kBalanceExtreme;
    }

    // The rules that fired on bar i, on `band` of this direction; `lately` holds the tests that held on it or one of
    // the two bars before.
    [[nodiscard]] unsigned Fired(std::size_t i, float band, const Histogram& h, unsigned lately) const {
        const Series& k = in_.stochastic;
        const auto held = [lately](LatelyTest test) { return (lately >> test) & 1U; };
        const unsigned rose = F::Above(close_[i], close_[i - 1]);
        const float range = high_[i] - low_[i];
        const float fromNear = kDown ? high_[i] - close_[i] : close_[i] - low_[i];
        const unsigned closeExtreme = held(kCloseExtreme);
        return (held(kTouchedBand) & F::Above(close_[i], band) & rose) |
               (F::AtOrBelow(k[i - 1], kStochasticThreshold) & F::Above(k[i], kStochasticThreshold)) << 1U |
               (held(kOversold) & F::Above(in_.rsi[i], in_.rsi[i - 1])) << 2U |
               (F::Below(h[0], 0) & F::Above(h[0], h[1]) & F::AtOrBelow(h[1], h[2])) << 3U |
               (closeExtreme & (held(kFlowExtreme) ^ 1U)) << 4U | (closeExtreme & (held(kBalanceExtreme) ^ 1U)) << 5U |
               ((range > 0) & rose & (3 * fromNear >= 2 * range) & (volume_[i] > in_.volumeAverage[i])) << 6U |
               (F::Above(in_.trend[i], in_.trend[i - kTrendLag]) & F::Below(k[i], kTrendThreshold)) << 7U;
    }

private:
    using F = Facing<kDown>;
    static constexpr float kRsiThreshold = F::Threshold(kRsiLow);
    static constexpr float kStochasticThreshold = F::Threshold(kStochasticLow);
    static constexpr float kTrendThreshold = F::Threshold(kTrendStochasticLow);

    const RuleLines& in_;
    Values close_, high_, low_, volume_;
    Values near_;  // the side of the bar that touches a band or makes an extreme
    Values closeExtreme_, flowExtreme_, balanceExtreme_;
};

// Two passes over the bars, so that neither reads more lines than there are registers to point at them: the first
// leaves each bar's lately tests in `ratings`, the second replaces them by the fired rules.
void FireRules(const BarSeries& bars, const RuleLines& lines, RatingSeries& ratings) {
    const DirectionRules<false> up(bars, lines);
    const DirectionRules<true> down(bars, lines);
    constexpr std::size_t kFirstObserved = kFirstRatedBar - 2;
    unsigned previous = 0;
    unsigned beforePrevious = 0;
    for (std::size_t i = kFirstObserved; i < bars.Size(); ++i) {
        const float upperBand = UpperBand(lines, i);
        const unsigned observed = up.Observed(i, lines.lowerBand[i]) | down.Observed(i, upperBand) << kLatelyTests;
        ratings[i] = static_cast<std::uint16_t>(observed | previous | beforePrevious);
        beforePrevious = previous;
        previous = observed;
    }
    const auto histogram = [&lines](std::size_t i) { return lines.macd.line[i] - lines.macd.signal[i]; };
    constexpr unsigned kUpTests = (1U << kLatelyTests) - 1;
    Histogram h{histogram(kFirstRatedBar - 1), histogram(kFirstRatedBar - 2)};
    for (std::size_t i = kFirstRatedBar; i < bars.Size(); ++i) {
        h = {histogram(i), h[0], h[1]};
        const unsigned lately = ratings[i];
        const unsigned fired = up.Fired(i, lines.lowerBand[i], h, lately & kUpTests) |
                               down.Fired(i, UpperBand(lines, i), h, lately >> kLatelyTests) << kRulesPerDirection;
        ratings[i] = static_cast<std::uint16_t>(fired);
    }
    for (std::size_t i = kFirstObserved; i < kFirstRatedBar; ++i) ratings[i] = 0;
}

constexpr std::array<ExpertRuleText, 2 * kRulesPerDirection> kRuleTexts{{
    {1,
     "Turn up: in the last three bars the low touched the lower band (20 bars, 2 standard deviations); the close "
     "is back above the band and rose."},
    {2, "Turn up: the stochastic %K (14 bars) crossed above 20."},
    {3, "Turn up: the RSI (14 bars) was at 35 or below in the last three bars and has risen."},
    {4, "Turn up: the MACD oscillator (12, 26, 9) is below zero and has just turned up."},
    {5, "Turn up: the close made a 21-bar low in the last three bars, but money flow made none."},
    {6, "Turn up: the close made a 21-bar low in the last three bars, but on-balance volume made none."},
    {7, "Turn up: the close rose and lies in the top third of the bar's range, on volume above its 21-bar average."},
    {8, "Turn up: the 100-bar average is higher than 20 bars ago while the stochastic %K (14 bars) is below 30."},
    {9,
     "Turn down: in the last three bars the high touched the upper band (20 bars, 2 standard deviations); the "
     "close is back below the band and fell."},
    {10, "Turn down: the stochastic %K (14 bars) crossed below 80."},
    {11, "Turn down: the RSI (14 bars) was at 65 or above in the last three bars and has fallen."},
    {12, "Turn down: the MACD oscillator (12, 26, 9) is above zero and has just turned down."},
    {13, "Turn down: the close made a 21-bar high in the last three bars, but money flow made none."},
    {14, "Turn down: the close made a 21-bar high in the last three bars, but on-balance volume made none."},
    {15,
     "Turn down: the close fell and lies in the bottom third of the bar's range, on volume above its 21-bar "
     "average."},
    {16, "Turn down: the 100-bar average is lower than 20 bars ago while the stochastic %K (14 bars) is above 70."},
}};

constexpr std::size_t kRulesFileLineLimit = 127;
constexpr std::string_view kRulesFileName = "rules.txt";

// Breaks a sentence into lines of at most the file's limit, at blanks.
void AppendWrapped(std::string& out, std::string_view text) {
    while (text.size() > kRulesFileLineLimit) {
        std::size_t cut = text.rfind(' ', kRulesFileLineLimit);
        if (cut == std::string_view::npos || cut == 0) cut = kRulesFileLineLimit;
        out.append(text.substr(0, cut)).push_back('\n');
        text.remove_prefix(cut);
        while (text.starts_with(' ')) text.remove_prefix(1);
    }
    out.append(text).push_back('\n');
}

}  // namespace

int RatingOfRuleCount(int fired) {
    if (fired <= 0) return 0;
    return static_cast<int>(std::floor(100.0 * (1.0 - std::ldexp(1.0, -fired))));
}

RatingSeries ComputeRatings(const BarSeries& bars) {
    RatingWorkspace workspace;
    RatingSeries ratings;
    ComputeRatings(bars, workspace, ratings);
    return ratings;
}

void ComputeRatings(const BarSeries& bars, RatingWorkspace& workspace, RatingSeries& ratings) {
    ratings.assign(bars.Size(), 0);
    if (bars.Size() <= kFirstRatedBar) return;
    RuleLines& lines = *workspace.lines_;
    ComputeRuleLines(bars, lines);
    FireRules(bars, lines, ratings);
}

ExpertRating RatingAt(const RatingSeries& ratings, std::size_t index) {
    ExpertRating rating;
    if (index >= ratings.size()) return rating;
    int upCount = 0;
    int downCount = 0;
    for (int rule = 0; rule < 2 * kRulesPerDirection; ++rule) {
        if ((ratings[index] & (1U << rule)) == 0) continue;
        rating.rules.push_back(static_cast<std::uint8_t>(rule + 1));
        ++(rule < kRulesPerDirection ? upCount : downCount);
    }
    rating.up = RatingOfRuleCount(upCount);
    rating.down = RatingOfRuleCount(downCount);
    return rating;
}

std::span<const ExpertRuleText> ExpertRuleTexts() {
    return kRuleTexts;
}

std::string ExpertRulesFile() {
    std::string out;
    for (const ExpertRuleText& rule : kRuleTexts) {
        out += fmt::format("[{}]\n", rule.number);
        AppendWrapped(out, rule.text);
    }
    return out;
}

bool InstallRulesFile() {
    const platform::Path path = platform::InHome(kRulesFileName);
    if (platform::QOR_Access(path)) return true;
    platform::ReplacementFile file(path);
    file.Append(ExpertRulesFile());
    return file.CommitIfAbsent() || platform::QOR_Access(path);
}

}  // namespace tickvane::indicators
