#pragma once

#include <optional>
#include <string_view>

#include "marketdb/calendar/days.h"

// Splits and distributions that the user enters on a chart, applied to the ticker's stored bars before their day.
namespace tickvane::chart {

enum class AdjustmentKind { Split = 0, Distribution = 1, FundDistribution = 2 };

struct PriceAdjustment {
    AdjustmentKind kind = AdjustmentKind::Split;
    marketdb::BusinessDay day;
    double value = 0;        // the split factor or the distribution's amount
    bool recompute = false;  // recompute the groups and sectors that hold the ticker
};

struct AdjustmentOutcome {
    bool applied = false;
    bool groupsRecomputed = false;
};

// Changes the stored bars of `symbol`; the log says what failed.
[[nodiscard]] AdjustmentOutcome ApplyPriceAdjustment(std::string_view symbol, const PriceAdjustment& adjustment);

inline constexpr std::string_view kSplitFactorError = "The split factor must be greater than 0.";
inline constexpr std::string_view kFutureDateError = "The date must be equal to or less than today's date.";
inline constexpr std::string_view kNegativeDistributionError = "The distribution must be greater than or equal to 0.";

// The first fault of an entry, in the order the dialogs check them; nothing when it can be applied.
[[nodiscard]] std::optional<std::string_view> SplitEntryError(bool split, double factor, marketdb::BusinessDay day,
                                                              marketdb::BusinessDay today);
[[nodiscard]] std::optional<std::string_view> DistributionEntryError(double amount, marketdb::BusinessDay day,
                                                                     marketdb::BusinessDay today);

}  // namespace tickvane::chart
