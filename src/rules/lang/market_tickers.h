#pragma once

#include "rules/lang/ticker_data.h"

namespace tickvane::rules {

// The tickers of the home's market database. A market's price fields are those of the index it names; a fund's high
// and low are its close and its volume 0, as the indicators read them.
class MarketTickers final : public TickerSource {
public:
    [[nodiscard]] std::unique_ptr<TickerData> Open(std::string_view symbol, bool weekly) override;
    // The database's ticker with `bars` in place of its own, as a chart holds them (live bars, say); its kind, index
    // and symbol are the database's. Null when the database has no such ticker.
    [[nodiscard]] static std::unique_ptr<TickerData> OpenWithBars(std::string_view symbol, indicators::BarSeries bars);
};

}  // namespace tickvane::rules
