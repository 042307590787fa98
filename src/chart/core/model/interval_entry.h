#pragma once

#include <optional>

// How the Scaling editors show an interval button's length: a whole number of hours or of minutes, 1 to 1000.
namespace tickvane::chart {

enum class IntervalUnits { Hours = 0, Minutes = 1 };

struct IntervalEntry {
    IntervalUnits units = IntervalUnits::Minutes;
    int value = 1;

    friend bool operator==(const IntervalEntry&, const IntervalEntry&) = default;
};

inline constexpr int kMinIntervalValue = 1;
inline constexpr int kMaxIntervalValue = 1000;
// The longest caption that an interval button takes.
inline constexpr int kMaxIntervalCaption = 16;

// Whole hours show as hours, else whole minutes as minutes; any other length leaves the fields as they were, so
// nothing comes back.
[[nodiscard]] std::optional<IntervalEntry> EntryOfSeconds(int seconds);

// The button's length in seconds; nothing for a value outside 1 to 1000.
[[nodiscard]] std::optional<int> SecondsOfEntry(IntervalEntry entry);

}  // namespace tickvane::chart
