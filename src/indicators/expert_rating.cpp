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
// each band and range, and takes each bounded line's threshold from its other end.
struct RatingWorkspace::Lines {
    Series lowerBand, upperBand, deviation;
    Series stochastic, highest, lowest;  // %K and its scratch
    Series rsi;
    MacdLines macd;
    Series macdHistogram;
    Series closeLow, closeHigh;
    Series flow, moneyFlow, moneyFlowLow, moneyFlowHigh;
    Series signedVolume, balance, balanceLow, balanceHigh;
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
    out.upperBand.resize(close.size());
    // The upper band is the lower one mirrored about the average: middle + w d = lower + 2 w d.
    for (std::size_t i = 0; i < close.size(); ++i)
        out.upperBand[i] = out.lowerBand[i] + 2 * kBandWidth * out.deviation[i];
    StochasticK(high, low, close, kStochasticPeriod, out.stochastic, out.highest, out.lowest);
    Rsi(close, kRsiPeriod, out.rsi);
    Macd(close, kMacdFast, kMacdSlow, kMacdSignal, out.macd);
    Difference(out.macd.line, out.macd.signal, out.macdHistogram);
    Lowest(close, kExtremePeriod, out.closeLow);
    Highest(close, kExtremePeriod, out.closeHigh);
    MoneyFlowVolume(high, low, close, volume, out.flow);
    RunningSum(out.flow, out.moneyFlow);
    Lowest(out.moneyFlow, kExtremePeriod, out.moneyFlowLow);
    Highest(out.moneyFlow, kExtremePeriod, out.moneyFlowHigh);
    SignedVolume(close, volume, out.signedVolume);
    RunningSum(out.signedVolume, out.balance);
    Lowest(out.balance, kExtremePeriod, out.balanceLow);
    Highest(out.balance, kExtremePeriod, out.balanceHigh);
    Ema(volume, kVolumePeriod, out.volumeAverage);
    Ema(close, kTrendPeriod, out.trend);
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

// The last three results of a test, the newest lowest: whether it held on this bar or one of the two before it.
class Lately {
public:
    void Push(bool held) { bits_ = ((bits_ << 1U) | static_cast<unsigned>(held)) & kLastThree; }
    [[nodiscard]] unsigned Held() const { return static_cast<unsigned>(bits_ != 0); }

private:
    static constexpr unsigned kLastThree = 0b111;
    unsigned bits_ = 0;
};

// The eight rules of one direction, as bits 0 to 7. The tests combine with & and | rather than && and ||: on prices
// they are as random as coin tosses, and branches on them would mostly be guessed wrong. Both directions are fired in
// one pass over the bars, so that the lines they share are read once.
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
          band_(kDown ? in.upperBand : in.lowerBand),
          closeExtreme_(kDown ? in.closeHigh : in.closeLow),
          flowExtreme_(kDown ? in.moneyFlowHigh : in.moneyFlowLow),
          balanceExtreme_(kDown ? in.balanceHigh : in.balanceLow) {}

    // Adds bar i to the tests that count when they held on one of the last three bars.
    void Observe(std::size_t i) {
        touchedBand_.Push(F::AtOrBelow(near_[i], band_[i]));
        oversold_.Push(F::AtOrBelow(in_.rsi[i], kRsiThreshold));
        closeLow_.Push(F::AtOrBelow(close_[i], closeExtreme_[i]));
        flowLow_.Push(F::AtOrBelow(in_.moneyFlow[i], flowExtreme_[i]));
        balanceLow_.Push(F::AtOrBelow(in_.balance[i], balanceExtreme_[i]));
    }

    // The rules that fired on bar i, once it was observed.
    [[nodiscard]] unsigned Fired(std::size_t i) const {
        const Series& k = in_.stochastic;
        const Series& h = in_.macdHistogram;
        const unsigned rose = F::Above(close_[i], close_[i - 1]);
        const float range = high_[i] - low_[i];
        const float fromNear = kDown ? high_[i] - close_[i] : close_[i] - low_[i];
        return (touchedBand_.Held() & F::Above(close_[i], band_[i]) & rose) |
               (F::AtOrBelow(k[i - 1], kStochasticThreshold) & F::Above(k[i], kStochasticThreshold)) << 1U |
               (oversold_.Held() & F::Above(in_.rsi[i], in_.rsi[i - 1])) << 2U |
               (F::Below(h[i], 0) & F::Above(h[i], h[i - 1]) & F::AtOrBelow(h[i - 1], h[i - 2])) << 3U |
               (closeLow_.Held() & (flowLow_.Held() ^ 1U)) << 4U |
               (closeLow_.Held() & (balanceLow_.Held() ^ 1U)) << 5U |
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
    Values band_, closeExtreme_, flowExtreme_, balanceExtreme_;
    Lately touchedBand_, oversold_, closeLow_, flowLow_, balanceLow_;
};

void FireRules(const BarSeries& bars, const RuleLines& lines, RatingSeries& ratings) {
    DirectionRules<false> up(bars, lines);
    DirectionRules<true> down(bars, lines);
    for (std::size_t i = kFirstRatedBar - 2; i < bars.Size(); ++i) {
        up.Observe(i);
        down.Observe(i);
        if (i < kFirstRatedBar) continue;
        ratings[i] = static_cast<std::uint16_t>(up.Fired(i) | (down.Fired(i) << kRulesPerDirection));
    }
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
