#include "marketdb/tables/journal.h"

#include <algorithm>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "platform/bytes.h"
#include "platform/log.h"

namespace tickvane::marketdb {
namespace {

using platform::ByteView;

// A record: kind, file number, offset (the size for kSize), length, the bytes, and a check sum of all before it.
constexpr std::uint8_t kSize = 'S';
constexpr std::uint8_t kRange = 'R';
constexpr std::size_t kRecordHead = 1 + 1 + 8 + 4;
constexpr std::size_t kCheckSize = 4;
constexpr std::uint32_t kLongestRange = 1 << 20;

std::uint32_t CheckSum(ByteView bytes) {
    std::uint32_t hash = 2166136261U;
    for (const std::byte b : bytes) hash = (hash ^ std::to_integer<std::uint8_t>(b)) * 16777619U;
    return hash;
}

std::vector<std::byte> MakeRecord(std::uint8_t kind, std::uint8_t id, std::int64_t offset, ByteView bytes) {
    std::vector<std::byte> record(kRecordHead + bytes.size() + kCheckSize);
    platform::Store<std::uint8_t>(record, 0, kind);
    platform::Store<std::uint8_t>(record, 1, id);
    platform::Store<std::int64_t>(record, 2, offset);
    platform::Store<std::uint32_t>(record, 10, static_cast<std::uint32_t>(bytes.size()));
    std::ranges::copy(bytes, record.begin() + kRecordHead);
    const std::size_t body = kRecordHead + bytes.size();
    platform::Store<std::uint32_t>(record, body, CheckSum(ByteView(record).first(body)));
    return record;
}

struct Saved {
    std::uint8_t kind;
    std::uint8_t id;
    std::int64_t offset;
    std::vector<std::byte> bytes;
};

// The whole records of a journal; a record that a crash cut short ends the list.
std::vector<Saved> ReadRecords(ByteView journal) {
    std::vector<Saved> records;
    std::size_t at = 0;
    while (at + kRecordHead + kCheckSize <= journal.size()) {
        const auto length = platform::Load<std::uint32_t>(journal, at + 10);
        if (length > kLongestRange || at + kRecordHead + length + kCheckSize > journal.size()) break;
        const std::size_t body = kRecordHead + length;
        if (platform::Load<std::uint32_t>(journal, at + body) != CheckSum(journal.subspan(at, body))) break;
        const auto bytes = journal.subspan(at + kRecordHead, length);
        records.push_back({platform::Load<std::uint8_t>(journal, at),
                           platform::Load<std::uint8_t>(journal, at + 1),
                           platform::Load<std::int64_t>(journal, at + 2),
                           {bytes.begin(), bytes.end()}});
        at += body + kCheckSize;
    }
    return records;
}

// What makes the records unbelievable, or nothing. A change only adds to its files, so each saved size lies within
// the file as it is now, and each saved range within the size its file had before the change: a record that
// reaches further comes from damage, and undoing it would write where the file never held anything.
std::optional<std::string> Unbelievable(std::span<const Saved> records, std::span<platform::File* const> files) {
    std::vector<std::optional<std::int64_t>> before(files.size());
    for (const Saved& record : records) {
        if (record.id >= files.size() || files[record.id] == nullptr) continue;
        const std::int64_t now = files[record.id]->Size().value_or(0);
        const std::string name = files[record.id]->GetPath().string();
        if (record.kind == kSize) {
            if (record.offset < 0 || record.offset > now)
                return fmt::format("it gives {} a size of {} bytes, where it holds {}", name, record.offset, now);
            before[record.id] = record.offset;
        } else if (record.kind == kRange) {
            const std::int64_t limit = before[record.id].value_or(now);
            const auto length = static_cast<std::int64_t>(record.bytes.size());
            if (record.offset < 0 || record.offset > limit - length)
                return fmt::format("it saves bytes {} to {} of {}, which held {}", record.offset,
                                   record.offset + length, name, limit);
        } else {
            return fmt::format("it holds a record of an unknown kind for {}", name);
        }
    }
    return std::nullopt;
}

}  // namespace

bool Journal::IsPending() const {
    if (file_.IsOpen()) return end_ > 0 || file_.Size().value_or(0) > 0;
    const auto attributes = platform::QOR_GetFileAttr(path_);
    return attributes && attributes->size > 0;
}

bool Journal::Recover(std::span<platform::File* const> files) {
    const auto contents = platform::ReadWholeFile(path_);
    if (!contents) return false;
    const auto records = ReadRecords(platform::AsBytes(*contents));
    if (const auto reason = Unbelievable(records, files)) {
        platform::LogMessage(platform::Show::No, "The journal %s is damaged: %s; nothing was undone.", path_.string(),
                             *reason);
        return false;
    }
    // Newest first, so that the oldest saved bytes of a range are the ones that stay.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (record->id >= files.size() || files[record->id] == nullptr) continue;
        platform::File& file = *files[record->id];
        const bool done = record->kind == kSize ? platform::QOR_ChangeSize(file, record->offset)
                                                : platform::QOR_Write(file, record->offset, record->bytes);
        if (!done) return false;
    }
    if (!records.empty())
        platform::LogMessage(platform::Show::No, "Undid an unfinished change recorded in %s.", path_.string());
    if (!file_.IsOpen()) {
        file_ = platform::OpenOrCreate(path_);
        if (!file_) return false;
    }
    end_ = 0;
    return platform::QOR_ChangeSize(file_, 0);
}

bool Journal::SaveSize(std::uint8_t id, std::int64_t size) {
    return Append(MakeRecord(kSize, id, size, {}));
}

bool Journal::SaveRange(std::uint8_t id, std::int64_t offset, ByteView bytes) {
    return Append(MakeRecord(kRange, id, offset, bytes));
}

bool Journal::Append(std::vector<std::byte> record) {
    if (!file_.IsOpen()) {
        file_ = platform::OpenOrCreate(path_);
        if (!file_) return false;
        end_ = file_.Size().value_or(0);
    }
    if (!platform::QOR_Write(file_, end_, record)) return false;
    end_ += static_cast<std::int64_t>(record.size());
    return true;
}

bool Journal::Finish() {
    if (end_ == 0) return true;
    end_ = 0;
    return platform::QOR_ChangeSize(file_, 0);
}

}  // namespace tickvane::marketdb
