/*
 * Turns a business day into a bar number, and that into a page and a place in it, loading the page
 * when its slot holds another. Each page is kept twice, as loaded and as handed out, and the two
 * are compared when it leaves memory, so callers change bars through plain references and never
 * report it. Days read by HoldDays are looked up before the pages.
 */
#include "marketdb/tickers/paged_array.h"

namespace tickvane::marketdb {

// With base 100 and skew 27, day 113 is bar 40. A day before the base counts as the base, here bar
// 27.
template <typename Bar>
int PagedArray<Bar>::BarNumberOf(BusinessDay day) const {
    if (weekly_) day = FridayOfWeek(day);
    const int offset = std::max(0, day - base_);
    return (weekly_ ? offset / kBusinessDaysPerWeek : offset) + skew_;
}

// The skew moves page 0 to before the base: with base 100 and skew 27 it starts at day 73, and
// page 1 at day 201.
template <typename Bar>
BusinessDay PagedArray<Bar>::FirstDayOfPage(int page) const {
    const int bars = page * kBarsPerPage - skew_;
    return base_ + (weekly_ ? bars * kBusinessDaysPerWeek : bars);
}

// If bars 3, 4 and 7 changed, the source gets two calls: two bars from first + 3 and one from
// first + 7.
template <typename Bar>
void PagedArray<Bar>::StoreChanged(BusinessDay first, std::span<const Bar> bars, std::span<const Bar> loaded) {
    std::size_t i = 0;
    while (i < bars.size()) {
        if (bars[i] == loaded[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < bars.size() && !(bars[end] == loaded[end])) ++end;
        source_->StoreBars(first + static_cast<int>(i), false, bars.subspan(i, end - i));
        i = end;
    }
}

template <typename Bar>
void PagedArray<Bar>::StoreSlot(Slot& slot) {
    if (slot.first != kNoDate && slot.bars && !weekly_) StoreChanged(slot.first, *slot.bars, *slot.asLoaded);
    slot.first = kNoDate;
}

template <typename Bar>
void PagedArray<Bar>::StoreHeld() {
    if (held_.first != kNoDate && !weekly_) StoreChanged(held_.first, held_.bars, held_.asLoaded);
    held_.first = kNoDate;
}

// Takes the skew out again: with base 100, skew 27 and days held from 110, bar 40 is day 113,
// index 3.
template <typename Bar>
Bar* PagedArray<Bar>::HeldBar(int barNumber) {
    if (held_.first == kNoDate) return nullptr;
    const int index = base_ + (barNumber - skew_) - held_.first;
    if (index < 0 || index >= static_cast<int>(held_.bars.size())) return nullptr;
    return &held_.bars[static_cast<std::size_t>(index)];
}

template <typename Bar>
void PagedArray<Bar>::HoldDays(BusinessDay first, BusinessDay last) {
    Flush();
    if (weekly_ || last < first) return;
    // Days before the base read as the first bar, so the held days start there at the earliest.
    first = std::max(first, base_);
    const auto count = static_cast<std::size_t>(std::max(0, last - first + 1));
    held_.bars.resize(count);
    if (count == 0) return;
    source_->LoadBars(first, false, held_.bars);
    held_.asLoaded = held_.bars;
    held_.first = first;
}

// Pages 1 and 7 share slot 1, so loading one drops the other, and a reference into the dropped
// page then shows a bar of the new one.
template <typename Bar>
Bar& PagedArray<Bar>::BarAt(int barNumber) {
    barNumber = std::max(0, barNumber);
    cursorBar_ = barNumber;
    // A page loaded for a neighbouring day may cover held days too. Its copies of them stay as
    // loaded, because this line answers first, and so are not stored over the held ones.
    if (Bar* held = HeldBar(barNumber)) return *held;
    const int page = barNumber / kBarsPerPage;
    Slot& slot = slots_[static_cast<std::size_t>(page % kPageSlots)];
    const BusinessDay first = FirstDayOfPage(page);
    if (slot.first != first || !slot.bars) {
        // Has to come before the load, which overwrites the same buffers.
        StoreSlot(slot);
        if (!slot.bars) {
            slot.bars = std::make_unique<Page>();
            slot.asLoaded = std::make_unique<Page>();
        }
        source_->LoadBars(first, weekly_, *slot.bars);
        *slot.asLoaded = *slot.bars;
        slot.first = first;
    }
    return (*slot.bars)[static_cast<std::size_t>(barNumber % kBarsPerPage)];
}

template <typename Bar>
Bar& PagedArray<Bar>::operator[](BusinessDay day) {
    return BarAt(BarNumberOf(day));
}

template <typename Bar>
Bar& PagedArray<Bar>::NextData() {
    return BarAt(cursorBar_ + 1);
}

template <typename Bar>
Bar& PagedArray<Bar>::PreviousData() {
    return BarAt(cursorBar_ - 1);
}

// With base 100 and day 230 the offset is 130 and the skew 127 - 2 = 125, so the day is bar 255,
// the last of page 1.
template <typename Bar>
int PagedArray<Bar>::set_skew(BusinessDay day) {
    if (weekly_) day = FridayOfWeek(day);
    int offset = std::max(0, day - base_);
    if (weekly_) offset /= kBusinessDaysPerWeek;
    skew_ = kBarsPerPage - 1 - offset % kBarsPerPage;
    return (offset + skew_) / kBarsPerPage;
}

template <typename Bar>
void PagedArray<Bar>::Flush() {
    for (Slot& slot : slots_) StoreSlot(slot);
    StoreHeld();
}

template <typename Bar>
void PagedArray<Bar>::Discard() {
    for (Slot& slot : slots_) slot.first = kNoDate;
    held_.first = kNoDate;
}

// The member definitions are in this file alone, so another bar type needs its own line here.
template class PagedArray<tagPriceData>;
template class PagedArray<tagMarketData>;

}  // namespace tickvane::marketdb
