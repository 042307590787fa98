#pragma once

#include <cstddef>
#include <optional>

#include "indicators/bar_series.h"

// One ticker's bars as the report measures walk them: by bar, so that days without data are passed over.
namespace tickvane::reports::generator {

using indicators::BusinessDay;

// `bars` must outlive this object.
class PriceHistory {
public:
    explicit PriceHistory(const indicators::BarSeries& bars) : bars_(bars) {}

    [[nodiscard]] bool IsWeekly() const { return bars_.Period() == indicators::BarPeriod::Weekly; }
    [[nodiscard]] std::size_t Size() const { return bars_.Size(); }

    // The bar present at `day`: its own bar on daily data, the bar of its week on weekly data (a week whose data
    // ends before Friday still has its bar). Nothing for a day without data.
    [[nodiscard]] std::optional<std::size_t> BarAt(BusinessDay day) const;

    // Whether the data reaches `day`: the last bar lies on or after it, or in its week on weekly data.
    [[nodiscard]] bool Reaches(BusinessDay day) const;

    // The bar `count` bars before `index`; nothing past the first bar.
    [[nodiscard]] static std::optional<std::size_t> BarsBack(std::size_t index, std::size_t count) {
        if (count > index) return std::nullopt;
        return index - count;
    }

    [[nodiscard]] BusinessDay Day(std::size_t index) const { return bars_.Days()[index]; }
    [[nodiscard]] float Open(std::size_t index) const { return bars_.Open()[index]; }
    [[nodiscard]] float Close(std::size_t index) const { return bars_.Close()[index]; }

private:
    const indicators::BarSeries& bars_;
};

}  // namespace tickvane::reports::generator
