/*
 * Holds one ticker's drawings in memory and merges them with the file when they are written.
 * Loading keeps each drawing together with its encoded bytes, and a later difference between the
 * two is how an edit is found. A write locks the file, reads it afresh, lets Plan work out the
 * merged contents, replaces the file, and only then lets Apply change the set. Id 0 stands for a
 * drawing that has not been stored; deletions are remembered by id until a write succeeds.
 */
#include "drawings/ticker_attributes.h"

#include <algorithm>
#include <chrono>

#include "drawings/attribute_file.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/replacement_file.h"
#include "platform/text.h"

namespace tickvane::drawings {
namespace {

constexpr std::string_view kRealtimeExtension = "rta";
constexpr std::string_view kHistoricalExtension = "atr";
// A writer that keeps finding the file replaced by another gives up after this long.
constexpr auto kStaleFilePatience = std::chrono::seconds(10);

std::string_view ExtensionOf(std::string_view requested) {
    return platform::EqualsIgnoringCase(requested, kRealtimeExtension) ? kRealtimeExtension : kHistoricalExtension;
}

// Reads through the handle that is already open and locked, not by path, so the bytes come from
// the very file that the lock covers. A short read counts as a failure.
std::optional<std::string> ReadAll(platform::File& file) {
    const auto size = file.Size();
    if (!size) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(*size), '\0');
    const auto read = platform::QOR_Read(file, 0, std::as_writable_bytes(std::span(bytes)));
    if (!read || *read != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace

TickerAttributes::TickerAttributes(std::string_view symbol, std::string_view extension)
    : TickerAttributes(symbol, extension, platform::FirstLocalPath(platform::GetEquityPaths())) {}

TickerAttributes::TickerAttributes(std::string_view symbol, std::string_view extension, const platform::Path& directory)
    : symbol_(platform::ToUpper(symbol)), validSymbol_(platform::IsSafeFileName(symbol_)) {
    // An invalid symbol leaves the path empty and the set unloaded; Write checks the same flag
    // before it touches the disk.
    if (!validSymbol_) return;
    path_ = platform::ResolveName(directory, symbol_ + "." + std::string(ExtensionOf(extension)));
    Load();
}

TickerAttributes::~TickerAttributes() = default;

void TickerAttributes::Load() {
    if (!platform::QOR_Access(path_)) return;
    const auto bytes = platform::ReadWholeFile(path_);
    const auto contents = bytes ? DecodeAttributes(*bytes) : std::nullopt;
    if (!contents) {
        // The set stays empty but usable. Write decodes the file again and refuses to replace it
        // while it still cannot be decoded.
        unreadable_ = true;
        return;
    }
    for (const Attribute& attribute : contents->attributes) {
        // The encoding is kept as the baseline that Plan compares with.
        stored_[attribute.Id()] = EncodeAttribute(attribute);
        attributes_.push_back(std::make_unique<Attribute>(attribute));
    }
}

Attribute* TickerAttributes::GetFirstAttribute(AttributeCursor& cursor) {
    cursor.next = 0;
    return GetNextAttribute(cursor);
}

Attribute* TickerAttributes::GetNextAttribute(AttributeCursor& cursor) {
    while (cursor.next < attributes_.size()) {
        // The cursor is an index, not an iterator, so it stays valid when drawings are added
        // during the walk, and those are visited too.
        Attribute* attribute = attributes_[cursor.next++].get();
        if (attribute != nullptr) return attribute;
    }
    return nullptr;
}

std::vector<Attribute*> TickerAttributes::All() {
    std::vector<Attribute*> all;
    all.reserve(attributes_.size());
    for (const std::unique_ptr<Attribute>& attribute : attributes_)
        if (attribute != nullptr) all.push_back(attribute.get());
    return all;
}

bool TickerAttributes::IsEmpty() const {
    return Count() == 0;
}

std::size_t TickerAttributes::Count() const {
    return static_cast<std::size_t>(std::ranges::count_if(attributes_, [](const auto& a) { return a != nullptr; }));
}

Attribute& TickerAttributes::AddAttribute(Attribute attribute) {
    // Any id the caller brought along is dropped; the real one comes from the file's counter at
    // the next write, so that two holders do not choose the same id.
    attribute.SetId(0);
    // Each drawing has its own allocation, so the returned reference survives the growth of the
    // vector.
    attributes_.push_back(std::make_unique<Attribute>(std::move(attribute)));
    changed_ = true;
    return *attributes_.back();
}

void TickerAttributes::DelAttribute(const Attribute* attribute) {
    const auto found = std::ranges::find_if(attributes_, [&](const auto& a) { return a.get() == attribute; });
    if (found == attributes_.end()) return;
    // A drawing with id 0 was never on file, so there is nothing to remove from it later.
    if ((*found)->Id() != 0) deleted_.push_back((*found)->Id());
    // Only the place is emptied. Erasing it would shift the later drawings and make a walk in
    // progress skip one.
    found->reset();
    changed_ = true;
}

// Works on a decoded copy and changes nothing in this set, so a write that fails afterwards loses
// no edits and can be tried again. Gives nothing when the stored bytes cannot be decoded.
std::optional<TickerAttributes::MergePlan> TickerAttributes::Plan(std::string_view stored) const {
    auto contents = DecodeAttributes(stored);
    if (!contents) return std::nullopt;
    MergePlan plan;
    auto& onFile = contents->attributes;
    const auto findOnFile = [&](std::uint32_t id) {
        return std::ranges::find_if(onFile, [id](const Attribute& a) { return a.Id() == id; });
    };
    const auto deletedHere = [&](std::uint32_t id) { return std::ranges::find(deleted_, id) != deleted_.end(); };
    for (std::uint32_t id : deleted_) {
        if (const auto found = findOnFile(id); found != onFile.end()) onFile.erase(found);
    }
    // Drawings that other holders stored join this set.
    for (const Attribute& attribute : onFile) {
        // This must run before the loop below appends new drawings. Their fresh ids are not yet
        // known in this set, so they would be taken for another holder's and join a second time.
        const bool known =
            std::ranges::any_of(attributes_, [&](const auto& a) { return a && a->Id() == attribute.Id(); });
        if (!known && !deletedHere(attribute.Id())) plan.joined.push_back(attribute);
    }
    for (const auto& attribute : attributes_) {
        if (attribute == nullptr) continue;
        if (attribute->Id() == 0) {
            // Ids come from the counter just read under the lock. If it stands at 7, two new
            // drawings get 7 and 8, and 9 is stored. The set's own drawing keeps id 0 until Apply.
            plan.newIds.emplace_back(attribute.get(), contents->nextId);
            onFile.push_back(*attribute);
            onFile.back().SetId(contents->nextId++);
            continue;
        }
        const auto before = stored_.find(attribute->Id());
        // Not edited here, so whatever the file now says stands, be it another holder's edit or a
        // deletion.
        if (before != stored_.end() && before->second == EncodeAttribute(*attribute)) continue;
        // Edited here: this version replaces the stored one, and comes back if another holder deleted it.
        if (const auto found = findOnFile(attribute->Id()); found != onFile.end()) {
            *found = *attribute;
        } else {
            onFile.push_back(*attribute);
        }
    }
    plan.contents = std::move(*contents);
    return plan;
}

void TickerAttributes::Apply(MergePlan plan) {
    // The ids come first: the sweep at the end frees each drawing whose id is not on file, and id
    // 0 never is. The pointers come from Plan, so no drawing may be freed between the two calls.
    for (const auto& [attribute, id] : plan.newIds) attribute->SetId(id);
    for (Attribute& attribute : plan.joined) attributes_.push_back(std::make_unique<Attribute>(std::move(attribute)));
    stored_.clear();
    for (const Attribute& attribute : plan.contents.attributes) stored_[attribute.Id()] = EncodeAttribute(attribute);
    // What another holder deleted leaves this set too, so that the set is what the file holds; a walk in progress
    // skips the freed places.
    for (auto& attribute : attributes_) {
        if (attribute != nullptr && !stored_.contains(attribute->Id())) attribute.reset();
    }
    deleted_.clear();
    changed_ = false;
    unreadable_ = false;
}

WriteResult TickerAttributes::Write() {
    if (!validSymbol_) return WriteResult::InvalidSymbol;
    // Without a change here the file is not even opened, so what other holders stored is not
    // picked up either.
    if (!changed_) return WriteResult::Unchanged;
    // The lock is on the file itself; a writer that renamed its replacement over the file while we waited leaves us
    // the old one, so we open the new one and lock again.
    const auto deadline = std::chrono::steady_clock::now() + kStaleFilePatience;
    while (std::chrono::steady_clock::now() < deadline) {
        platform::File file = platform::OpenOrCreate(path_);
        if (!file) return WriteResult::Failed;
        const platform::FileLock lock(file, platform::LockKind::Exclusive);
        if (!lock) return WriteResult::Failed;
        // Leaving the pass releases the lock and closes the old file before the path is opened
        // again.
        if (!file.IsStillLinked()) continue;
        const auto stored = ReadAll(file);
        if (!stored) return WriteResult::Failed;
        auto plan = Plan(*stored);
        if (!plan) return WriteResult::Unreadable;
        // The lock is still held here, so the contents merged from this reading are not overtaken
        // by another writer that takes the same lock.
        if (!platform::ReplaceFile(path_, EncodeAttributes(plan->contents))) return WriteResult::Failed;
        Apply(std::move(*plan));
        return WriteResult::Written;
    }
    return WriteResult::Failed;
}

}  // namespace tickvane::drawings
