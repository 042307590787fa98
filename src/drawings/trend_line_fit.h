#pragma once

#include <optional>
#include <span>

#include "drawings/attribute.h"

// Fitting a stored trend line into a chart's window. Lines are straight in bars, not in days, so that they do not bend
// across holidays, and straight in log2 of the price on a log scale.
namespace tickvane::drawings {

// The bars of a chart, oldest first, by day (and for realtime bars by day and time).
struct BarKey {
    BusinessDay day;
    TimeOfDay time = 0;

    friend auto operator<=>(const BarKey&, const BarKey&) = default;
};

// Positions along the bars: the index of a bar, the bar before for a day without one, and for a day past the last bar
// as many more as there are business days (realtime: bars) between. Needs at least one bar.
class BarAxis {
public:
    explicit BarAxis(std::span<const BarKey> bars) : bars_(bars) {}

    [[nodiscard]] double Position(const BarKey& key) const;
    [[nodiscard]] BarKey KeyAt(double position) const;

private:
    std::span<const BarKey> bars_;
};

enum class PriceScale { Linear, Logarithmic };

struct FittedLine {
    AttributePoint first;
    AttributePoint second;
};

// The part of the line inside bars [first, last] (positions) and prices [low, high], prolonged to the right when
// `extend`; nothing when none of it is visible. The line itself is not changed.
[[nodiscard]] std::optional<FittedLine> FitLine(const Attribute& line, const BarAxis& axis, double first, double last,
                                                float high, float low, bool extend, PriceScale scale);

// The historical form: the window from day `from` to day `to`.
[[nodiscard]] std::optional<FittedLine> FitTrendLine(const Attribute& line, std::span<const BarKey> bars,
                                                     BusinessDay from, BusinessDay to, float high, float low,
                                                     bool extend, PriceScale scale = PriceScale::Linear);

// The realtime form: bars are counted from the newest (index 0), and the window runs from the oldest visible index
// to the first (newest) visible one.
[[nodiscard]] std::optional<FittedLine> FitRTTrendLine(const Attribute& line, int oldestIndex, int firstVisibleIndex,
                                                       std::span<const BarKey> bars, float high, float low, bool extend,
                                                       PriceScale scale = PriceScale::Linear);

// Puts the earlier point first; each price stays with its point.
void NormalizeTrendLine(Attribute& line);
void NormalizeRTTrendLine(Attribute& line);

}  // namespace tickvane::drawings
