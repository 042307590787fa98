#pragma once

#include <memory>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/ticker.h"
#include "platform/progress.h"

// Splits and fund distributions applied to stored bars. Both take a symbol, which they open themselves, or an open
// ticker that the caller keeps; a ticker opened only to read makes them bad.
namespace tickvane::marketdb {

// Records a mutual fund's distribution and rebuilds its adjusted prices: close, open and low hold the adjusted price,
// high the unadjusted one, and the volume of a distribution's day its amount x 1000.
class CompDistribution {
public:
    // `day` kNoDate: only rebuild from the amounts already stored.
    CompDistribution(platform::Progress* progress, Ticker& ticker, BusinessDay day, double amount);
    CompDistribution(platform::Progress* progress, std::string_view symbol, BusinessDay day, double amount);
    ~CompDistribution();

    [[nodiscard]] bool isBad() const { return ticker_ == nullptr; }

    // With `fromAdjusted` the unadjusted prices (high) are computed from the adjusted ones (close); without, the
    // adjusted ones from the unadjusted.
    [[nodiscard]] bool DoIt(bool fromAdjusted);

    // Recomputes the composites that hold the ticker, from the distribution's day on.
    [[nodiscard]] bool RedoGroups();

private:
    platform::Progress* progress_;
    std::unique_ptr<Ticker> owned_;
    Ticker* ticker_ = nullptr;
    BusinessDay day_;
    double amount_;
};

// Applies a split to the stored bars before its day: prices are divided by the factor and volumes multiplied (a
// fund's volume holds distributions, and is divided), and the split is recorded.
class CompSplit {
public:
    CompSplit(platform::Progress* progress, Ticker& ticker, BusinessDay day, double factor);
    CompSplit(platform::Progress* progress, std::string_view symbol, BusinessDay day, double factor);
    ~CompSplit();

    [[nodiscard]] bool isBad() const { return ticker_ == nullptr; }

    // False for a factor of 0 or less, or when bars could not be written; the log says why.
    [[nodiscard]] bool DoIt();
    [[nodiscard]] bool RedoGroups();

private:
    platform::Progress* progress_;
    std::unique_ptr<Ticker> owned_;
    Ticker* ticker_ = nullptr;
    BusinessDay day_;
    double factor_;
};

}  // namespace tickvane::marketdb
