/*
 * Finds the most recent bar whose close changed sides of a drawn line. Each usable drawing becomes
 * a StraightLine measured in bar positions, so days without a bar do not bend it. The search then
 * walks back from the newest bar and stops at the first hit or on reaching `from`.
 */
#include "indicators/trend_crossover.h"

#include <vector>

#include "drawings/trend_line_fit.h"

namespace tickvane::indicators {
namespace {

struct StraightLine {
    double first;  // positions in bars
    double last;
    double slope;
    double price;  // at `first`

    [[nodiscard]] bool Covers(double position) const { return position >= first && position <= last; }
    [[nodiscard]] double PriceAt(double position) const { return price + slope * (position - first); }
};

std::optional<StraightLine> InBars(const drawings::Attribute& drawing, const drawings::BarAxis& axis) {
    if (drawing.Kind() != drawings::AttributeKind::TrendLine || drawing.GetIndClass() != drawings::kPricePane) {
        return std::nullopt;
    }
    // Normalizing changes the line, so it is done on a copy and the caller's drawing stays as it
    // is.
    drawings::Attribute line = drawing;
    drawings::NormalizeTrendLine(line);
    const double first = axis.Position({line.Date(0), 0});
    const double last = axis.Position({line.Date(1), 0});
    if (last <= first) return std::nullopt;
    const double slope = (static_cast<double>(line.Price(1)) - line.Price(0)) / (last - first);
    // An extended line gets an end far beyond the position of a real bar, so Covers holds from
    // `first` on.
    return StraightLine{first, line.GetAutoExtend() ? 1e12 : last, slope, line.Price(0)};
}

int Side(double close, double line) {
    return close > line ? 1 : close < line ? -1 : 0;
}

}  // namespace

std::optional<Crossover> FindTrendCrossover(const BarSeries& bars, std::span<const drawings::Attribute* const> drawings,
                                            BusinessDay from, BusinessDay to) {
    // A crossover needs two closes, and the countdown below would wrap around on an empty series.
    if (bars.Size() < 2) return std::nullopt;
    std::vector<drawings::BarKey> keys;
    keys.reserve(bars.Size());
    for (BusinessDay day : bars.Days()) keys.push_back({day, 0});
    const drawings::BarAxis axis(keys);
    std::vector<StraightLine> lines;
    for (const drawings::Attribute* drawing : drawings) {
        if (drawing == nullptr) continue;
        if (const auto line = InBars(*drawing, axis)) lines.push_back(*line);
    }
    const std::span<const float> close = bars.Close();
    for (std::size_t j = bars.Size() - 1; j >= 1; --j) {
        const BusinessDay day = bars.Days()[j];
        if (day <= from) break;
        if (day > to) continue;
        const auto now = static_cast<double>(j);
        for (const StraightLine& line : lines) {
            // Both bars must lie on the line: one that starts at position 5 is first tested at bar
            // 6.
            if (!line.Covers(now) || !line.Covers(now - 1)) continue;
            const int before = Side(close[j - 1], line.PriceAt(now - 1));
            const int after = Side(close[j], line.PriceAt(now));
            // A close exactly on the line has side 0. Against a flat line at 10, closes of 10 then
            // 11 are a break upwards, while 9 then 10 are none yet. When several lines break on
            // one bar, the first in the list is reported.
            if (after != 0 && before != after) {
                return Crossover{after, day, static_cast<float>(line.PriceAt(now))};
            }
        }
    }
    return std::nullopt;
}

}  // namespace tickvane::indicators
