/*
 * Rewrites stored bars after a fund distribution or a split. Both classes work on a ticker that is
 * lent or that they open and own, and a null ticker_ marks one that cannot be written. DoIt reads
 * the bars into memory, computes there, writes them back and flushes. RedoGroups is a separate
 * call to make after DoIt, since it computes the composites above the ticker from the changed
 * bars.
 */
#include "marketdb/composites/comp_distribution.h"

#include <cmath>

#include "marketdb/composites/comp_group.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/price_codec.h"
#include "platform/log.h"

namespace tickvane::marketdb {
namespace {

// Prices of the storage types F, D and 4 keep a 16-bit whole part.
constexpr double kLargestShortPrice = 32767.99;

// A ticker that cannot take the new bars is refused at once, rather than changed only in memory.
Ticker* IfWritable(Ticker& ticker) {
    return ticker.isBad() || ticker.GetMode() == OpenMode::Read ? nullptr : &ticker;
}

// GetTicker may hand back a ticker in another mode than the one asked for, so the mode is checked
// again.
std::unique_ptr<Ticker> OpenToWrite(std::string_view symbol) {
    auto ticker = GetTicker(symbol, OpenMode::ReadWrite);
    if (ticker && ticker->GetMode() != OpenMode::ReadWrite) return nullptr;
    return ticker;
}

// Recomputes the composites above the ticker from `day` on, once its bars are on disk.
bool RedoGroupsOf(platform::Progress* progress, Ticker& ticker, BusinessDay day) {
    // CompGroup is given only the symbol, not this open ticker, so changes still held in memory
    // have to be written first.
    ticker.Prices().Flush();
    CompGroup groups(progress, CompMode::Range, day == kNoDate ? ticker.GetFirstDate() : day, kNoDate);
    return groups.ComputeSymbol(ticker.GetSymbol(), comp_flags::kAbove) && groups.GetErrorCount() == 0;
}

}  // namespace

// The caller's ticker is only pointed to and must outlive this object.
CompDistribution::CompDistribution(platform::Progress* progress, Ticker& ticker, BusinessDay day, double amount)
    : progress_(progress), ticker_(IfWritable(ticker)), day_(day), amount_(amount) {}

// ticker_ is taken from owned_, which works because owned_ is declared, and so initialised, first.
// A failed open leaves both null.
CompDistribution::CompDistribution(platform::Progress* progress, std::string_view symbol, BusinessDay day,
                                   double amount)
    : progress_(progress), owned_(OpenToWrite(symbol)), ticker_(owned_.get()), day_(day), amount_(amount) {}

CompDistribution::~CompDistribution() = default;

bool CompDistribution::DoIt(bool fromAdjusted) {
    if (ticker_ == nullptr || ticker_->isBad()) return false;
    Ticker& ticker = *ticker_;
    if (day_ != kNoDate) {
        // A negative amount leaves the day's volume as it is, but is still passed to SetSplitInfo.
        if (amount_ >= 0) {
            // An amount of 0.125 is stored as 125. The range is checked before anything is
            // written, as the cast below needs a value that fits 32 bits.
            const double stored = std::round(amount_ * 1000.0);
            if (stored > UINT32_MAX) {
                platform::LogMessage(platform::Show::No, "The distribution of %s, %g, is too large to store.",
                                     ticker.GetSymbol(), amount_);
                return false;
            }
            ticker.Prices()[day_].volume = static_cast<std::uint32_t>(stored);
        }
        if (!ticker.SetSplitInfo(cfbday(day_), static_cast<float>(amount_))) return false;
    }
    const BusinessDay first = ticker.GetFirstDate();
    const BusinessDay last = ticker.GetLastDate();
    if (last < first) return true;
    std::vector<tagPriceData> bars = ticker.ReadBars(first, last);
    double factor = 1.0;
    // Runs from the newest bar back, so that factor holds the effect of the distributions after
    // each bar. The newest bar keeps its price, as factor starts at 1.
    for (auto bar = bars.rbegin(); bar != bars.rend() && !ticker.isBad(); ++bar) {
        if (bar->weekday == Weekday::Holiday) continue;
        if (fromAdjusted) {
            bar->high = static_cast<float>(bar->close / factor);
        } else {
            bar->open = bar->low = bar->close = static_cast<float>(bar->high * factor);
        }
        // Comes after the bar's own prices, so a distribution changes only earlier bars, and high
        // is already known when it was derived from close. With a high of 10 and a volume of 500
        // the factor becomes 10 / 10.5, and an earlier 10.5 is adjusted to 10. A high of 0 is left
        // out, since it would make the factor 0 for all earlier bars.
        if (bar->volume != 0 && bar->high > 0) factor *= bar->high / (bar->high + 0.001 * bar->volume);
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // The index counts days from first, so holidays keep their place in bars though they are
        // not written.
        if (bars[i].weekday != Weekday::Holiday) ticker.Prices()[first + static_cast<int>(i)] = bars[i];
    }
    ticker.Prices().Flush();
    return !ticker.isBad();
}

bool CompDistribution::RedoGroups() {
    return ticker_ != nullptr && RedoGroupsOf(progress_, *ticker_, day_);
}

CompSplit::CompSplit(platform::Progress* progress, Ticker& ticker, BusinessDay day, double factor)
    : progress_(progress), ticker_(IfWritable(ticker)), day_(day), factor_(factor) {}

CompSplit::CompSplit(platform::Progress* progress, std::string_view symbol, BusinessDay day, double factor)
    : progress_(progress), owned_(OpenToWrite(symbol)), ticker_(owned_.get()), day_(day), factor_(factor) {}

CompSplit::~CompSplit() = default;

// Each call divides the stored bars again, so it must run once for a split.
bool CompSplit::DoIt() {
    if (ticker_ == nullptr || ticker_->isBad()) return false;
    Ticker& ticker = *ticker_;
    // Written as a negation so that a factor that is not a number is refused too.
    if (!(factor_ > 0) || !std::isfinite(factor_) || day_ == kNoDate) {
        platform::LogMessage(platform::Show::No, "A split of %s needs a day and a factor above 0.", ticker.GetSymbol());
        return false;
    }
    const BusinessDay first = ticker.GetFirstDate();
    // The split's own day already trades at the new price and stays as it is. If no bar is older,
    // the split is only recorded.
    const BusinessDay last = std::min(ticker.GetLastDate(), day_ - 1);
    std::vector<tagPriceData> bars = last >= first ? ticker.ReadBars(first, last) : std::vector<tagPriceData>{};
    // A fund's volume holds its distributions per share, which a split divides like its prices.
    const double volumeFactor = ticker.GetClass() == ClassType::MutualFund ? 1.0 / factor_ : factor_;
    const bool shortPrices = ticker.GetStorageType() != StorageType::Whole;
    for (tagPriceData& bar : bars) {
        if (bar.weekday == Weekday::Holiday) continue;
        const double volume = std::round(bar.volume * volumeFactor);
        // A factor below 1 raises prices: 0.1 turns 4000 into 40000, too much for the short types.
        // The largest of the four is tested, since a fund's high is not on the same basis as its
        // other prices.
        const double high = std::max({bar.open, bar.high, bar.low, bar.close}) / factor_;
        if (volume > UINT32_MAX || (shortPrices && high > kLargestShortPrice)) {
            platform::LogMessage(
                platform::Show::No,
                "A split of %g would take the prices or volumes of %s out of range; nothing was changed.", factor_,
                ticker.GetSymbol());
            return false;
        }
        bar.open = static_cast<float>(bar.open / factor_);
        bar.high = static_cast<float>(bar.high / factor_);
        bar.low = static_cast<float>(bar.low / factor_);
        bar.close = static_cast<float>(bar.close / factor_);
        bar.volume = static_cast<std::uint32_t>(volume);
    }
    // Writing starts only when every bar has passed the checks, so a refusal leaves the stored
    // bars untouched.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (bars[i].weekday != Weekday::Holiday) ticker.Prices()[first + static_cast<int>(i)] = bars[i];
    }
    ticker.Prices().Flush();
    if (ticker.isBad()) return false;
    // The split is recorded last, so that one whose bars failed to write is not noted as done.
    return ticker.SetSplitInfo(cfbday(day_), static_cast<float>(factor_));
}

bool CompSplit::RedoGroups() {
    return ticker_ != nullptr && RedoGroupsOf(progress_, *ticker_, day_);
}

}  // namespace tickvane::marketdb
