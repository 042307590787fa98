#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "indicators/bar_series.h"
#include "platform/text.h"
#include "rules/lang/evaluation.h"
#include "rules/lang/ticker_data.h"

namespace tickvane::rules::test {

using indicators::Bar;
using indicators::BarPeriod;
using indicators::BarSeries;
using marketdb::BusinessDay;

// Business day 5000 is Monday 1 March 1999.
inline constexpr BusinessDay kFirstDay{5000};

// Tickers from bars held in memory, counting how often each is opened.
class FakeTickers final : public TickerSource {
public:
    void Add(std::string symbol, BarSeries bars, std::string index = "IDX", bool rated = false) {
        tickers_[platform::ToUpper(symbol)] = {symbol, std::move(bars), std::move(index), rated};
    }

    std::unique_ptr<TickerData> Open(std::string_view symbol, bool weekly) override {
        const auto found = tickers_.find(platform::ToUpper(symbol));
        if (found == tickers_.end()) return nullptr;
        ++opened[found->first];
        const Entry& entry = found->second;
        BarSeries bars = weekly ? Weekly(entry.bars) : entry.bars;
        return std::make_unique<TickerData>(entry.symbol, std::move(bars),
                                            indicators::TickerTraits{"STOCK", entry.rated}, entry.index);
    }

    std::map<std::string, int> opened;

private:
    // One bar a week on its Friday: first open, highest high, lowest low, last close, summed volume.
    static BarSeries Weekly(const BarSeries& daily) {
        BarSeries weekly(BarPeriod::Weekly, daily.Fields());
        std::optional<Bar> week;
        for (std::size_t i = 0; i < daily.Size(); ++i) {
            const BusinessDay friday = marketdb::FridayOfWeek(daily.Days()[i]);
            if (week && week->day != friday) {
                weekly.Append(*week);
                week.reset();
            }
            if (!week) {
                week = Bar{.day = friday, .open = daily.Open()[i], .high = daily.High()[i], .low = daily.Low()[i]};
            }
            week->high = std::max(week->high, daily.High()[i]);
            week->low = std::min(week->low, daily.Low()[i]);
            week->close = daily.Close()[i];
            week->volume += daily.Volume()[i];
        }
        if (week) weekly.Append(*week);
        return weekly;
    }

    struct Entry {
        std::string symbol;
        BarSeries bars;
        std::string index;
        bool rated = false;
    };
    std::map<std::string, Entry> tickers_;
};

class FakeFundamentals final : public FundamentalSource {
public:
    std::vector<std::string> FieldNames() const override { return names; }
    std::optional<float> LatestValue(std::string_view symbol, std::string_view field) const override {
        const auto found = values.find(platform::ToUpper(symbol) + "|" + std::string(field));
        if (found == values.end()) return std::nullopt;
        return found->second;
    }

    std::vector<std::string> names;
    std::map<std::string, float> values;  // "SYMBOL|Field"
};

// Bars from closes, one per listed day: open, high and low the close, and the volume given.
inline BarSeries Bars(const std::vector<BusinessDay>& days, const std::vector<float>& closes,
                      const std::vector<float>& volumes) {
    BarSeries bars(BarPeriod::Daily, {});
    for (std::size_t i = 0; i < closes.size(); ++i) {
        const float c = closes[i];
        bars.Append({.day = days[i], .open = c, .high = c, .low = c, .close = c, .volume = volumes[i]});
    }
    return bars;
}

// The example ticker of the reference page: ten bars from Monday 1 March 1999, Thursday 4 March a holiday, the
// closes flat at 12 from bar 2 to bar 5.
//
//     bar    0     1     2     3     4     5     6     7     8     9
//     day  03-01 03-02 03-03 03-05 03-08 03-09 03-10 03-11 03-12 03-15
//     close  10    11    12    12    12    12    14    13    15    16
//     volume 100  200   300   400   500   600   700   800   900  1000
inline std::vector<BusinessDay> ExampleDays() {
    std::vector<BusinessDay> days;
    for (int offset : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}) days.push_back(kFirstDay + offset);
    return days;
}

inline BarSeries ExampleBars() {
    return Bars(ExampleDays(), {10, 11, 12, 12, 12, 12, 14, 13, 15, 16},
                {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000});
}

// The index of the examples: a bar on the holiday, none on Monday 8 March.
inline BarSeries ExampleIndex() {
    std::vector<BusinessDay> days;
    std::vector<float> closes, volumes;
    for (int offset = 0; offset <= 10; ++offset) {
        if (offset == 5) continue;
        days.push_back(kFirstDay + offset);
        closes.push_back(100.0F + static_cast<float>(offset));
        volumes.push_back(0);
    }
    return Bars(days, closes, volumes);
}

// The value as the tests compare it: NaN for no value, booleans and numbers as they are, dates by number.
inline double Number(const Value& value) {
    if (const auto* number = std::get_if<float>(&value)) return *number;
    if (const auto* day = std::get_if<BusinessDay>(&value)) return day->Number();
    return std::nan("");
}

}  // namespace tickvane::rules::test
