#pragma once

#include "platform/home.h"
#include "sample_market.h"

// A feed of the sample market, as the data service ZU32 reads it (docs/data-feed.md), in `feed/` of a directory:
//   prices/     every stock, fund and index, through the market's last day; the first stock splits two for one on the
//               second day of the feed and its earlier prices are adjusted for it; the first fund distributes on the
//               last day
//   breadth/    NYSE.csv, the breadth of the market NY
//   fundamentals/, options/, news/, articles/   for the stocks whose symbols are at most three letters, up to five
// The imported files end `feedDays` trading days before the feed, so that a download has days to fetch.
namespace tickvane::sample {

[[nodiscard]] bool WriteSampleFeed(const SampleMarket& market, int feedDays, const platform::Path& directory);

// The market without its last `feedDays` trading days, as the import files hold it.
[[nodiscard]] SampleMarket WithoutLastDays(const SampleMarket& market, int feedDays);

}  // namespace tickvane::sample
