#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "indicators/indicator_library.h"
#include "reports/generator/engine/generation_context.h"
#include "reports/generator/engine/measures.h"
#include "reports/generator/engine/price_history.h"
#include "reports/generator/engine/rating_signals.h"

// The measures of one stock on the report day, as the stock reports store them.
namespace tickvane::reports::generator {

// One row of StockRpts. Texts left empty are stored as nulls.
struct StockRow {
    std::string stockId;
    std::string description;
    std::string note;
    float price = 0;
    std::string format;
    std::int32_t volume = 0;
    float ts = 0;
    float dts = 0;
    std::int16_t upER = 0;
    std::int16_t downER = 0;
    float prChgST = 0;
    float prChgLT = 0;
    float volChg = 0;
    float vltyST = 0;
    float vltyLT = 0;
    float rsrST = 0;
    float rsrLT = 0;
    std::string mvsST;
    std::string mvsLT;
    std::string maxST;
    std::string maxLT;
    float prGap = 0;
    std::string hiLo;
    float prVolDiv = 0;
    std::int16_t simVoltyST = 0;
    std::int16_t simVoltyLT = 0;
    std::int16_t volChgWt = 0;
    std::int16_t pvdWt = 0;
    float masPctST = 0;
    float masPctLT = 0;
    float volAD = 0;
    std::int16_t volADWt = 0;
    float gPrChg = 0;
    std::int16_t volSpike = 0;
    std::int16_t volTrend = 0;
    float mfPersistence = 0;
    std::int16_t ptFigure = 0;
    std::int16_t masXover = 0;
};

// One row of ActionLists. "N" rows have neither indicator value nor weight.
struct ActionRow {
    std::string type;  // "N" or "W"
    std::string stockId;
    std::int16_t rating = 0;
    int direction = 0;  // 1 up, -1 down
    std::optional<float> volumeIndicator;
    std::optional<std::int16_t> weight;
};

// One row of SignalReview.
struct SignalRow {
    std::string stockId;
    BusinessDay signalDay;
    float rating = 0;
    std::string signalPrice;
    std::optional<BusinessDay> confirmedDay;
    std::string confirmedPrice;
    std::optional<float> confirmedGain;
    float gain = 0;
    std::int16_t signal = 0;
    int openDirection = 0;  // the signal while it awaits its confirmation
};

// A stock's bars and indicators on the report day, with the run's constants. `library` holds the stock's bars.
class StockMeasures {
public:
    StockMeasures(const PriceHistory& prices, indicators::IndicatorLibrary& library, const RunConstants& constants,
                  BusinessDay day, bool weekly)
        : prices_(prices), library_(library), c_(constants), day_(day), weekly_(weekly) {}

    // Every column but the identity, the price, the trend score and the weights. `stopped` is asked between the
    // measures, as a long run is stopped; false when it answered true, with the row part filled.
    [[nodiscard]] bool Fill(StockRow& row, const std::function<bool()>& stopped) const;

    // The gap between the report day's range and the bar before it (daily only): up positive, down negative; 0
    // when it is smaller than `leastThousandths`.
    [[nodiscard]] float PriceGap(int leastThousandths) const;
    // The volatility indicator with the period; above 999 is a data error, held to 999.
    [[nodiscard]] float Volatility(int period, bool& outOfRange) const;
    // The high-low range in percent over `bars` bars with a close, rounded; held to 999.
    [[nodiscard]] std::int16_t RangePercent(int bars, bool& outOfRange) const;
    [[nodiscard]] float VolumeChangeSlope() const;
    [[nodiscard]] float VolumeAccDist() const;

    // The latest turn of the price-turn line within `bars` checks before `day`.
    [[nodiscard]] Turn FindTurn(BusinessDay day, int bars) const;
    // The action of the latest turn of the report day.
    [[nodiscard]] Action FindRatingAction(bool extend, int span, int turnSpan) const;

    // The expert-rating signal of the review window, if any.
    [[nodiscard]] std::optional<SignalRow> ScanSignals(std::string_view symbol, float close,
                                                       const std::function<std::string(float)>& priceText) const;

private:
    // The steps of Fill, in its order; each fills its columns of `row`.
    void FillStrength(StockRow& row) const;
    void FillGap(StockRow& row) const;
    void FillAverageStands(StockRow& row) const;
    void FillAverageCrosses(StockRow& row) const;
    void FillCrossoverAndHighLow(StockRow& row) const;
    void FillDivergence(StockRow& row) const;
    void FillRatingAndChange(StockRow& row) const;
    void FillVolume(StockRow& row) const;
    void FillVolatility(StockRow& row) const;
    void FillMoneyFlowAndFigure(StockRow& row) const;

    [[nodiscard]] RatingPair RatingAt(std::size_t bar) const;
    // The expert ratings of the report day and of at most `count` - 1 bars before it, newest first.
    [[nodiscard]] std::vector<RatingPair> RatingsBack(std::size_t count) const;

    const PriceHistory& prices_;
    indicators::IndicatorLibrary& library_;
    const RunConstants& c_;
    BusinessDay day_;
    bool weekly_;
};

// Whether an action's rating reaches the threshold of its direction.
[[nodiscard]] bool RatingMeetsThreshold(int direction, int upThreshold, int downThreshold, int rating);

// The share of up among all, as a whole percent; -1 when there are none.
[[nodiscard]] std::int16_t BreadthPercent(int up, int down);

}  // namespace tickvane::reports::generator
