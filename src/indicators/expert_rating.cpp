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
constexpr std::size_t kLately = 3;  // this bar and the two before it

// The series that the rules of a turn up read. The rules of a turn down are the same rules over the bars turned
// upside down (each price negated, highs and lows swapped), which is what Mirrored gives without computing anew.
struct RuleInputs {
    Series high, low, close;
    Values volume;
    Series band;        // lower band
    Series stochastic;  // %K
    Series rsi;
    Series macdHistogram;
    Series closeExtreme;  // lowest close of the last bars
    Series moneyFlow, moneyFlowExtreme;
    Series balance, balanceExtreme;
    Series volumeAverage;
    Series trend;
};

Series Negated(Values x) {
    Series out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = -x[i];
    return out;
}

Series FromHundred(Values x) {
    Series out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = 100 - x[i];
    return out;
}

std::pair<RuleInputs, RuleInputs> UpAndDownInputs(const BarSeries& bars) {
    RuleInputs up;
    RuleInputs down;
    const Values close = bars.Close();
    const Values high = bars.High();
    const Values low = bars.Low();
    up.high.assign(high.begin(), high.end());
    up.low.assign(low.begin(), low.end());
    up.close.assign(close.begin(), close.end());
    down.high = Negated(low);
    down.low = Negated(high);
    down.close = Negated(close);
    up.volume = down.volume = bars.Volume();

    const Series middle = Sma(close, kBandPeriod);
    const Series deviation = StdDev(close, kBandPeriod);
    up.band.resize(close.size());
    down.band.resize(close.size());
    for (std::size_t i = 0; i < close.size(); ++i) {
        up.band[i] = middle[i] - kBandWidth * deviation[i];
        down.band[i] = -(middle[i] + kBandWidth * deviation[i]);
    }
    up.stochastic = StochasticK(high, low, close, kStochasticPeriod);
    down.stochastic = FromHundred(up.stochastic);
    up.rsi = Rsi(close, kRsiPeriod);
    down.rsi = FromHundred(up.rsi);
    const MacdLines macd = Macd(close, kMacdFast, kMacdSlow, kMacdSignal);
    up.macdHistogram = Difference(macd.line, macd.signal);
    down.macdHistogram = Negated(up.macdHistogram);
    up.closeExtreme = Lowest(close, kExtremePeriod);
    down.closeExtreme = Negated(Highest(close, kExtremePeriod));

    Series flow = CloseLocation(high, low, close);
    Series signedVolume = ChangeSign(close);
    for (std::size_t i = 0; i < close.size(); ++i) {
        flow[i] *= up.volume[i];
        signedVolume[i] *= up.volume[i];
    }
    up.moneyFlow = RunningSum(flow);
    up.moneyFlowExtreme = Lowest(up.moneyFlow, kExtremePeriod);
    down.moneyFlowExtreme = Negated(Highest(up.moneyFlow, kExtremePeriod));
    down.moneyFlow = Negated(up.moneyFlow);
    up.balance = RunningSum(signedVolume);
    up.balanceExtreme = Lowest(up.balance, kExtremePeriod);
    down.balanceExtreme = Negated(Highest(up.balance, kExtremePeriod));
    down.balance = Negated(up.balance);
    up.volumeAverage = Ema(up.volume, kVolumePeriod);
    down.volumeAverage = up.volumeAverage;
    up.trend = Ema(close, kTrendPeriod);
    down.trend = Negated(up.trend);
    return {std::move(up), std::move(down)};
}

// Flags and rule bits are 16-bit: stores through a byte type could alias any other object, which would keep the
// compiler from holding the arrays' addresses in registers and from testing several bars at once.
using Flags = std::vector<std::uint16_t>;

// Marks where a test held on this bar or one of the two before it.
Flags Lately(const Flags& held) {
    Flags lately(held.size());
    for (std::size_t i = 0; i < held.size() && i < kLately - 1; ++i) lately[i] = held[i] | (i > 0 ? held[i - 1] : 0);
    for (std::size_t i = kLately - 1; i < held.size(); ++i) lately[i] = held[i] | held[i - 1] | held[i - 2];
    return lately;
}

