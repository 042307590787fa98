#pragma once

#include <optional>
#include <string>

#include "quotes/bars/live_bars.h"

namespace tickvane::quotes {

// What a realtime chart reads of its bars: indices count from the newest bar, 0. The live ticker is one; tests build
// their own.
class LiveSeries {
public:
    virtual ~LiveSeries() = default;

    [[nodiscard]] virtual int BarCount() const = 0;
    // None outside 0 to BarCount() - 1.
    [[nodiscard]] virtual std::optional<LiveBar> GetBar(int index) const = 0;
    // The bar stamped exactly so, else -1.
    [[nodiscard]] virtual int IndexOf(CDateTime time) const = 0;
    // The bar that holds the moment, else -1.
    [[nodiscard]] virtual int FindBar(CDateTime moment) const = 0;
    // The bars' length in seconds: 86400 for a day or more.
    [[nodiscard]] virtual int Interval() const = 0;
    // 'F' fractions, 'D' two decimals, '4' four, 'I' whole numbers.
    [[nodiscard]] virtual char PriceFormat() const = 0;
    // The field mask: 0x02 when bars have highs and lows.
    [[nodiscard]] virtual int GetAttributes() const = 0;
    [[nodiscard]] virtual const std::string& Symbol() const = 0;
    [[nodiscard]] virtual const std::string& Description() const = 0;

    [[nodiscard]] std::optional<LiveBar> GetBarAt(CDateTime moment) const { return GetBar(FindBar(moment)); }
    [[nodiscard]] bool HasBars() const { return BarCount() > 0; }
};

}  // namespace tickvane::quotes
