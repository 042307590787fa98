#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "marketdb/tables/table.h"
#include "news/engine/headline_record.h"
#include "platform/home.h"

// The table of all downloaded headlines, hdlines.vdf and hdlines.ndx in the first news directory. Its one index,
// "headline", is unique over ticker, date, time and article id, so records in key order are grouped by ticker and
// then run from the oldest to the newest.
namespace tickvane::news {

inline constexpr std::string_view kHeadlineTable = "hdlines";
inline constexpr std::string_view kScratchTable = "hdcompct";

struct StoredHeadline {
    std::int32_t number = -1;  // the record's number in the table
    HeadlineRecord record;
};

class HeadlineStore {
public:
    // Opens `name` in `directory`, making an empty table when its data file is missing. Nothing when the table
    // cannot be made or opened, is damaged, or is no headline table; the log names it.
    [[nodiscard]] static std::unique_ptr<HeadlineStore> Open(const platform::Path& directory,
                                                             std::string_view name = kHeadlineTable);
    // A new, empty table of that name, replacing one that is there.
    [[nodiscard]] static std::unique_ptr<HeadlineStore> Create(const platform::Path& directory, std::string_view name);

    HeadlineStore(const HeadlineStore&) = delete;
    HeadlineStore& operator=(const HeadlineStore&) = delete;
    ~HeadlineStore();

    [[nodiscard]] const platform::Path& Directory() const { return directory_; }
    [[nodiscard]] const platform::Path& DataPath() const { return table_->GetDataPath(); }

    // The stored headline with the key of `key`.
    [[nodiscard]] std::optional<StoredHeadline> Find(const HeadlineRecord& key);
    [[nodiscard]] std::optional<HeadlineRecord> Read(std::int32_t number);

    enum class Added { New, Existed, Failed };
    // A headline whose key is stored already is left as it was, flags and article file included.
    [[nodiscard]] Added Add(const HeadlineRecord& record);
    // Rewrites the stored headline of the same key. False when there is none.
    [[nodiscard]] bool Update(const HeadlineRecord& record);
    // Deletes the stored headline of the same key and its article file. Chart markers are the caller's: see
    // DeleteHeadline in news_markers.h.
    [[nodiscard]] bool Delete(const HeadlineRecord& record);

    // Whether the ticker has a headline on any calendar day that folds onto `day`.
    [[nodiscard]] bool HasHeadlineOn(std::string_view ticker, BusinessDay day);

    // The ticker's headlines, oldest first.
    [[nodiscard]] std::vector<StoredHeadline> OfTicker(std::string_view ticker);
    // Every headline in key order, as the table held them when the walk began; `visit` returns false to stop. False
    // when a record could not be read.
    [[nodiscard]] bool ForEach(const std::function<bool(const StoredHeadline&)>& visit);
    [[nodiscard]] int Count();

    // The file of a headline's article in this store's directory; nothing without an article or for a name that
    // may not stand there.
    [[nodiscard]] std::optional<platform::Path> ArticlePath(const HeadlineRecord& record) const;

private:
    HeadlineStore(platform::Path directory, std::unique_ptr<marketdb::DBASE> table, int tag);

    [[nodiscard]] marketdb::Key KeyOf(const HeadlineRecord& record) const;
    [[nodiscard]] std::optional<StoredHeadline> Current() const;
    // Positions the table on the record of that key.
    [[nodiscard]] bool Seek(const HeadlineRecord& record);

    platform::Path directory_;
    std::unique_ptr<marketdb::DBASE> table_;
    int tag_;
};

// The one headline store of a program, in the first news directory, opened at its first use. Whoever compacts,
// purges or moves the store closes it here first, so that no other object holds the table open. A program closes it
// whenever it goes idle, so that the table's header is written and other programs see the headlines; work that pumps
// events while it uses the store holds it open meanwhile.
class HeadlineDatabase {
public:
    using DirectorySource = std::function<platform::Path()>;

    // While a Hold lives, CloseIfIdle leaves the store open. Close still closes it.
    class [[nodiscard]] Hold {
    public:
        explicit Hold(HeadlineDatabase& database) : database_(&database) { ++database_->holds_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { --database_->holds_; }

    private:
        HeadlineDatabase* database_;
    };

    // The first news directory of the profile, unless `directory` says otherwise.
    explicit HeadlineDatabase(DirectorySource directory = {});
    ~HeadlineDatabase();

    // Null when the table cannot be opened; the next call tries again.
    [[nodiscard]] HeadlineStore* Store();
    void Close();
    // Closes the store unless something holds it.
    void CloseIfIdle();
    [[nodiscard]] bool IsOpen() const { return store_ != nullptr; }
    [[nodiscard]] platform::Path Directory() const;

private:
    DirectorySource directory_;
    std::unique_ptr<HeadlineStore> store_;
    int holds_ = 0;
};

}  // namespace tickvane::news
