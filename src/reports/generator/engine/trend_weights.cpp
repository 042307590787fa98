#include "reports/generator/engine/trend_weights.h"

#include <array>

namespace tickvane::reports::generator {

namespace {

// The MACD takes the first three slots, one constant each; the others one slot for their period.
constexpr int kMacd = 14;
constexpr std::array<int, 5> kPeriodIndicators = {30, 8, 21, 23, 7};
constexpr std::size_t kMacdSlots = 3;

const db::TrendSlots& SlotsOf(const db::TrendWeights& weights, marketdb::ClassType type) {
    if (type == marketdb::ClassType::Group) return weights.group;
    if (type == marketdb::ClassType::Sector) return weights.sector;
    return weights.stock;
}

}  // namespace

ScopedTrendWeights::ScopedTrendWeights(indicators::IndicatorLibrary& library, const db::TrendWeights& weights,
                                       marketdb::ClassType type) {
    const auto& slots = SlotsOf(weights, type);
    // A slot that no row filled keeps the indicator's own constant.
    auto& macdIndicator = Required(library, kMacd);
    const auto current = macdIndicator.ConstantValues();
    std::array<int, kMacdSlots> macd{};
    for (std::size_t k = 0; k < kMacdSlots; ++k) {
        macd[k] = slots[k] > 0 ? slots[k] : (k < current.size() ? current[k] : 0);
    }
    overrides_.push_back(std::make_unique<ScopedConstants>(macdIndicator, macd));
    for (std::size_t i = 0; i < kPeriodIndicators.size(); ++i) {
        const int period = slots[kMacdSlots + i];
        if (period <= 0) continue;
        overrides_.push_back(
            std::make_unique<ScopedConstants>(Required(library, kPeriodIndicators[i]), std::span(&period, 1)));
    }
}

}  // namespace tickvane::reports::generator
