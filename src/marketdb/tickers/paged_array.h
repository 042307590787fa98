#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/price_data.h"

// A ticker's bars as an array indexed by business day, of which at most six pages of 128 bars are in memory. A bar
// changed through a reference is stored when its page leaves memory or at Flush (only for daily bars of a ticker
// that may write). Bars left as they were read are never stored, so reading leaves the file's bytes as they are.
namespace tickvane::marketdb {

inline constexpr int kBarsPerPage = 128;
inline constexpr int kPageSlots = 6;

// Where an array's pages come from and go to: its ticker's price or market file.
template <typename Bar>
class BarSource {
public:
    virtual ~BarSource() = default;
    // Fills `bars` from business day `first` on (weekly: one bar per week, `first` being a Friday).
    virtual void LoadBars(BusinessDay first, bool weekly, std::span<Bar> bars) = 0;
    // Stores daily bars from `first` on; does nothing when the ticker may not write or the bars are weekly. The array
    // passes only runs of bars that were changed since they were loaded.
    virtual void StoreBars(BusinessDay first, bool weekly, std::span<const Bar> bars) = 0;
};

template <typename Bar>
class PagedArray {
public:
    explicit PagedArray(BarSource<Bar>& source) : source_(&source) {}
    PagedArray(const PagedArray&) = delete;
    PagedArray& operator=(const PagedArray&) = delete;

    // The bar of `day` (weekly: of its week). Days before the base give the first bar. The cursor moves there.
    Bar& operator[](BusinessDay day);

    // The bar one step after or before the cursor; at the first bar PreviousData gives it again.
    Bar& NextData();
    Bar& PreviousData();

    // Sets the skew so that `day` is the last bar of its page; returns that page's number.
    int set_skew(BusinessDay day);

    // Daily bars only: reads the bars from `first` to `last` at once and keeps them in memory, apart from the pages,
    // until Flush or Discard, so that a pass over many days reads and writes each of them once. Pages in memory are
    // stored and forgotten first.
    void HoldDays(BusinessDay first, BusinessDay last);

    // Stores every page in memory, and the held days, and forgets them all.
    void Flush();

    // Forgets every page and the held days without storing them.
    void Discard();

    [[nodiscard]] bool IsWeekly() const { return weekly_; }
    // Only after Flush.
    void SetWeekly(bool weekly) { weekly_ = weekly; }
    [[nodiscard]] BusinessDay GetBase() const { return base_; }
    void SetBase(BusinessDay base) { base_ = base; }
    [[nodiscard]] int GetSkew() const { return skew_; }

private:
    using Page = std::array<Bar, kBarsPerPage>;
    struct Slot {
        BusinessDay first = kNoDate;
        std::unique_ptr<Page> bars;
        std::unique_ptr<Page> asLoaded;  // what the source gave, to tell changed bars from read ones
    };

    // Days read at once by HoldDays.
    struct HeldDays {
        BusinessDay first = kNoDate;
        std::vector<Bar> bars;
        std::vector<Bar> asLoaded;
    };

    Bar& BarAt(int barNumber);
    [[nodiscard]] int BarNumberOf(BusinessDay day) const;
    [[nodiscard]] BusinessDay FirstDayOfPage(int page) const;
    // The held bar of bar number k, if it is held.
    [[nodiscard]] Bar* HeldBar(int barNumber);
    // Stores the runs of `bars`, from day `first` on, that differ from `loaded`.
    void StoreChanged(BusinessDay first, std::span<const Bar> bars, std::span<const Bar> loaded);
    void StoreSlot(Slot& slot);
    void StoreHeld();

    BarSource<Bar>* source_;
    bool weekly_ = false;
    BusinessDay base_;
    int skew_ = 0;
    int cursorBar_ = 0;  // bar number k of the page grid
    std::array<Slot, kPageSlots> slots_{};
    HeldDays held_;
};

using VPriceDataArray = PagedArray<tagPriceData>;
using VMarketDataArray = PagedArray<tagMarketData>;

extern template class PagedArray<tagPriceData>;
extern template class PagedArray<tagMarketData>;

}  // namespace tickvane::marketdb
