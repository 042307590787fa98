/*
 * Measures which signals one ticker shows at a day and keeps the results by symbol for reuse.
 * MeasureMemberSignals combines the ratings of the latest bars with the slopes of three
 * indicators, and MemberSignalCache stores its result. Store, Find and NoteUnreadable convert the
 * symbol to upper case, so that spellings differing only in case share one entry.
 */
#include "reports/generator/engine/member_signals.h"

#include "platform/text.h"

namespace tickvane::reports::generator {

namespace {

constexpr int kMacd = 14;
constexpr int kDirectionalMovement = 8;
constexpr int kMoneyFlowOscillator = 18;
constexpr int kSlopeBars = 5;

}  // namespace

MemberSignals MeasureMemberSignals(const PriceHistory& prices, const indicators::IndicatorLibrary& library,
                                   BusinessDay day, const SignalThresholds& thresholds) {
    MemberSignals measured;
    if (const auto at = prices.BarAt(day)) {
        // The test against *at ends the walk at the first bar, so the unsigned subtraction below
        // cannot wrap; with *at = 2 and 5 bars asked, bars 2, 1 and 0 are read.
        for (std::size_t back = 0; static_cast<int>(back) < thresholds.bars && back <= *at; ++back) {
            const auto rating = library.Expert_Rating(prices.Day(*at - back));
            measured.up = measured.up || rating.up >= thresholds.upRating;
            measured.down = measured.down || rating.down >= thresholds.downRating;
        }
    }
    // A missing indicator counts as not rising.
    const auto rising = [&](int number) {
        const auto* indicator = library.GetIndicator(indicators::IndNumber(number));
        return indicator != nullptr && indicators::Slope(*indicator, day, kSlopeBars) > 0;
    };
    measured.macd = rising(kMacd);
    measured.directional = rising(kDirectionalMovement);
    measured.moneyFlow = rising(kMoneyFlowOscillator);
    return measured;
}

void MemberSignalCache::Store(std::string_view symbol, const MemberSignals& measured) {
    signals_[platform::ToUpper(symbol)] = measured;
}

std::optional<MemberSignals> MemberSignalCache::Find(std::string_view symbol) const {
    const auto found = signals_.find(platform::ToUpper(symbol));
    if (found == signals_.end()) return std::nullopt;
    return found->second;
}

bool MemberSignalCache::NoteUnreadable(std::string_view symbol) {
    return unreadable_.insert(platform::ToUpper(symbol)).second;
}

}  // namespace tickvane::reports::generator
