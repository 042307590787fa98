#include "indicators/expert_rating.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "indicators/formulas.h"

namespace tickvane::indicators {
namespace {

// Each rule reads its own fixed periods, so that the rating never follows constants set for charts or reports.
constexpr int kBandPeriod = 20;
constexpr float kBandWidth = 2;
constexpr int kStochasticPeriod = 14;
constexpr float kStochasticLow = 20;
constexpr float kStochasticHigh = 80;
constexpr int kRsiPeriod = 14;
constexpr float kRsiLow = 35;
constexpr float kRsiHigh = 65;
constexpr int kMacdFast = 12;
constexpr int kMacdSlow = 26;
constexpr int kMacdSignal = 9;
constexpr int kExtremePeriod = 21;
constexpr int kVolumePeriod = 21;
constexpr double kBarThird = 1.0 / 3;
constexpr int kTrendPeriod = 100;
constexpr std::size_t kTrendLag = 20;
constexpr float kTrendStochasticLow = 30;
constexpr float kTrendStochasticHigh = 70;
constexpr std::size_t kLately = 3;  // this bar and the two before it

// The series that the rules read, computed once over all bars.
struct RuleInputs {
    explicit RuleInputs(const BarSeries& bars);

    Values high, low, close, volume;
    Series lowerBand, upperBand, stochastic, rsi, macdHistogram;
    Series lowestClose, highestClose;
    Series moneyFlow, lowestMoneyFlow, highestMoneyFlow;
    Series balance, lowestBalance, highestBalance;
    Series volumeAverage, trend;
};

RuleInputs::RuleInputs(const BarSeries& bars)
    : high(bars.High()), low(bars.Low()), close(bars.Close()), volume(bars.Volume()) {
    const Series middle = Sma(close, kBandPeriod);
    const Series deviation = StdDev(close, kBandPeriod);
    lowerBand.resize(close.size());
    upperBand.resize(close.size());
    for (std::size_t i = 0; i < close.size(); ++i) {
        lowerBand[i] = middle[i] - kBandWidth * deviation[i];
        upperBand[i] = middle[i] + kBandWidth * deviation[i];
    }
    stochastic = StochasticK(high, low, close, kStochasticPeriod);
    rsi = Rsi(close, kRsiPeriod);
    const MacdLines macd = Macd(close, kMacdFast, kMacdSlow, kMacdSignal);
    macdHistogram = Difference(macd.line, macd.signal);
    lowestClose = Lowest(close, kExtremePeriod);
    highestClose = Highest(close, kExtremePeriod);
    Series flow = CloseLocation(high, low, close);
    Series signedVolume = ChangeSign(close);
    for (std::size_t i = 0; i < close.size(); ++i) {
        flow[i] *= volume[i];
        signedVolume[i] *= volume[i];
    }
    moneyFlow = RunningSum(flow);
    lowestMoneyFlow = Lowest(moneyFlow, kExtremePeriod);
    highestMoneyFlow = Highest(moneyFlow, kExtremePeriod);
    balance = RunningSum(signedVolume);
    lowestBalance = Lowest(balance, kExtremePeriod);
    highestBalance = Highest(balance, kExtremePeriod);
    volumeAverage = Ema(volume, kVolumePeriod);
    trend = Ema(close, kTrendPeriod);
}

// The rules of one direction. `side` is 1 for a turn up and -1 for a turn down: every test then reads mirrored.
class DirectionRules {
public:
    DirectionRules(const RuleInputs& in, int side) : in_(in), side_(static_cast<float>(side)) {}

    [[nodiscard]] std::uint16_t Fired(std::size_t i) const {
        const std::array<bool, kRulesPerDirection> fired{
            BandTouch(i),          StochasticTurn(i),        RsiTurn(i),      MacdTurn(i),
            Divergence(i, Flow()), Divergence(i, Balance()), VolumeThrust(i), PullBack(i)};
        std::uint16_t bits = 0;
        for (std::size_t rule = 0; rule < fired.size(); ++rule) {
            if (fired[rule]) bits |= static_cast<std::uint16_t>(1U << rule);
        }
        return bits;
    }

private:
    struct Extremes {
        const Series& line;
        const Series& lowest;
        const Series& highest;
    };

