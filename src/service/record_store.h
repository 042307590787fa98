#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "marketdb/tables/btree.h"
#include "marketdb/tables/key.h"
#include "platform/bytes.h"
#include "platform/file.h"

// The stores in which the programs keep what they ask the data service for and what it sent back: a flat data file
// of fixed records, appended one after another, and an index file whose one tag maps each unique key to its record's
// byte offset. Both files lie in the home, as qorreq.vdf and qorreq.ndx.
namespace tickvane::service {

struct StoreLayout {
    std::string_view name;  // of both files, without extension
    std::size_t recordSize;
    int keyLength;
    std::string_view tag;
};

inline constexpr StoreLayout kRequestStore{"qorreq", 55, 21, "request"};
inline constexpr StoreLayout kResponseStore{"qorrsp", 55, 31, "response"};
inline constexpr StoreLayout kArticleRequestStore{"qorrqart", 56, 44, "request"};

enum class StoreOpening {
    Recreate,   // both files made anew; an old data file is deleted first
    ReadWrite,  // both must exist
    ReadOnly,
};

class RecordStore {
public:
    using Record = std::vector<std::byte>;

    // Nothing when a file cannot be made or opened, or the index lacks the tag; the log names the file.
    [[nodiscard]] static std::unique_ptr<RecordStore> Open(const platform::Path& directory, const StoreLayout& layout,
                                                           StoreOpening opening);
    ~RecordStore();

    // Appends `record` under `key`. False, and nothing written, when the key is taken or a write fails.
    [[nodiscard]] bool Insert(marketdb::KeyView key, platform::ByteView record);
    // Rewrites the record of `key` in place.
    [[nodiscard]] bool Update(marketdb::KeyView key, platform::ByteView record);
    [[nodiscard]] std::optional<Record> Find(marketdb::KeyView key);

    // The record after the one handed out last, in key order, or the first after a Rewind. Records are found again
    // by key, so Insert, Update and Find between two calls do not move the walk.
    [[nodiscard]] std::optional<Record> Next();
    void Rewind() { cursor_.clear(); }

    // Makes a run of operations one, for as long as the result lives: the index's upper levels are read once and
    // no operation takes locks of its own, and others wait until it ends. The store must outlive it.
    class Held {
    public:
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held();

    private:
        friend class RecordStore;
        Held(marketdb::TBtree& index, platform::File& data, platform::LockKind kind);

        marketdb::TBtree::Scope scope_;
        platform::FileLock data_;
    };
    [[nodiscard]] std::unique_ptr<Held> Hold();

    // The key of the record that Next gave last.
    [[nodiscard]] const marketdb::Key& CursorKey() const { return cursor_; }
    [[nodiscard]] int KeyLength() const { return layout_.keyLength; }

private:
    RecordStore(const StoreLayout& layout, std::unique_ptr<marketdb::TBtree> index, int tag, platform::File data);
    [[nodiscard]] std::optional<Record> ReadAt(std::int32_t offset);

    StoreLayout layout_;
    std::unique_ptr<marketdb::TBtree> index_;
    int tag_;
    platform::File data_;
    marketdb::Key cursor_;
};

// The key character of a request's kind: a service symbol has one request of each.
[[nodiscard]] char RequestKeyCharacter(char kind);
// The service symbol and the kind's key character.
[[nodiscard]] marketdb::Key RequestKey(std::string_view serviceSymbol, char kind);
// The service symbol, the kind, the day of "MM/DD/YY" (or -32768 when it is none) and the field number of a
// fundamental value, or 0. Nothing for a record date that is not a date.
[[nodiscard]] std::optional<marketdb::Key> ResponseKey(std::string_view serviceSymbol, std::uint8_t kind,
                                                       std::string_view date, std::int16_t second);
// The ticker, the article's id and its date text.
[[nodiscard]] marketdb::Key ArticleRequestKey(std::string_view ticker, std::string_view id, std::string_view date);

}  // namespace tickvane::service
