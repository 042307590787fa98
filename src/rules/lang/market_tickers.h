#pragma once

#include "rules/lang/ticker_data.h"

namespace tickvane::rules {

// The tickers of the home's market database. A market's price fields are those of the index it names; a fund's high
// and low are its close and its volume 0, as the indicators read them.
class MarketTickers final : public TickerSource {
public:
    [[nodiscard]] std::unique_ptr<TickerData> Open(std::string_view symbol, bool weekly) override;
};

}  // namespace tickvane::rules
