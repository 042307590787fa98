#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "marketdb/tables/key.h"
#include "platform/file.h"
#include "platform/home.h"

// An index file (.ndx): up to five named tags, each a B-tree of fixed-length keys with a 32-bit value per key, in
// 512-byte pages. User lists are index files of their own; every table keeps its record directory and field indexes
// in one.
//
// Several objects, in this program and in others, may use one file at once. Each operation holds a lock on the file,
// reads the header and pages afresh, and writes what it changed before it returns; an operation that a crash cut
// short is undone by the next one, whoever runs it. A walk (First, Next, ...) goes on from the key it stood on, even
// when another writer changed the tree in between.
namespace tickvane::marketdb {

using platform::OpenMode;

inline constexpr int kMaxTags = 5;

class PageStore;

class TBtree {
public:
    // `name` gets the extension .ndx when it has none; a name without a directory lies in `directory`. Create
    // replaces an existing file. Test isBad afterwards.
    TBtree(std::string_view name, OpenMode mode, const platform::Path& directory = {});
    TBtree(const TBtree&) = delete;
    TBtree& operator=(const TBtree&) = delete;
    virtual ~TBtree();

    // True once the file could not be opened, is damaged, or a read or write failed. The log names the file.
    [[nodiscard]] bool isBad() const;
    [[nodiscard]] OpenMode GetMode() const { return mode_; }
    [[nodiscard]] const platform::Path& GetIndexPath() const;
    // False once the files this object has open were deleted or replaced: it goes on reading the old ones.
    [[nodiscard]] bool IsStillLinked() const;

    // The tag number 0..4, or -1 when the name is taken, all five are used, the key length is not 1..64, or the file
    // is read-only.
    [[nodiscard]] int CreateNdx(std::string_view tag, bool unique, int keyLength);
    // -1 when there is no such tag. Names compare without regard to case.
    [[nodiscard]] int OpenNdx(std::string_view tag);
    // Frees the tag's pages. False when there is no such tag or the file is read-only.
    [[nodiscard]] bool DeleteNdx(std::string_view tag);

    // 0 for an unused tag.
    [[nodiscard]] int KeyLength(int tag) const;
    [[nodiscard]] bool IsUnique(int tag) const;

    // The key of the tag's length.
    [[nodiscard]] Key MakeKey(int tag, const KeyBuilder& segments) const;

    // False when a unique tag holds an equal key already, and on failure. The cursor stands on the new key.
    [[nodiscard]] bool Insert(int tag, KeyView key, std::int32_t value);

    // Removes the key that has this value; true also when there is none.
    [[nodiscard]] bool Delete(int tag, KeyView key, std::int32_t value);

    // The value of the first key that equals `key`, or, when not exact, that begins with it. When there is none the
    // cursor stands where the key would go, on the first greater key.
    [[nodiscard]] std::optional<std::int32_t> Locate(int tag, KeyView key, bool exact);

    // Walks in key order. Next without a cursor is First, Prev without one is Last. Nothing at either end, where
    // the cursor stays.
    [[nodiscard]] std::optional<std::int32_t> First(int tag);
    [[nodiscard]] std::optional<std::int32_t> Last(int tag);
    [[nodiscard]] std::optional<std::int32_t> Next(int tag);
    [[nodiscard]] std::optional<std::int32_t> Prev(int tag);

    // The key and value at the cursor; an empty key and 0 when there is none.
    [[nodiscard]] Key CurrentKey(int tag) const;
    [[nodiscard]] std::int32_t CurrentVal(int tag) const;

    // Makes several operations one: others wait until it ends, and a crash undoes all of it. Scopes may nest; a
    // scope that could not get the lock is false, and then nothing in it can write.
    class Scope {
    public:
        Scope(TBtree& tree, platform::LockKind kind);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();
        explicit operator bool() const { return entered_; }

    private:
        TBtree& tree_;
        bool entered_ = false;
    };

    // Where a walk stands: on entry `index` of a leaf (1 and up), on the key in front of the leaf (0), or past the
    // last key (the leaf's count + 1). The key and value it stood on let it find its place again after changes.
    struct Cursor {
        std::uint32_t page = 0;
        int index = -1;  // -1: none
        Key key;
        std::int32_t value = 0;
        std::uint32_t leavesVisited = 0;
    };

protected:
    // For the table engine, whose data file changes within the same operations as the index.
    TBtree(std::string_view name, OpenMode mode, const platform::Path& directory, std::string_view dataExtension);
    [[nodiscard]] PageStore& Store() const { return *store_; }
    // Insert for a run of keys that nothing walks meanwhile: the tree changes as Insert changes it, the cursor stays.
    [[nodiscard]] bool InsertKeepingCursor(int tag, KeyView key, std::int32_t value);
    // Puts the cursor on the key with this value, where Insert leaves it.
    void PlaceCursorOn(int tag, KeyView key, std::int32_t value);
    [[nodiscard]] Cursor& CursorOf(int tag) { return cursors_.at(static_cast<std::size_t>(tag)); }
    [[nodiscard]] bool IsTag(int tag) const;

private:
    friend class BtreeOperations;
    struct PageCache;

    // The pages of the store's present operation; emptied when another one began.
    [[nodiscard]] PageCache& OperationPages();

    OpenMode mode_;
    std::unique_ptr<PageStore> store_;
    std::array<Cursor, kMaxTags> cursors_{};
    std::unique_ptr<PageCache> pages_;
};

}  // namespace tickvane::marketdb
