/*
 * Turns bars into alternating rising and falling columns of whole boxes, and reads end prices,
 * directions and breakout signals off them. The functions that take a series feed its bars, oldest
 * first, into a builder of their own, so nothing is kept from one call to the next. The builder
 * counts in whole boxes and goes back to prices only when a result is read. Callers pass the box
 * size in, except for the breakout signal, which derives it from the last bar's close.
 */
#include "indicators/point_and_figure.h"

#include <algorithm>
#include <cmath>

namespace tickvane::indicators {
namespace {

constexpr float kCent = 0.01F;
constexpr float kTenthOfPercent = 0.001F;
// Measured in boxes, not in money, because it is applied after the division by the box size.
constexpr double kRoundingSlack = 1e-6;  // keeps a price that lies on a box edge in its box

// What a single bar did to the chart: the builder reports it from Add, and only the breakout
// function looks at it.
enum class Breakout { None, Up, Down };

// Steps through the bars and keeps the columns in box units, oldest first.
class ColumnBuilder {
public:
    // Holds a reference to the bars, so they must outlive the builder. The box must be above 0, as
    // prices are divided by it. Highs and lows are used only if the settings ask for them and the
    // series has them; otherwise the close serves as both.
    ColumnBuilder(const BarSeries& bars, const PointAndFigureSettings& settings, float box)
        : bars_(bars),
          box_(box),
          reversal_(std::max(settings.ReversalBoxes(), 1)),
          highLow_(settings.UsesHighAndLow() && bars.Fields().highLow) {}

    // Bars must come in time order, as each is judged against the column that the earlier ones
    // left. A bar either extends the last column, reverses it or changes nothing, and a bar that
    // changes nothing leaves the column's end day alone.
    Breakout Add(std::size_t i) {
        const double high = highLow_ ? bars_.High()[i] : bars_.Close()[i];
        const double low = highLow_ ? bars_.Low()[i] : bars_.Close()[i];
        // A box counts only when it is reached in full, so the top rounds down and the bottom
        // rounds up. With a box of 0.25, a high of 10.30 gives 41 and a low of 10.05 also gives
        // 41.
        const auto top = static_cast<long long>(std::floor(high / box_ + kRoundingSlack));
        const auto bottom = static_cast<long long>(std::ceil(low / box_ - kRoundingSlack));
        const BusinessDay day = bars_.Days()[i];
        // The first bar only sets the starting box from its close; its high and low are not used
        // even when the columns are made of them.
        if (columns_.empty()) {
            const auto start = static_cast<long long>(std::floor(bars_.Close()[i] / box_ + kRoundingSlack));
            columns_.push_back({start, start, day, day, ColumnDirection::Unknown});
            return Breakout::None;
        }
        Column& column = columns_.back();
        switch (column.direction) {
            // One box either way settles the direction; the reversal count does not apply yet. A
            // bar that goes both ways counts as rising, since the top is tested first.
            case ColumnDirection::Unknown:
                if (top > column.high) {
                    column.high = top;
                    column.direction = ColumnDirection::Rising;
                    column.end = day;
                } else if (bottom < column.low) {
                    column.low = bottom;
                    column.direction = ColumnDirection::Falling;
                    column.end = day;
                }
                return Breakout::None;
            // Extension is tested before reversal, so a wide bar that does both only extends. With
            // a top of 22 and a reversal of 3, a bar must come down to 19 or lower to start a
            // falling column.
            case ColumnDirection::Rising:
                if (top > column.high) return Extend(top, day);
                if (bottom <= column.high - reversal_) return Reverse(bottom, day);
                return Breakout::None;
            case ColumnDirection::Falling:
                if (bottom < column.low) return Extend(bottom, day);
                if (top >= column.low + reversal_) return Reverse(top, day);
                return Breakout::None;
        }
        return Breakout::None;
    }