template <typename Test>
Flags Holds(std::size_t size, Test test) {
    Flags held(size);
    for (std::size_t i = 0; i < size; ++i) held[i] = static_cast<std::uint16_t>(test(i));
    return held;
}

// The eight rules of a turn up, as bits 0 to 7 of each bar from the first rated one on. The tests combine with & and |
// rather than && and ||: on prices they are as random as coin tosses, and branches on them would mostly be guessed
// wrong.
Flags FireUpRules(const RuleInputs& in) {
    const std::size_t size = in.close.size();
    const auto touchedBand = Lately(Holds(size, [&](std::size_t i) { return in.low[i] <= in.band[i]; }));
    const auto oversold = Lately(Holds(size, [&](std::size_t i) { return in.rsi[i] <= kRsiLow; }));
    const auto closeLow = Lately(Holds(size, [&](std::size_t i) { return in.close[i] <= in.closeExtreme[i]; }));
    const auto flowLow = Lately(Holds(size, [&](std::size_t i) { return in.moneyFlow[i] <= in.moneyFlowExtreme[i]; }));
    const auto balanceLow = Lately(Holds(size, [&](std::size_t i) { return in.balance[i] <= in.balanceExtreme[i]; }));
    Flags bits(size);
    // One pass per rule, each simple enough for the compiler to test several bars at once.
    int rule = 0;
    const auto mark = [&](auto test) {
        for (std::size_t i = kFirstRatedBar; i < size; ++i) bits[i] |= static_cast<std::uint16_t>(test(i) << rule);
        ++rule;
    };
    const auto rose = [&](std::size_t i) { return in.close[i] > in.close[i - 1]; };
    mark([&](std::size_t i) { return touchedBand[i] & (in.close[i] > in.band[i]) & rose(i); });
    mark([&](std::size_t i) { return (in.stochastic[i - 1] <= kStochasticLow) & (in.stochastic[i] > kStochasticLow); });
    mark([&](std::size_t i) { return oversold[i] & (in.rsi[i] > in.rsi[i - 1]); });
    mark([&](std::size_t i) {
        const Series& h = in.macdHistogram;
        return (h[i] < 0) & (h[i] > h[i - 1]) & (h[i - 1] <= h[i - 2]);
    });
    mark([&](std::size_t i) { return closeLow[i] & (flowLow[i] ^ 1); });
    mark([&](std::size_t i) { return closeLow[i] & (balanceLow[i] ^ 1); });
    mark([&](std::size_t i) {
        const float range = in.high[i] - in.low[i];
        const float fromLow = in.close[i] - in.low[i];
        return (range > 0) & rose(i) & (3 * fromLow >= 2 * range) & (in.volume[i] > in.volumeAverage[i]);
    });
    mark([&](std::size_t i) {
        return (in.trend[i] > in.trend[i - kTrendLag]) & (in.stochastic[i] < kTrendStochasticLow);
    });
    return bits;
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
    RatingSeries ratings(bars.Size());
    if (bars.Size() <= kFirstRatedBar) return ratings;
    const auto [upInputs, downInputs] = UpAndDownInputs(bars);
    const Flags up = FireUpRules(upInputs);
    const Flags down = FireUpRules(downInputs);
    for (std::size_t i = 0; i < bars.Size(); ++i) {
        ratings[i] = static_cast<std::uint16_t>(up[i] | (down[i] << kRulesPerDirection));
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

bool InstallRulesFile() {
    const platform::Path path = platform::InHome(kRulesFileName);
    if (platform::QOR_Access(path)) return true;
    platform::ReplacementFile file(path);
    file.Append(ExpertRulesFile());
    return file.CommitIfAbsent() || platform::QOR_Access(path);
}

}  // namespace tickvane::indicators
