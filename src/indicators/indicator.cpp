/*
 * Turns an indicator's constants, its anchor and the library's bars into lines, and reads single
 * values and signal markers out of them. A day is first turned into a bar index, then Computed()
 * takes the lines from a small cache or evaluates the spec and stores the result. Setting
 * constants or an anchor leaves the cache alone, since both are part of its key. The bars are not,
 * so the library must call Invalidate() when they change.
 */
#include "indicators/indicator.h"

#include <algorithm>

#include "indicators/indicator_library.h"
#include "indicators/point_and_figure.h"

namespace tickvane::indicators {
namespace {

constexpr std::size_t kCachedConstantSets = 8;
constexpr int kShortSlopeBars = 5;
constexpr int kLongSlopeBars = 10;
constexpr float kMiddle = 50;

}  // namespace

// Spec and library are kept by reference and must outlive the indicator. constants_ matches
// spec.constants index for index from here on.
Indicator::Indicator(const IndicatorSpec& spec, const IndicatorLibrary& library)
    : spec_(spec), library_(library), colors_(spec.colors) {
    for (const ConstantSpec& constant : spec.constants) constants_.push_back(constant.defaultValue);
}

ConstantArray Indicator::GetConstants() const {
    ConstantArray out{};
    for (std::size_t i = 0; i < constants_.size() && i < out.size(); ++i) {
        const ConstantSpec& constant = spec_.constants[i];
        out[i] = {constant.low, constant.high, constant.defaultValue, constants_[i], constant.name};
    }
    return out;
}

void Indicator::SetConstants(std::span<const IndConstant> constants) {
    std::vector<std::int32_t> values;
    for (const IndConstant& constant : constants) values.push_back(constant.value);
    SetConstantValues(values);
}

void Indicator::SetConstantValues(std::span<const std::int32_t> values) {
    // Surplus values are dropped, and constants without a value keep what they had. With a range
    // of 2 to 50, a value of 80 is stored as 50.
    for (std::size_t i = 0; i < constants_.size() && i < values.size(); ++i) {
        constants_[i] = std::clamp(values[i], spec_.constants[i].low, spec_.constants[i].high);
    }
}

ParameterBlocks Indicator::GetParameters() const {
    const ConstantArray all = GetConstants();
    ParameterBlocks blocks{};
    std::copy_n(all.begin(), blocks.size(), blocks.begin());
    return blocks;
}

void Indicator::SetParameters(std::span<const IndConstant> blocks) {
    // An indicator with more than three constants keeps its fourth and later ones, which the three
    // blocks cannot carry.
    SetConstants(blocks.first(std::min(blocks.size(), ParameterBlocks{}.size())));
}

std::vector<IndConstant> Indicator::GetParameterSet() const {
    const ConstantArray all = GetConstants();
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(constants_.size())};
}

void Indicator::SetParameterSet(std::span<const IndConstant> constants) {
    SetConstants(constants);
}

void Indicator::RestoreDefaults() {
    for (std::size_t i = 0; i < constants_.size(); ++i) constants_[i] = spec_.constants[i].defaultValue;
    colors_ = spec_.colors;
    stepped_ = false;
}

void Indicator::SetColors(int first, int second, int third) {
    if (first == -1 && second == -1 && third == -1) {
        colors_ = spec_.colors;
        return;
    }
    colors_ = {first, second, third};
}

void Indicator::SetAnchor(BusinessDay start, BusinessDay end) {
    anchor_ = Anchor{start, 0, end, 0};
}

void Indicator::SetAnchor(BusinessDay start, TimeOfDay startTime, BusinessDay end, TimeOfDay endTime) {
    anchor_ = Anchor{start, startTime, end, endTime};
}

AnchorSpan Indicator::AnchoredSpan() const {
    const BarSeries& bars = library_.Bars();
    if (bars.Empty()) return {};
    AnchorSpan span{0, bars.Size() - 1};
    if (!anchor_) return span;
    span.last = bars.IndexOf(anchor_->end, anchor_->endTime).value_or(span.last);
    if (anchor_->start != BusinessDay(0)) span.first = bars.IndexOf(anchor_->start, anchor_->startTime).value_or(0);
    // A start after the end shrinks the span to the end bar, so that first cannot exceed last: 60
    // and 40 become 40 and 40.
    span.first = std::min(span.first, span.last);
    return span;
}

// Some indicators run on the constants of another, named by constantsOf; 0 means their own. The
// owner's own constants are taken, not those it may borrow in turn, and an unknown owner gives an
// empty span.
std::span<const std::int32_t> Indicator::EffectiveConstants() const {
    if (spec_.constantsOf == 0) return constants_;
    if (constantsOwner_ == nullptr) constantsOwner_ = library_.GetIndicator(IndNumber(spec_.constantsOf));
    return constantsOwner_ != nullptr ? constantsOwner_->ConstantValues() : std::span<const std::int32_t>{};
}

