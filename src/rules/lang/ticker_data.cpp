/*
 * Holds a ticker's bars and builds the costlier data on first use, then keeps it. The index source
 * and the open interest reader are consulted only at that moment, so they must be set before the
 * first call of Indicators() or OpenInterest().
 */
#include "rules/lang/ticker_data.h"

#include "marketdb/tickers/ticker.h"

namespace tickvane::rules {

TickerData::TickerData(std::string symbol, indicators::BarSeries bars, indicators::TickerTraits traits,
                       std::string indexTicker)
    : symbol_(std::move(symbol)),
      bars_(std::move(bars)),
      traits_(std::move(traits)),
      indexTicker_(std::move(indexTicker)) {}

// Defined here because deleting ticker_ needs the complete Ticker type.
TickerData::~TickerData() = default;

indicators::IndicatorLibrary& TickerData::Indicators() {
    if (!indicators_) {
        indicators_ = std::make_unique<indicators::IndicatorLibrary>(indicators::PreferenceSource::Stored);
        indicators_->SetBars(bars_, traits_);
        if (indexSource_) indicators_->SetIndexSource(indexSource_);
    }
    return *indicators_;
}

std::optional<std::size_t> TickerData::BarOf(indicators::BusinessDay day) const {
    const auto index = bars_.IndexOf(day);
    if (!index) return std::nullopt;
    // A weekly bar may be dated later than `day` within its week, so Friday is the limit.
    const indicators::BusinessDay last = IsWeekly() ? marketdb::FridayOfWeek(day) : day;
    if (bars_.Days()[*index] > last) return std::nullopt;
    return index;
}

const std::vector<float>& TickerData::OpenInterest() {
    if (!openInterest_) {
        openInterest_ = openInterestReader_ ? openInterestReader_() : std::vector<float>{};
        // Pads with zeros or cuts to one value per bar.
        openInterest_->resize(bars_.Size());
    }
    return *openInterest_;
}

void TickerData::SetTicker(std::unique_ptr<marketdb::Ticker> ticker) {
    ticker_ = std::move(ticker);
}

}  // namespace tickvane::rules