    // Needs at least one bar added. While the direction is unknown, low and high are the same box,
    // so either gives the price.
    [[nodiscard]] float EndPrice() const {
        const Column& column = columns_.back();
        return static_cast<float>(column.direction == ColumnDirection::Rising ? column.high : column.low) * box_;
    }

    [[nodiscard]] ColumnDirection Direction() const { return columns_.back().direction; }

    [[nodiscard]] std::vector<PointAndFigureColumn> NewestFirst() const {
        std::vector<PointAndFigureColumn> out;
        out.reserve(columns_.size());
        for (auto column = columns_.rbegin(); column != columns_.rend(); ++column) {
            out.push_back({static_cast<float>(column->low) * box_, static_cast<float>(column->high) * box_,
                           column->start, column->end, column->direction});
        }
        return out;
    }

private:
    // Bounds are whole box numbers, both inclusive; multiplied by the box size they are prices.
    // Integers keep the reversal and breakout comparisons exact.
    struct Column {
        long long low;
        long long high;
        BusinessDay start;
        BusinessDay end;
        ColumnDirection direction;
    };

    // The column before the last one of the same direction, if any.
    [[nodiscard]] const Column* PreviousAlike() const {
        // Directions alternate, so the column two places before the last one has the same
        // direction as it.
        return columns_.size() >= 3 ? &columns_[columns_.size() - 3] : nullptr;
    }

    // Whether the last column, now reaching `to`, passes the extreme of the column before it of its direction for the
    // first time. A reversal column is new, so any pass is its first.
    [[nodiscard]] Breakout FirstPass(long long from, long long to) const {
        // With an earlier top of 22, a move from 21 to 23 is an upward breakout, and going on from
        // 23 to 24 is none. Merely reaching 22 is none either.
        const Column* previous = PreviousAlike();
        if (previous == nullptr) return Breakout::None;
        if (columns_.back().direction == ColumnDirection::Rising)
            return from <= previous->high && to > previous->high ? Breakout::Up : Breakout::None;
        return from >= previous->low && to < previous->low ? Breakout::Down : Breakout::None;
    }

    Breakout Extend(long long to, BusinessDay day) {
        Column& column = columns_.back();
        const bool rising = column.direction == ColumnDirection::Rising;
        // Must be worked out before the extreme is overwritten, because the old value tells
        // whether the earlier column had been passed already.
        const Breakout breakout = FirstPass(rising ? column.high : column.low, to);
        (rising ? column.high : column.low) = to;
        column.end = day;
        return breakout;
    }

    // The new column starts one box beyond the last one's extreme; it has not passed anything before it reaches `to`.
    Breakout Reverse(long long to, BusinessDay day) {
        // A copy, not a reference: push_back may move the columns in memory, and the old extreme
        // is still read afterwards. After a top of 22, a fall to 19 makes a column from 21 down to
        // 19, three boxes.
        const Column last = columns_.back();
        if (last.direction == ColumnDirection::Rising) {
            columns_.push_back({to, last.high - 1, day, day, ColumnDirection::Falling});
            return FirstPass(last.high, to);
        }
        columns_.push_back({last.low + 1, to, day, day, ColumnDirection::Rising});
        return FirstPass(last.low, to);
    }

