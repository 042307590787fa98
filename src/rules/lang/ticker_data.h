#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/bar_series.h"
#include "indicators/indicator_library.h"

namespace tickvane::marketdb {
class Ticker;
}

// What rules read of a ticker, and where tickers and fundamentals come from. The market database implements the
// sources for the programs; tests give their own.
namespace tickvane::rules {

// One ticker's bars in one period, read once. Its indicators are computed when a rule first names one, with the
// constants that its charts use.
class TickerData {
public:
    TickerData(std::string symbol, indicators::BarSeries bars, indicators::TickerTraits traits = {},
               std::string indexTicker = {});
    TickerData(const TickerData&) = delete;
    TickerData& operator=(const TickerData&) = delete;
    ~TickerData();

    [[nodiscard]] const std::string& Symbol() const { return symbol_; }
    [[nodiscard]] const indicators::BarSeries& Bars() const { return bars_; }
    [[nodiscard]] bool IsWeekly() const { return bars_.Period() == indicators::BarPeriod::Weekly; }
    // The ticker that relative strength is measured against.
    [[nodiscard]] const std::string& IndexTicker() const { return indexTicker_; }
    [[nodiscard]] indicators::IndicatorLibrary& Indicators();

    // The bar that stands for `day`: the day's bar, the bar of its week for weekly bars, else the last bar before
    // it. Nothing before the first bar.
    [[nodiscard]] std::optional<std::size_t> BarOf(indicators::BusinessDay day) const;

    // The open interest of each bar; read on the first call, zeros without a reader.
    [[nodiscard]] const std::vector<float>& OpenInterest();

    // Where the relative-strength index's bars come from, and the open interest.
    void SetIndexSource(indicators::IndexSource source) { indexSource_ = std::move(source); }
    void SetOpenInterestReader(std::function<std::vector<float>()> reader) { openInterestReader_ = std::move(reader); }
    // The database's ticker behind the bars, kept open for callers that read more of it (the back-test).
    void SetTicker(std::unique_ptr<marketdb::Ticker> ticker);
    [[nodiscard]] marketdb::Ticker* Ticker() const { return ticker_.get(); }

private:
    std::string symbol_;
    indicators::BarSeries bars_;
    indicators::TickerTraits traits_;
    std::string indexTicker_;
    indicators::IndexSource indexSource_;
    std::function<std::vector<float>()> openInterestReader_;
    std::unique_ptr<indicators::IndicatorLibrary> indicators_;
    std::optional<std::vector<float>> openInterest_;
    std::unique_ptr<marketdb::Ticker> ticker_;
};

class TickerSource {
public:
    virtual ~TickerSource() = default;
    // Null when there is no such ticker or it cannot be read.
    [[nodiscard]] virtual std::unique_ptr<TickerData> Open(std::string_view symbol, bool weekly) = 0;
};

// The fundamental data of the selected set: its field names, and each ticker's latest value. Only the latest value
// is kept, so a rule reads it on every bar.
class FundamentalSource {
public:
    virtual ~FundamentalSource() = default;
    [[nodiscard]] virtual std::vector<std::string> FieldNames() const = 0;
    // Nothing when the ticker has no value for the field.
    [[nodiscard]] virtual std::optional<float> LatestValue(std::string_view symbol, std::string_view field) const = 0;
};

}  // namespace tickvane::rules
