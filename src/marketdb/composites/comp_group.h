#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "platform/progress.h"

// The composites: each group, sector, fund group and portfolio group is a chained, equally weighted (portfolios:
// share weighted) index of its members' daily changes, from the level 100. A group's members are its children in
// the user lists; a portfolio group's are the open positions of its .pft file.
namespace tickvane::marketdb {

enum class CompMode {
    All = 0,          // from the group's first date to the last trading day
    Range = 1,        // from max(first date, from) to `to`; kNoDate means the last trading day
    SinceUpdate = 2,  // from the day after the group's last interday date to the last trading day
};

// What ComputeSymbol does for each list that holds the symbol.
namespace comp_flags {
inline constexpr int kItself = 1;  // the symbol, when it is a group
inline constexpr int kBelow = 2;   // every group below it, members first
inline constexpr int kAbove = 4;   // every group above it, nearest first
}  // namespace comp_flags

class ListProcessor;

class CompGroup {
public:
    // `progress` must outlive the object; none runs unattended.
    CompGroup(platform::Progress* progress, CompMode mode, BusinessDay from = kNoDate, BusinessDay to = kNoDate);
    CompGroup(const CompGroup&) = delete;
    CompGroup& operator=(const CompGroup&) = delete;
    ~CompGroup();

    // Every list of the home. False at the first failure or cancel.
    [[nodiscard]] bool ComputeAllLists();
    // The list's groups; the name may end in ".lis".
    [[nodiscard]] bool ComputeAList(std::string_view listName);
    [[nodiscard]] bool ComputeSymbol(std::string_view symbol, int flags);

    // Failures logged so far.
    [[nodiscard]] int GetErrorCount() const;

private:
    std::unique_ptr<ListProcessor> processor_;
};

// The last day the exchange was open: today, or the weekday before that was no holiday.
[[nodiscard]] BusinessDay LastTradingDay();

}  // namespace tickvane::marketdb