const Lines& Indicator::Computed() const {
    const std::span<const std::int32_t> constants = EffectiveConstants();
    // Without spec_.anchored the key holds a default span, so moving the anchor does not make such
    // an indicator compute again.
    const AnchorSpan anchor = spec_.anchored ? AnchoredSpan() : AnchorSpan{};
    // Only relative strength reads the index, which its caller may change at any time.
    const IndexBars index = spec_.number == kRelativeStrengthNumber ? library_.CurrentIndex() : IndexBars{};
    // The index is compared by pointer, not by content. The entry shares ownership of its index
    // bars, so a new series cannot turn up at the address of an old one and pass for it.
    const auto same = [&](const std::unique_ptr<CacheEntry>& entry) {
        return std::ranges::equal(entry->constants, constants) && entry->anchor.first == anchor.first &&
               entry->anchor.last == anchor.last && entry->index == index.bars;
    };
    // Values are read one day at a time, so the last set of constants is nearly always the one asked for.
    if (!cache_.empty() && same(cache_.back())) return cache_.back()->lines;
    if (const auto hit = std::ranges::find_if(cache_, same); hit != cache_.end()) {
        // Moves the hit to the back and keeps the rest in order of last use: A B C D with a hit on
        // B becomes A C D B. Entries are held by pointer, so references to their lines survive.
        std::rotate(hit, hit + 1, cache_.end());
        return cache_.back()->lines;
    }
    // The front entry is the one unused for longest; references to its lines end here.
    if (cache_.size() >= kCachedConstantSets) cache_.erase(cache_.begin());
    Lines lines;
    if (library_.CanFeed(spec_.needs) && !library_.Bars().Empty()) {
        lines = spec_.evaluator ? spec_.evaluator->Evaluate(library_.Bars(), library_.Traits().symbol)
                                : spec_.compute({library_.Bars(), constants, index.bars.get(), anchor});
    }
    cache_.push_back(std::make_unique<CacheEntry>(
        CacheEntry{{constants.begin(), constants.end()}, anchor, index.bars, std::move(lines)}));
    return cache_.back()->lines;
}

// A line without values stands for one level across the bars and gives that level.
float Indicator::SlotAt(int slot, std::optional<std::size_t> index) const {
    if (!index) return 0;
    const Line& line = Computed()[static_cast<std::size_t>(slot)];
    if (line.values.empty()) return line.level;
    return *index < line.values.size() ? line.values[*index] : 0.0F;
}

float Indicator::Slot(int slot, BusinessDay day) const {
    return SlotAt(slot, library_.Bars().IndexOf(day));
}

float Indicator::Slot(int slot, BusinessDay day, TimeOfDay time) const {
    return SlotAt(slot, library_.Bars().IndexOf(day, time));
}

SignalState Indicator::GetSignal(BusinessDay day) const {
    return SignalAt(library_.Bars().IndexOf(day));
}

SignalState Indicator::GetSignalAtTime(BusinessDay day, TimeOfDay time) const {
    return SignalAt(library_.Bars().IndexOf(day, time));
}

// The marker follows the direction of the column, which its end price alone cannot tell: a column that adds no box
// keeps its end price whichever way it runs.
SignalState Indicator::ColumnSignalAt(std::size_t index) const {
    const BarSeries& bars = library_.Bars();
    const AnchorSpan span = AnchoredSpan();
    const auto settings = PointAndFigureSettings::FromConstants(constants_);
    // The box size comes from the close of the span's last bar, whichever bar is asked for, as in
    // PointAndFigureOf, so that marker and chart use the same boxes.
    const float box = settings.BoxSize(bars.Close()[span.last]);
    switch (PointAndFigureDirectionAt(bars, settings, box, span.first, index)) {
        case ColumnDirection::Rising:
            return SignalState::Positive;
        case ColumnDirection::Falling:
            return SignalState::Negative;
        case ColumnDirection::Unknown:
            break;
    }
    return SignalState::Blank;
}

SignalState Indicator::SignalAt(std::optional<std::size_t> index) const {
    const std::size_t longBars = kLongSlopeBars;
    // The first nine bars stay blank because the long slope needs ten values: index 8 gives 9 <
    // 10, index 9 is the first to pass.
    if (!index || spec_.signal == SignalTest::None || *index + 1 < longBars) return SignalState::Blank;
    if (!library_.CanFeed(spec_.needs)) return SignalState::Blank;
    const Lines& lines = Computed();
    const std::size_t i = *index;
    if (spec_.signal == SignalTest::Column) return ColumnSignalAt(i);
    const Series& first = lines[0].values;
    if (first.size() <= i) return SignalState::Blank;
    bool bullish = false;
    switch (spec_.signal) {
        case SignalTest::CloseAbove:
            bullish = library_.Bars().Close()[i] >= lines[0].At(i);
            break;
        case SignalTest::AtOrAboveZero:
            bullish = lines[0].At(i) >= 0;
            break;
        case SignalTest::LineAboveSignal:
            bullish = lines[0].At(i) >= lines[1].At(i);
            break;
        case SignalTest::SkAboveSd:
            bullish = lines[1].At(i) >= lines[2].At(i);
            break;
        case SignalTest::AboveMiddle:
            bullish = lines[0].At(i) >= kMiddle;
            break;
        case SignalTest::Rising:
            bullish = RegressionSlope(first, i, kLongSlopeBars) >= 0;
            break;
        case SignalTest::None:
        case SignalTest::Column:
            return SignalState::Blank;
    }
    // The test picks a pair of markers and the five-bar slope of the first line picks within it, a
    // flat slope counting as rising. Under AboveMiddle, 62 with a falling slope gives
    // NeutralPointingDown and 41 with a rising one NeutralPointingUp.
    const bool rising = RegressionSlope(first, i, kShortSlopeBars) >= 0;
    if (bullish) return rising ? SignalState::Positive : SignalState::NeutralPointingDown;
    return rising ? SignalState::NeutralPointingUp : SignalState::Negative;
}

}  // namespace tickvane::indicators
