/*
 * Keeps the indicators at positions that serve as their ids, and feeds them bars, preferences and
 * an index series. SetBars starts a ticker: it drops what was derived from the bars before, then
 * applies the settings stored for the ticker's type. Ratings and the trend score's range are
 * computed on first read and kept until the next SetBars. Selection and display order live in the
 * preferences, not here. The free functions at the end read an indicator through the library it
 * belongs to.
 */
#include "indicators/indicator_library.h"

#include <algorithm>

#include "indicators/point_and_figure.h"

namespace tickvane::indicators {
namespace {

constexpr IndNumber kMacdNumber{14};
constexpr IndNumber kAccumulationNumber{30};
constexpr IndNumber kDirectionalNumber{8};
constexpr IndNumber kBalancePercentNumber{21};
constexpr IndNumber kPositiveVolumeNumber{23};
constexpr IndNumber kAdxNumber{7};

IndicatorPreferences& PreferencesOf(PreferenceSource source) {
    return source == PreferenceSource::Stored ? ProcessPreferences() : BuiltInPreferences();
}

}  // namespace

IndicatorLibrary::IndicatorLibrary(PreferenceSource source) : source_(source) {
    for (const IndicatorSpec& spec : BuiltInIndicators())
        indicators_.push_back(std::make_unique<Indicator>(spec, *this));
    ReloadIndicators();
}

// Returns, for each id before the call, the id its indicator has now, or no value if it is gone.
// With 40 built-in indicators and run-time ones at 40 and 41, dropping the first gives no value at
// 40 and the id 40 at 41. The numbers are collected first because the old indicators do not
// survive the reload.
std::vector<std::optional<IndId>> IndicatorLibrary::ReloadIndicators() {
    std::vector<IndNumber> numbers;
    for (const auto& indicator : indicators_) numbers.emplace_back(indicator->Number());
    // Reports read the built-in preferences, which know no run-time indicators.
    if (source_ == PreferenceSource::Stored) {
        const std::size_t builtIn = BuiltInIndicators().size();
        // Run-time indicators refer to specs inside set_, so they are destroyed before set_ is
        // replaced. Built-in indicators stay, with their settings and cached lines; pointers to
        // run-time ones do not survive.
        indicators_.resize(builtIn);
        set_ = CurrentIndicators();
        // The current set is taken to list the built-in specs first, in the same number, so what
        // follows them was defined at run time. These indicators start with their default settings
        // until preferences are applied.
        for (std::size_t i = builtIn; i < set_->specs.size(); ++i)
            indicators_.push_back(std::make_unique<Indicator>(set_->specs[i], *this));
    }
    std::vector<std::optional<IndId>> moved;
    moved.reserve(numbers.size());
    for (const IndNumber number : numbers) {
        const IndId id = IndicatorId(number);
        moved.push_back(id == kUnknownIndicator ? std::nullopt : std::optional(id));
    }
    return moved;
}

IndicatorLibrary::~IndicatorLibrary() = default;

// Clears the index source, so a caller that needs one sets it after this call.
void IndicatorLibrary::SetBars(BarSeries bars, TickerTraits traits) {
    // The index source belongs to the ticker before; reading it could reach a ticker that is gone.
    indexSource_ = nullptr;
    bars_ = std::move(bars);
    traits_ = std::move(traits);
    ratingsComputed_ = false;
    trendRange_.reset();
    // The bars are not part of an indicator's cache key, so lines of the old ticker would
    // otherwise be found again under equal constants.
    for (const auto& indicator : indicators_) indicator->Invalidate();
    ApplyPreferences();
}

void IndicatorLibrary::SetIndexSource(IndexSource source) {
    indexSource_ = std::move(source);
}

void IndicatorLibrary::Reset() {
    SetBars(BarSeries{}, {});
}

IndexBars IndicatorLibrary::CurrentIndex() const {
    return indexSource_ ? indexSource_() : IndexBars{};
}

void IndicatorLibrary::ApplyPreferences() {
    // With the built-in preferences the indicators keep the constants their caller gave them from
    // one ticker to the next.
    if (source_ != PreferenceSource::Stored) return;
    // What the kind does not set is the default, never what the ticker before had.
    for (const auto& indicator : indicators_) indicator->RestoreDefaults();
    if (traits_.type.empty()) return;
    IndicatorPreferences& preferences = PreferencesOf(source_);
    preferences.LoadType(traits_.type);
    for (const auto& indicator : indicators_) {
        const auto settings = preferences.Settings(traits_.type, indicator->Number());
        if (!settings) continue;
        // Stored values pass through the same limits as those from a dialog. Where fewer are
        // stored than the indicator has, the rest stay at the defaults restored above.
        indicator->SetConstantValues(settings->constants);
        indicator->SetColors(settings->colors[0], settings->colors[1], settings->colors[2]);
        indicator->SetLineStyle(settings->stepped ? 1 : 0);
    }
}

IndId IndicatorLibrary::IndicatorId(IndNumber number) const {
    for (std::size_t id = 0; id < indicators_.size(); ++id) {
        if (indicators_[id]->Number() == number.Value()) return IndId(static_cast<int>(id));
    }
    // This id is 32768, past the end of the list, so operator[] turns it into null. That is how
    // GetIndicator answers for an unknown number.
    return kUnknownIndicator;
}

IndNumber IndicatorLibrary::GetIndicatorClass(IndId id) const {
    const Indicator* indicator = (*this)[id];
    return IndNumber(indicator != nullptr ? indicator->Number() : 0);
}

Indicator* IndicatorLibrary::GetIndicator(IndNumber number) {
    return (*this)[IndicatorId(number)];
}

const Indicator* IndicatorLibrary::GetIndicator(IndNumber number) const {
    return (*this)[IndicatorId(number)];
}

Indicator* IndicatorLibrary::operator[](IndId id) {
    return id.Value() >= 0 && id.Value() < Count() ? indicators_[id.Index()].get() : nullptr;
}

const Indicator* IndicatorLibrary::operator[](IndId id) const {
    return id.Value() >= 0 && id.Value() < Count() ? indicators_[id.Index()].get() : nullptr;
}

std::string_view IndicatorLibrary::IndicatorName(IndId id) const {
    const Indicator* indicator = (*this)[id];
    return indicator != nullptr ? indicator->GetName() : std::string_view{};
}

bool IndicatorLibrary::isSelectable(IndId id) const {
    const Indicator* indicator = (*this)[id];
    return indicator != nullptr && CanFeed(indicator->Spec().needs);
}

bool IndicatorLibrary::CanFeed(Needs needs) const {
    switch (needs) {
        case Needs::Prices:
            return true;
        case Needs::Volume:
            return bars_.Fields().volume;
        case Needs::Breadth:
            return bars_.Fields().breadth;
        case Needs::EndOfDay:
            return bars_.Period() != BarPeriod::Live;
    }
    return false;
}

bool IndicatorLibrary::isSelected(IndId id, Selection which) const {
    return PreferencesOf(source_).IsSelected(id.Value(), which);
}

IndId IndicatorLibrary::GetFirstIndID(Selection which) const {
    const auto& order = PreferencesOf(source_).Order(which);
    return order.empty() ? kNoIndicator : IndId(order.front());
}

IndId IndicatorLibrary::GetNextIndID(Selection which, IndId id) const {
    const auto& order = PreferencesOf(source_).Order(which);
    const auto found = std::ranges::find(order, id.Value());
    // An id that is not in the order ends the walk just as the last one does, so a caller needs a
    // single test.
    if (found == order.end() || found + 1 == order.end()) return kNoIndicator;
    return IndId(*(found + 1));
}

void IndicatorLibrary::SetIndSelect(IndId id, bool on, Selection which) {
    PreferencesOf(source_).Select(id.Value(), on, which);
}

void IndicatorLibrary::SetIndOrder(IndId id, int position, Selection which) {
    PreferencesOf(source_).SetOrder(id.Value(), position, which);
}

// Writes the indicators' present settings into the preferences under the ticker's type.
// SaveTkrPrefs does not look at the indicators, so changes made on them must be copied here before
// saving.
void IndicatorLibrary::CopyIndicatorsToPrefs() {
    if (traits_.type.empty()) return;
    IndicatorPreferences& preferences = PreferencesOf(source_);
    for (const auto& indicator : indicators_) {
        const auto values = indicator->ConstantValues();
        preferences.SetSettings(
            traits_.type, indicator->Number(),
            {{values.begin(), values.end()}, indicator->GetColors(), indicator->GetLineStyle() != 0});
    }
}

bool IndicatorLibrary::SaveTkrPrefs() {
    return source_ == PreferenceSource::Stored && PreferencesOf(source_).SaveType(traits_.type);
}

const RatingSeries& IndicatorLibrary::Ratings() const {
    if (ratingsComputed_) return ratings_;
    if (traits_.rated) {
        ComputeRatings(bars_, ratingWorkspace_, ratings_);
    } else {
        // One zero for each bar, so that an unrated ticker can be read by the same bar indices as
        // a rated one.
        ratings_.assign(bars_.Size(), 0);
    }
    ratingsComputed_ = true;
    return ratings_;
}

ExpertRating IndicatorLibrary::Expert_Rating(BusinessDay day) const {
    const auto index = bars_.IndexOf(day);
    return index ? RatingAt(Ratings(), *index) : ExpertRating{};
}

ExpertRating IndicatorLibrary::Expert_Rating(BusinessDay day, TimeOfDay time) const {
    const auto index = bars_.IndexOf(day, time);
    return index ? RatingAt(Ratings(), *index) : ExpertRating{};
}

// The lines are read with the indicators' current constants, so changing those of the MACD, for
// example, changes the score too.
TrendScore IndicatorLibrary::Trend_Score(BusinessDay day) const {
    const auto index = bars_.IndexOf(day);
    if (!index) return {};
    const Lines& macd = GetIndicator(kMacdNumber)->Computed();
    const Lines& adx = GetIndicator(kAdxNumber)->Computed();
    const Lines& directional = GetIndicator(kDirectionalNumber)->Computed();
    // Unlike the lines, the range depends on the bars and a fixed period alone, so it needs no key
    // and holds until SetBars resets it.
    if (!trendRange_) trendRange_ = Wilder(TrueRange(bars_.High(), bars_.Low(), bars_.Close()), kTrendScoreRangePeriod);
    const Series& range = *trendRange_;
    TrendScoreInputs inputs{
        macd[0].values, macd[1].values, directional[0].values, adx[0].values, range, {}, {}, {}, {}};
    // Without volume the four volume inputs stay empty.
    if (bars_.Fields().volume) {
        const Lines& positive = GetIndicator(kPositiveVolumeNumber)->Computed();
        inputs.volumeAccumulation = GetIndicator(kAccumulationNumber)->Computed()[0].values;
        inputs.balancePercent = GetIndicator(kBalancePercentNumber)->Computed()[0].values;
        inputs.positiveVolume = positive[0].values;
        inputs.positiveVolumeAverage = positive[1].values;
    }
    return TrendScoreWithChange(inputs, *index);
}

// Measures the first line in units per bar: values of 10, 12 and 14 over three bars give 2. A line
// that is a single level, or has too few values before the day, gives 0.
float Slope(const Indicator& indicator, BusinessDay day, int bars, int /*flag*/) {
    const Line& line = indicator.Computed()[0];
    const auto index = indicator.Library().Bars().IndexOf(day);
    if (!index || line.values.empty()) return 0;
    return static_cast<float>(RegressionSlope(line.values, *index, bars));
}

PointAndFigureChart PointAndFigureOf(const Indicator& indicator) {
    const BarSeries& bars = indicator.Library().Bars();
    if (bars.Empty() || indicator.Number() != kPointAndFigureNumber) return {};
    const auto settings = PointAndFigureSettings::FromConstants(indicator.ConstantValues());
    const AnchorSpan span = indicator.AnchoredSpan();
    // The last close of the span sets the box size for the whole chart, so moving the anchor's end
    // can redraw earlier columns as well.
    return BuildPointAndFigure(bars, settings, settings.BoxSize(bars.Close()[span.last]), span.first, span.last);
}

std::int16_t PointAndFigureBreakout(const Indicator& indicator, BusinessDay day, int value) {
    const BarSeries& bars = indicator.Library().Bars();
    const auto index = bars.IndexOf(day);
    if (!index || indicator.Number() != kPointAndFigureNumber) return 0;
    const auto settings = PointAndFigureSettings::FromConstants(indicator.ConstantValues());
    // The arguments select the overload that works on bars and settings, not this function again.
    return static_cast<std::int16_t>(PointAndFigureBreakout(bars, settings, *index, value));
}

}  // namespace tickvane::indicators
