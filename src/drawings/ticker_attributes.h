#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawings/attribute.h"
#include "drawings/attribute_file.h"
#include "platform/home.h"

namespace tickvane::drawings {

// Where a walk over a set stands. Each walk has its own, so walks may nest.
struct AttributeCursor {
    std::size_t next = 0;
};

enum class WriteResult {
    Written,
    Unchanged,      // nothing to store
    Unreadable,     // the stored file is damaged or of a later version; it was left as it is
    Failed,         // the file could not be locked, read or replaced; the log says why
    InvalidSymbol,  // the symbol cannot name a file
};

// The drawings of one ticker, stored as SYMBOL.atr (realtime: SYMBOL.rta) in the first equity directory. Several
// programs may hold one ticker's set: a Write stores only this holder's additions, edits and deletions, over what the
// file holds by then.
class TickerAttributes {
public:
    // `extension` "atr" or "rta"; any other text means "atr". A missing file is an empty set, and nothing is created.
    explicit TickerAttributes(std::string_view symbol, std::string_view extension = "atr");
    // The same in a given directory.
    TickerAttributes(std::string_view symbol, std::string_view extension, const platform::Path& directory);
    TickerAttributes(const TickerAttributes&) = delete;
    TickerAttributes& operator=(const TickerAttributes&) = delete;
    ~TickerAttributes();

    [[nodiscard]] const std::string& Symbol() const { return symbol_; }
    [[nodiscard]] const platform::Path& FilePath() const { return path_; }
    // Whether the stored file could not be read when the set was loaded.
    [[nodiscard]] bool WasUnreadable() const { return unreadable_; }

    // In the order of addition; null at the end. A drawing deleted during a walk is skipped.
    [[nodiscard]] Attribute* GetFirstAttribute(AttributeCursor& cursor);
    [[nodiscard]] Attribute* GetNextAttribute(AttributeCursor& cursor);
    // Every drawing, in the order of addition. The pointers hold until the next DelAttribute or Write.
    [[nodiscard]] std::vector<Attribute*> All();
    [[nodiscard]] bool IsEmpty() const;
    [[nodiscard]] std::size_t Count() const;

    // The set owns the drawing from now on. Both mark the set changed; an edit of a drawing must be marked with
    // SetChanged.
    Attribute& AddAttribute(Attribute attribute);
    // Frees the drawing; `attribute` must belong to this set.
    void DelAttribute(const Attribute* attribute);

    [[nodiscard]] bool IsChanged() const { return changed_; }
    void SetChanged(bool changed = true) { changed_ = changed; }

    // Stores the set if it changed. Afterwards the set is what the file holds: drawings that other holders stored
    // meanwhile are added, and those they deleted are freed, unless this holder edited them.
    [[nodiscard]] WriteResult Write();

private:
    // What a Write stores, and what it then changes in this set.
    struct MergePlan {
        AttributeFileContents contents;
        std::vector<std::pair<Attribute*, std::uint32_t>> newIds;
        std::vector<Attribute> joined;  // stored by other holders
    };

    void Load();
    [[nodiscard]] std::optional<MergePlan> Plan(std::string_view stored) const;
    void Apply(MergePlan plan);

    std::string symbol_;
    platform::Path path_;
    bool validSymbol_ = false;
    bool unreadable_ = false;
    bool changed_ = false;
    std::vector<std::unique_ptr<Attribute>> attributes_;  // null where a drawing was deleted
    std::map<std::uint32_t, std::string> stored_;         // each stored drawing as it was last read or written
    std::vector<std::uint32_t> deleted_;
};

}  // namespace tickvane::drawings