    [[nodiscard]] bool Up() const { return side_ > 0; }
    // Whether a is beyond b in this direction's adverse sense: lower for a turn up, higher for a turn down.
    [[nodiscard]] bool Below(float a, float b) const { return Up() ? a < b : a > b; }
    [[nodiscard]] bool AtOrBelow(float a, float b) const { return Up() ? a <= b : a >= b; }
    [[nodiscard]] bool Rose(const Values x, std::size_t i) const { return Below(x[i - 1], x[i]); }

    template <typename Test>
    [[nodiscard]] static bool Lately(std::size_t i, Test test) {
        for (std::size_t back = 0; back < kLately; ++back) {
            if (test(i - back)) return true;
        }
        return false;
    }

    [[nodiscard]] bool BandTouch(std::size_t i) const {
        const Series& band = Up() ? in_.lowerBand : in_.upperBand;
        const Values extreme = Up() ? in_.low : in_.high;
        return Lately(i, [&](std::size_t j) { return AtOrBelow(extreme[j], band[j]); }) &&
               Below(band[i], in_.close[i]) && Rose(in_.close, i);
    }

    [[nodiscard]] bool StochasticTurn(std::size_t i) const {
        const float level = Up() ? kStochasticLow : kStochasticHigh;
        return AtOrBelow(in_.stochastic[i - 1], level) && Below(level, in_.stochastic[i]);
    }

    [[nodiscard]] bool RsiTurn(std::size_t i) const {
        const float level = Up() ? kRsiLow : kRsiHigh;
        return Lately(i, [&](std::size_t j) { return AtOrBelow(in_.rsi[j], level); }) && Rose(in_.rsi, i);
    }

    [[nodiscard]] bool MacdTurn(std::size_t i) const {
        const Series& h = in_.macdHistogram;
        return Below(h[i], 0) && Rose(h, i) && AtOrBelow(h[i - 1], h[i - 2]);
    }

    [[nodiscard]] Extremes Flow() const { return {in_.moneyFlow, in_.lowestMoneyFlow, in_.highestMoneyFlow}; }
    [[nodiscard]] Extremes Balance() const { return {in_.balance, in_.lowestBalance, in_.highestBalance}; }

    [[nodiscard]] bool MadeExtreme(const Values line, const Series& lowest, const Series& highest,
                                   std::size_t j) const {
        return Up() ? line[j] <= lowest[j] : line[j] >= highest[j];
    }

    // The close made a new 21-bar extreme lately and the volume line did not follow.
    [[nodiscard]] bool Divergence(std::size_t i, const Extremes& volumeLine) const {
        const bool priceExtreme =
            Lately(i, [&](std::size_t j) { return MadeExtreme(in_.close, in_.lowestClose, in_.highestClose, j); });
        const bool lineExtreme = Lately(
            i, [&](std::size_t j) { return MadeExtreme(volumeLine.line, volumeLine.lowest, volumeLine.highest, j); });
        return priceExtreme && !lineExtreme;
    }

    [[nodiscard]] bool VolumeThrust(std::size_t i) const {
        const double range = static_cast<double>(in_.high[i]) - in_.low[i];
        if (range <= 0 || !Rose(in_.close, i)) return false;
        const double fromLow = (in_.close[i] - in_.low[i]) / range;
        const double place = Up() ? fromLow : 1 - fromLow;
        return place >= 1 - kBarThird && in_.volume[i] > in_.volumeAverage[i];
    }

    [[nodiscard]] bool PullBack(std::size_t i) const {
        if (i < kTrendLag) return false;
        const float level = Up() ? kTrendStochasticLow : kTrendStochasticHigh;
        return Below(in_.trend[i - kTrendLag], in_.trend[i]) && Below(in_.stochastic[i], level);
    }

    const RuleInputs& in_;
    float side_;
};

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
    RatingSeries ratings(bars.Size());
    if (bars.Size() <= kFirstRatedBar) return ratings;
    const RuleInputs inputs(bars);
    const DirectionRules up(inputs, 1);
    const DirectionRules down(inputs, -1);
    for (std::size_t i = kFirstRatedBar; i < bars.Size(); ++i) {
        ratings[i] = static_cast<std::uint16_t>(up.Fired(i) | (down.Fired(i) << kRulesPerDirection));
    }
    return ratings;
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

}  // namespace tickvane::indicators
