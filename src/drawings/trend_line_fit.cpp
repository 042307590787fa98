/*
 * Clips a trend line to a chart's window of bars and prices. Days and times become positions along
 * the bars, and prices become scale values, so that the line is straight in both; the clipped ends
 * are then turned back into points. The historical and realtime entries differ only in how they
 * name the window, and both end in FitLine. The normalizing functions stand apart and reorder a
 * line's points in place.
 */
#include "drawings/trend_line_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tickvane::drawings {
namespace {

double ToScale(float price, PriceScale scale) {
    // A price of zero or less has no logarithm and passes unchanged. On a log scale 8 becomes 3.
    return scale == PriceScale::Logarithmic && price > 0 ? std::log2(static_cast<double>(price)) : price;
}

float FromScale(double value, PriceScale scale) {
    return static_cast<float>(scale == PriceScale::Logarithmic ? std::exp2(value) : value);
}

BarKey KeyOf(const AttributePoint& point) {
    return {point.day, point.time};
}

}  // namespace

double BarAxis::Position(const BarKey& key) const {
    if (bars_.empty()) return 0;
    // Before the first bar, business days are counted backwards: three days before it is position
    // -3.
    if (key < bars_.front()) return -static_cast<double>(bars_.front().day - key.day);
    if (key > bars_.back()) {
        // A later time on the last bar's own day counts as one step. With ten bars, a key three
        // business days past the last gives 9 + 3 = 12.
        const double beyond = key.day > bars_.back().day ? key.day - bars_.back().day : 1;
        return static_cast<double>(bars_.size() - 1) + beyond;
    }
    // Finds the first bar after the key and steps back one, so the bars must be sorted. The checks
    // above make sure there is a bar to step back to.
    const auto after = std::upper_bound(bars_.begin(), bars_.end(), key);
    return static_cast<double>(after - bars_.begin() - 1);
}

BarKey BarAxis::KeyAt(double position) const {
    if (bars_.empty()) return {};
    const auto last = static_cast<double>(bars_.size() - 1);
    // Clipping gives positions between bars, which snap to the nearest one. Outside the bars the
    // day is counted on from the end bar, the reverse of Position.
    const double whole = std::round(position);
    if (whole < 0) return {bars_.front().day + static_cast<int>(whole), 0};
    if (whole > last) return {bars_.back().day + static_cast<int>(whole - last), bars_.back().time};
    return bars_[static_cast<std::size_t>(whole)];
}

std::optional<FittedLine> FitLine(const Attribute& line, const BarAxis& axis, double first, double last, float high,
                                  float low, bool extend, PriceScale scale) {
    const double p1 = axis.Position(KeyOf(line.Point(0)));
    const double p2 = axis.Position(KeyOf(line.Point(1)));
    const double v1 = ToScale(line.Price(0), scale);
    const double v2 = ToScale(line.Price(1), scale);
    // The points may come in either order; the left one bounds the start, and extending moves only
    // the right end.
    double from = std::max(std::min(p1, p2), first);
    double to = extend ? last : std::min(std::max(p1, p2), last);
    if (from > to) return std::nullopt;
    const double bottom = ToScale(low, scale);
    const double top = ToScale(high, scale);
    // Two points on the same bar would divide by zero; they are treated as a level line at the
    // first point's price.
    const double slope = p1 != p2 ? (v2 - v1) / (p2 - p1) : 0;
    const auto valueAt = [&](double p) { return v1 + slope * (p - p1); };
    if (slope == 0) {
        if (v1 < bottom || v1 > top) return std::nullopt;
    } else {
        // The positions where the line crosses the bottom and the top of the range.
        double enter = p1 + (bottom - v1) / slope;
        double leave = p1 + (top - v1) / slope;
        // A falling line meets the top before the bottom.
        if (enter > leave) std::swap(enter, leave);
        from = std::max(from, enter);
        to = std::min(to, leave);
        if (from > to) return std::nullopt;
    }
    const auto point = [&](double p) {
        const BarKey key = axis.KeyAt(p);
        // The price is taken at the exact position, not at the rounded bar, so an end that was cut
        // at the top or bottom stays on that edge.
        return AttributePoint{key.day, key.time, FromScale(valueAt(p), scale)};
    };
    return FittedLine{point(from), point(to)};
}

std::optional<FittedLine> FitTrendLine(const Attribute& line, std::span<const BarKey> bars, BusinessDay from,
                                       BusinessDay to, float high, float low, bool extend, PriceScale scale) {
    if (bars.empty()) return std::nullopt;
    const BarAxis axis(bars);
    return FitLine(line, axis, axis.Position({from, 0}), axis.Position({to, 0}), high, low, extend, scale);
}

std::optional<FittedLine> FitRTTrendLine(const Attribute& line, int oldestIndex, int firstVisibleIndex,
                                         std::span<const BarKey> bars, float high, float low, bool extend,
                                         PriceScale scale) {
    if (bars.empty()) return std::nullopt;
    const auto newest = static_cast<double>(bars.size() - 1);
    // Turns indexes counted from the newest bar into positions: with 100 bars, 60 and 10 become 39
    // and 89.
    return FitLine(line, BarAxis(bars), newest - oldestIndex, newest - firstVisibleIndex, high, low, extend, scale);
}

void NormalizeTrendLine(Attribute& line) {
    // Only the dates are compared, so two points on one day keep their order. The realtime form
    // below compares the time as well.
    if (line.NumPoints() < 2 || line.Date(1) >= line.Date(0)) return;
    const AttributePoint first = line.Point(0);
    line.SetPoint(0, line.Point(1));
    line.SetPoint(1, first);
}

void NormalizeRTTrendLine(Attribute& line) {
    if (line.NumPoints() < 2 || KeyOf(line.Point(1)) >= KeyOf(line.Point(0))) return;
    const AttributePoint first = line.Point(0);
    line.SetPoint(0, line.Point(1));
    line.SetPoint(1, first);
}

}  // namespace tickvane::drawings
