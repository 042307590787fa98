#pragma once

#include "news/engine/headline_store.h"
#include "platform/progress.h"

// Keeping the headline store small: purging old headlines, and compacting the table into a fresh copy that holds
// only its live records. Both close the program's store first, so that nothing holds the table while it changes.
namespace tickvane::news {

enum class UpkeepResult { Done, Cancelled, Failed };

// Deletes every headline dated before `cutoff`, with its article file and, when it was its day's last, its chart
// marker. The keys are collected first, then deleted.
[[nodiscard]] UpkeepResult PurgeHeadlines(HeadlineDatabase& database, CalendarDay cutoff, platform::Progress& progress);

// Copies the live records into the scratch table hdcompct, then puts it in the place of hdlines. A cancelled or
// failed compact leaves the old table and removes the scratch files.
[[nodiscard]] UpkeepResult CompactHeadlines(HeadlineDatabase& database, platform::Progress& progress);

// The purge dialog's first date: 15 business days before `today`, then back over market holidays.
[[nodiscard]] BusinessDay DefaultPurgeDay(BusinessDay today);

}  // namespace tickvane::news
