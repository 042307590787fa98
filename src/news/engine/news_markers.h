#pragma once

#include <string_view>

#include "news/engine/headline_store.h"

// The news markers on the tickers' charts: one drawing of the kind News on each business day with news, stored with
// the ticker's other drawings. Every stored change tells the other programs that the ticker's chart data changed,
// so that an open chart of it reloads.
namespace tickvane::news {

enum class MarkerChange {
    Added,
    Removed,
    Unchanged,  // there was one already, or none to remove
    Failed,     // the drawings could not be stored; the log says why, and nothing is announced
};

// A marker on `day` unless the ticker has one there.
MarkerChange PostNewsMarker(std::string_view ticker, BusinessDay day);

// Removes the marker of a deleted headline's business day, unless another headline of the ticker still folds onto
// that day.
MarkerChange RemoveNewsMarker(HeadlineStore& store, const HeadlineRecord& deleted);

// Deletes a headline with its article file, and its marker when it was the day's last headline.
[[nodiscard]] bool DeleteHeadline(HeadlineStore& store, const HeadlineRecord& record);

}  // namespace tickvane::news
