/*
 * Keeps the headline table small: a purge deletes the headlines before a cutoff day together with
 * their markers, and a compaction copies the table into a scratch table that then replaces it.
 * Both close the shared database first, report to a progress gauge and can be cancelled through
 * it. A cancelled purge keeps the deletions already made, while a cancelled compaction leaves the
 * table as it was.
 */
#include "news/engine/store_upkeep.h"

#include <vector>

#include "marketdb/calendar/holidays.h"
#include "marketdb/tables/table_swap.h"
#include "news/engine/news_markers.h"
#include "platform/file.h"
#include "platform/log.h"

namespace tickvane::news {

namespace {

constexpr int kPurgeDays = 15;

[[nodiscard]] marketdb::TablePair PairOf(const platform::Path& directory, std::string_view name) {
    return marketdb::TablePair::OfData(platform::ResolveName(directory, std::string(name) + ".vdf"));
}

// Failed deletions are ignored, as this only clears away scratch files.
void RemovePair(const marketdb::TablePair& pair) {
    for (const platform::Path& path : {pair.data, pair.index}) {
        if (platform::QOR_Access(path)) (void)platform::QOR_Delete(path);
    }
}

}  // namespace

// Counts 15 business days back, then on past holidays, for at most 30 more steps: from day 1000 it
// goes to 985, and to 983 when 985 and 984 are holidays.
BusinessDay DefaultPurgeDay(BusinessDay today) {
    BusinessDay day{static_cast<std::int16_t>(today.Number() - kPurgeDays)};
    for (int i = 0; i < 30 && marketdb::isBdayHoliday(day); ++i)
        day = BusinessDay{static_cast<std::int16_t>(day.Number() - 1)};
    return day;
}

UpkeepResult PurgeHeadlines(HeadlineDatabase& database, CalendarDay cutoff, platform::Progress& progress) {
    database.Close();
    const HeadlineDatabase::Hold hold(database);  // the gauge pumps events
    HeadlineStore* store = database.Store();
    if (store == nullptr) return UpkeepResult::Failed;
    std::vector<HeadlineRecord> old;
    const int total = store->Count();
    int visited = 0;
    bool cancelled = false;
    const bool read = store->ForEach([&](const StoredHeadline& stored) {
        // Only collected here and deleted after the walk, so that the table does not change under
        // ForEach. A headline dated on the cutoff day itself stays.
        if (stored.record.date < cutoff) old.push_back(stored.record);
        progress.SetPosition(++visited, 2 * static_cast<std::int64_t>(total));
        cancelled = progress.Canceled();
        return !cancelled;
    });
    // Tested before `read`, so that a walk ended by Cancel is not reported as a failure.
    if (cancelled) return UpkeepResult::Cancelled;
    if (!read) return UpkeepResult::Failed;
    // The walk counts the first half of the gauge, the deletes the second.
    const auto count = static_cast<std::int64_t>(old.size());
    std::int64_t deleted = 0;
    for (const HeadlineRecord& record : old) {
        if (!DeleteHeadline(*store, record)) return UpkeepResult::Failed;
        // The scale changes to the number of old headlines: with 40 stored and 10 old, the walk
        // ends at 40 of 80 and the deletes run from 11 to 20 of 20.
        progress.SetPosition(count + ++deleted, 2 * count);
        if (progress.Canceled()) return UpkeepResult::Cancelled;
    }
    return UpkeepResult::Done;
}

UpkeepResult CompactHeadlines(HeadlineDatabase& database, platform::Progress& progress) {
    database.Close();
    const platform::Path directory = database.Directory();
    const marketdb::TablePair target = PairOf(directory, kHeadlineTable);
    UpkeepResult result = UpkeepResult::Failed;
    // The inner block ends before the swap so that both stores are destroyed by then, and no
    // handle of theirs is on the files being replaced or removed.
    marketdb::TablePair scratch;
    {
        const std::unique_ptr<HeadlineStore> copy = HeadlineStore::Create(directory, kScratchTable);
        const std::unique_ptr<HeadlineStore> source = HeadlineStore::Open(directory);
        // Named only once the copy exists, so the cleanup after a failed creation does not touch
        // files that this run did not make.
        if (copy) scratch = PairOf(directory, kScratchTable);
        if (!copy || !source) {
            if (copy) RemovePair(scratch);
            return UpkeepResult::Failed;
        }
        const int total = source->Count();
        int copied = 0;
        bool failed = false, cancelled = false;
        const bool read = source->ForEach([&](const StoredHeadline& stored) {
            if (copy->Add(stored.record) == HeadlineStore::Added::Failed) {
                failed = true;
                return false;
            }
            progress.SetPosition(++copied, total);
            cancelled = progress.Canceled();
            return !cancelled;
        });
        if (cancelled)
            result = UpkeepResult::Cancelled;
        else if (read && !failed)
            result = UpkeepResult::Done;
    }
    // The original is replaced only after a complete copy; any other outcome removes the scratch
    // pair below.
    if (result == UpkeepResult::Done && !marketdb::ReplaceTablePair(scratch, target)) {
        platform::LogStringMessage("The headline table %s could not be replaced by its compacted copy.",
                                   target.data.string());
        result = UpkeepResult::Failed;
    }
    if (result != UpkeepResult::Done) RemovePair(scratch);
    return result;
}

}  // namespace tickvane::news
