#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "indicators/indicator_library.h"
#include "reports/generator/engine/price_history.h"

// What a member shows its group: a recent up or down rating and rising indicators.
namespace tickvane::reports::generator {

struct MemberSignals {
    bool up = false;           // an up rating at or above the threshold within the bars
    bool down = false;         // a down rating likewise
    bool macd = false;         // indicator 14 rising over five bars
    bool directional = false;  // indicator 8
    bool moneyFlow = false;    // indicator 18
};

struct SignalThresholds {
    int bars = 0;
    int upRating = 0;
    int downRating = 0;
};

// `library` holds the ticker's bars, with the constants the counts are made with.
[[nodiscard]] MemberSignals MeasureMemberSignals(const PriceHistory& prices,
                                                 const indicators::IndicatorLibrary& library, BusinessDay day,
                                                 const SignalThresholds& thresholds);

// The stocks' signals of one pass, kept by the stock run for the group run of the same pass, so that a stock in
// both is read once. The context empties it when the period changes.
class MemberSignalCache {
public:
    void Store(std::string_view symbol, const MemberSignals& measured);
    [[nodiscard]] std::optional<MemberSignals> Find(std::string_view symbol) const;
    // True the first time a symbol that cannot be opened is noted in the pass, so that it is logged once.
    [[nodiscard]] bool NoteUnreadable(std::string_view symbol);
    void Clear() {
        signals_.clear();
        unreadable_.clear();
    }

private:
    std::map<std::string, MemberSignals, std::less<>> signals_;  // by upper-case symbol
    std::set<std::string, std::less<>> unreadable_;              // likewise
};

}  // namespace tickvane::reports::generator