    const BarSeries& bars_;
    float box_;
    int reversal_;
    bool highLow_;
    std::vector<Column> columns_;
};

}  // namespace

// Values are matched by position, and those beyond the ninth are ignored. For example, {0, 10}
// keeps the default 25 first, takes 10 as the first price tier and leaves the other seven at their
// defaults.
PointAndFigureSettings PointAndFigureSettings::FromConstants(std::span<const std::int32_t> constants) {
    PointAndFigureSettings settings;
    for (std::size_t i = 0; i < settings.constants.size() && i < constants.size(); ++i) {
        const bool flag = i + 1 == settings.constants.size();
        if (constants[i] > 0 || (flag && constants[i] == 0)) settings.constants[i] = constants[i];
    }
    return settings;
}

// The first tier price above the close wins, and a close equal to a tier price belongs to the next
// tier. By the defaults, 12 gives a box of 0.50, 20 gives 1.00, and 150 gives 2 percent, which is
// 3.00.
float PointAndFigureSettings::BoxSize(float close) const {
    for (std::size_t tier = 0; tier < 3; ++tier) {
        if (close < static_cast<float>(constants[2 * tier + 1])) return static_cast<float>(constants[2 * tier]) * kCent;
    }
    const float box = std::abs(close) * static_cast<float>(constants[6]) * kTenthOfPercent;
    // Prices are divided by the box, so a percentage that yields nothing above 0 falls back to one
    // cent.
    return box > 0 ? box : kCent;
}

int PointAndFigureChart::BoxCount(float low, float high) const {
    // Rounds to the nearest because both prices are float products of the box. This is the
    // distance, not the number of boxes filled: a column from 19 to 22 with a box of 1 gives 3.
    return static_cast<int>(std::lround(std::abs(high - low) / box));
}

PointAndFigureChart BuildPointAndFigure(const BarSeries& bars, const PointAndFigureSettings& settings, float box,
                                        std::size_t first, std::size_t last) {
    PointAndFigureChart chart{box, {}, {}};
    if (bars.Empty() || first > last) return chart;
    last = std::min(last, bars.Size() - 1);
    ColumnBuilder builder(bars, settings, box);
    // Breakouts do not matter for the columns, so the result is dropped.
    for (std::size_t i = first; i <= last; ++i) (void)builder.Add(i);
    chart.columns = builder.NewestFirst();
    chart.firstDay = bars.Days()[first];
    return chart;
}

Series PointAndFigureEndPrices(const BarSeries& bars, const PointAndFigureSettings& settings, float box) {
    return PointAndFigureEndPrices(bars, settings, box, 0);
}

Series PointAndFigureEndPrices(const BarSeries& bars, const PointAndFigureSettings& settings, float box,
                               std::size_t first) {
    Series out(bars.Size());
    if (first >= bars.Size()) return out;
    ColumnBuilder builder(bars, settings, box);
    // The price is read straight after its bar is added, so from `first` on no value depends on a
    // later bar, apart from what went into the box.
    for (std::size_t i = first; i < bars.Size(); ++i) {
        (void)builder.Add(i);
        out[i] = builder.EndPrice();
    }
    std::fill_n(out.begin(), first, out[first]);
    return out;
}

ColumnDirection PointAndFigureDirectionAt(const BarSeries& bars, const PointAndFigureSettings& settings, float box,
                                          std::size_t first, std::size_t index) {
    // Past this check at least one bar is added, which Direction needs in order to have a column
    // to read.
    if (first > index || index >= bars.Size()) return ColumnDirection::Unknown;
    ColumnBuilder builder(bars, settings, box);
    for (std::size_t i = first; i <= index; ++i) (void)builder.Add(i);
    return builder.Direction();
}

int PointAndFigureBreakout(const BarSeries& bars, const PointAndFigureSettings& settings, std::size_t last,
                           int window) {
    if (bars.Empty()) return 0;
    last = std::min(last, bars.Size() - 1);
    const auto span = static_cast<std::size_t>(std::max(window, 1));
    // The comparison keeps the unsigned subtraction from wrapping. With last = 9 and a window of
    // 3, bars 7 to 9 are watched; with last = 1 and a window of 5, watching starts at 0.
    const std::size_t watchedFrom = last + 1 >= span ? last + 1 - span : 0;
    ColumnBuilder builder(bars, settings, settings.BoxSize(bars.Close()[last]));
    int signal = 0;
    // Building starts at bar 0, not at the window, because a breakout is measured against columns
    // that may be much older. A later breakout in the window overwrites an earlier one.
    for (std::size_t i = 0; i <= last; ++i) {
        const Breakout breakout = builder.Add(i);
        if (i < watchedFrom || breakout == Breakout::None) continue;
        signal = breakout == Breakout::Up ? 1 : -1;
    }
    return signal;
}

}  // namespace tickvane::indicators
