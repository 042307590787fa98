#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/bar_series.h"
#include "indicators/expert_rating.h"
#include "indicators/indicator.h"
#include "indicators/indicator_keys.h"
#include "indicators/point_and_figure.h"
#include "indicators/preferences.h"
#include "indicators/runtime_indicators.h"
#include "indicators/trend_score.h"

namespace tickvane::marketdb {
class Ticker;
}

namespace tickvane::indicators {

// What the library knows of the ticker beside its bars.
struct TickerTraits {
    std::string type;    // names the preferences of its kind of ticker, as "STOCK"; empty for none
    bool rated = false;  // whether the expert rating applies
    std::string symbol;  // whose bars they are; empty when they are no ticker's
};

// The relative-strength index: its name, and its bars when it could be read. Asked for each time indicator 33 is read.
struct IndexBars {
    std::string name;
    std::shared_ptr<const BarSeries> bars;
};
using IndexSource = std::function<IndexBars()>;

// All indicators over one ticker's bars, with the expert rating and the trend score. The selection and order of the
// indicators are those of the process (see preferences.h); constants and colours are the library's own, taken from
// the preferences of the ticker's kind when the bars are set.
class IndicatorLibrary {
public:
    explicit IndicatorLibrary(PreferenceSource source = PreferenceSource::Stored);
    IndicatorLibrary(const IndicatorLibrary&) = delete;
    IndicatorLibrary& operator=(const IndicatorLibrary&) = delete;
    ~IndicatorLibrary();

    // Every value is computed over these bars from now on. Drops the index source, which belongs to the bars before:
    // set it after the bars. Charts take the constants and colours of the kind's preferences, and the defaults where
    // the kind has none.
    void SetBars(BarSeries bars, TickerTraits traits = {});
    // The ticker's bars in its current period, its kind and its relative-strength index, which is asked for anew
    // whenever relative strength is read. The ticker must outlive its use here; null drops the bars.
    void SetTicker(marketdb::Ticker* ticker);
    void SetIndexSource(IndexSource source);
    // Takes the indicators defined at run time as they are now; those of the built-in ones are kept as they were.
    // Returns the id that each id before has now, at the old id's index; nothing for an indicator that went.
    std::vector<std::optional<IndId>> ReloadIndicators();
    // Drops the bars and the index source; every value is 0 then.
    void Reset();

    [[nodiscard]] const BarSeries& Bars() const { return bars_; }
    [[nodiscard]] const TickerTraits& Traits() const { return traits_; }
    [[nodiscard]] IndexBars CurrentIndex() const;

    // Ids run from 0 to Count() - 1 and are stored; numbers name an indicator in drawings and reports.
    [[nodiscard]] int Count() const { return static_cast<int>(indicators_.size()); }
    [[nodiscard]] IndId IndicatorId(IndNumber number) const;    // kUnknownIndicator for a number none has
    [[nodiscard]] IndNumber GetIndicatorClass(IndId id) const;  // 0 for an unknown id
    [[nodiscard]] Indicator* GetIndicator(IndNumber number);
    [[nodiscard]] const Indicator* GetIndicator(IndNumber number) const;
    [[nodiscard]] Indicator* operator[](IndId id);
    [[nodiscard]] const Indicator* operator[](IndId id) const;
    [[nodiscard]] std::string_view IndicatorName(IndId id) const;

    // Whether the ticker has what the indicator needs.
    [[nodiscard]] bool isSelectable(IndId id) const;
    [[nodiscard]] bool CanFeed(Needs needs) const;
    [[nodiscard]] bool isSelected(IndId id, Selection which) const;
    // Ids in display order; kNoIndicator after the last.
    [[nodiscard]] IndId GetFirstIndID(Selection which) const;
    [[nodiscard]] IndId GetNextIndID(Selection which, IndId id) const;
    void SetIndSelect(IndId id, bool on, Selection which);
    void SetIndOrder(IndId id, int position, Selection which);

    // This library's constants and colours become the preferences of its ticker's kind; SaveTkrPrefs stores them.
    void CopyIndicatorsToPrefs();
    [[nodiscard]] bool SaveTkrPrefs();

    // Both 0 for a ticker that is not rated.
    [[nodiscard]] ExpertRating Expert_Rating(BusinessDay day) const;
    [[nodiscard]] ExpertRating Expert_Rating(BusinessDay day, TimeOfDay time) const;
    // Over the current constants of indicators 14, 30, 8, 21, 23 and 7.
    [[nodiscard]] TrendScore Trend_Score(BusinessDay day) const;

private:
    void ApplyPreferences();
    [[nodiscard]] const RatingSeries& Ratings() const;

    PreferenceSource source_;
    BarSeries bars_;
    TickerTraits traits_;
    IndexSource indexSource_;
    std::shared_ptr<const IndicatorSet> set_;  // what the indicators' specs belong to
    std::vector<std::unique_ptr<Indicator>> indicators_;
    mutable RatingWorkspace ratingWorkspace_;
    mutable RatingSeries ratings_;  // valid when ratingsComputed_
    mutable bool ratingsComputed_ = false;
    mutable std::optional<Series> trendRange_;  // the true-range average that the trend score reads
};

// The least-squares slope per bar of the indicator's first line over the `bars` bars that end at `day`; 0 with fewer.
// The flag is not used.
[[nodiscard]] float Slope(const Indicator& indicator, BusinessDay day, int bars, int flag = 0);

// The columns of the point-and-figure indicator over its anchored span, with the box of the close on the anchor day.
// No columns for another indicator.
[[nodiscard]] PointAndFigureChart PointAndFigureOf(const Indicator& indicator);

// The breakout signal of the point-and-figure indicator at `day` over the last `value` bars (1 for 0 or less).
[[nodiscard]] std::int16_t PointAndFigureBreakout(const Indicator& indicator, BusinessDay day, int value);

}  // namespace tickvane::indicators
