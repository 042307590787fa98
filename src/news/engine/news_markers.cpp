/*
 * Adds and removes a ticker's news markers by loading its drawings, changing the set and writing
 * it back through one helper, which announces a stored change or logs a failure. Both directions
 * look up the day's marker first, so posting the same day twice adds one marker. Removal also asks
 * the headline store, and so has to follow the headline's deletion.
 */
#include "news/engine/news_markers.h"

#include <string>

#include "drawings/ticker_attributes.h"
#include "platform/log.h"
#include "platform/messages.h"

namespace tickvane::news {

namespace {

using drawings::Attribute;
using drawings::AttributeKind;
using drawings::TickerAttributes;
using drawings::WriteResult;

[[nodiscard]] const Attribute* MarkerOn(TickerAttributes& set, BusinessDay day) {
    for (const Attribute* drawing : set.All()) {
        if (drawing->Kind() == AttributeKind::News && drawing->Date(0) == day) return drawing;
    }
    return nullptr;
}

// Announces only after a successful write, so that a program reloading on the message finds the
// new drawings.
[[nodiscard]] MarkerChange Store(TickerAttributes& set, MarkerChange change) {
    const WriteResult written = set.Write();
    if (written == WriteResult::Written) {
        platform::PostQORMessage(platform::QORMSG_DATACHANGED, set.Symbol());
        return change;
    }
    if (written == WriteResult::Unchanged) return MarkerChange::Unchanged;
    platform::LogStringMessage("%s: the news marker could not be stored in %s.", set.Symbol(), set.FilePath().string());
    return MarkerChange::Failed;
}

}  // namespace

MarkerChange PostNewsMarker(std::string_view ticker, BusinessDay day) {
    TickerAttributes set(ticker);
    if (MarkerOn(set, day) != nullptr) return MarkerChange::Unchanged;
    set.AddAttribute(Attribute::NewsMarker(day));
    return Store(set, MarkerChange::Added);
}

MarkerChange RemoveNewsMarker(HeadlineStore& store, const HeadlineRecord& deleted) {
    const BusinessDay day = deleted.Day();
    // The deleted record must already be gone from the store, or it would itself count as a
    // headline of the day and keep the marker.
    if (store.HasHeadlineOn(deleted.ticker, day)) return MarkerChange::Unchanged;
    TickerAttributes set(deleted.ticker);
    const Attribute* marker = MarkerOn(set, day);
    if (marker == nullptr) return MarkerChange::Unchanged;
    set.DelAttribute(marker);
    return Store(set, MarkerChange::Removed);
}

// True means that the headline is gone, even when its marker could not be removed.
bool DeleteHeadline(HeadlineStore& store, const HeadlineRecord& record) {
    if (!store.Delete(record)) return false;
    (void)RemoveNewsMarker(store, record);
    return true;
}

}  // namespace tickvane::news
