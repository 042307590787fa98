#include "transfer/engine/response_store.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <numeric>
#include <queue>

#include "platform/bytes.h"
#include "platform/replacement_file.h"

namespace tickvane::transfer {

namespace {

using platform::Load;
using platform::Store;

// A record in a run: the fixed part, then the texts.
constexpr std::size_t kKindOffset = 0;
constexpr std::size_t kSeriesOffset = 1;
constexpr std::size_t kDateOffset = 2;
constexpr std::size_t kOpenOffset = 4;
constexpr std::size_t kHighOffset = 8;
constexpr std::size_t kLowOffset = 12;
constexpr std::size_t kCloseOffset = 16;
constexpr std::size_t kVolumeOffset = 20;
constexpr std::size_t kOpenInterestOffset = 28;
constexpr std::size_t kPreviousOpenInterestOffset = 36;
constexpr std::size_t kDistributionOffset = 44;
constexpr std::size_t kBreadthValueOffset = 52;
constexpr std::size_t kSequenceOffset = 60;
constexpr std::size_t kTextLengthsOffset = 68;  // four 16-bit lengths
constexpr std::size_t kFixedSize = 76;

constexpr std::size_t kReadBlock = std::size_t{256} << 10;
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;

void Encode(const ResponseRecord& r, std::uint64_t sequence, std::string& out) {
    std::array<std::byte, kFixedSize> fixed{};
    Store<std::uint8_t>(fixed, kKindOffset, static_cast<std::uint8_t>(r.kind));
    Store<std::uint8_t>(fixed, kSeriesOffset, static_cast<std::uint8_t>(r.series));
    Store<std::int16_t>(fixed, kDateOffset, r.date.Number());
    Store<float>(fixed, kOpenOffset, r.open);
    Store<float>(fixed, kHighOffset, r.high);
    Store<float>(fixed, kLowOffset, r.low);
    Store<float>(fixed, kCloseOffset, r.close);
    Store<std::int64_t>(fixed, kVolumeOffset, r.volume);
    Store<std::int64_t>(fixed, kOpenInterestOffset, r.openInterest);
    Store<std::int64_t>(fixed, kPreviousOpenInterestOffset, r.previousOpenInterest);
    Store<std::int64_t>(fixed, kDistributionOffset, r.distribution);
    Store<std::int64_t>(fixed, kBreadthValueOffset, r.breadthValue);
    Store<std::uint64_t>(fixed, kSequenceOffset, sequence);
    const std::array<const std::string*, 4> texts{&r.ticker, &r.marketCode, &r.sourceSymbol, &r.description};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Store<std::uint16_t>(fixed, kTextLengthsOffset + 2 * i, static_cast<std::uint16_t>(texts[i]->size()));
    }
    out.append(platform::AsText(fixed));
    for (const std::string* text : texts) out += *text;
}

// The record that `bytes` begins with, and its size; nothing if `bytes` holds less than the whole record.
std::optional<std::size_t> Decode(platform::ByteView bytes, ResponseRecord& r, std::uint64_t& sequence) {
    if (bytes.size() < kFixedSize) return std::nullopt;
    std::array<std::uint16_t, 4> lengths{};
    std::size_t size = kFixedSize;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        lengths[i] = Load<std::uint16_t>(bytes, kTextLengthsOffset + 2 * i);
        size += lengths[i];
    }
    if (bytes.size() < size) return std::nullopt;
    r.kind = static_cast<RecordKind>(Load<std::uint8_t>(bytes, kKindOffset));
    r.series = static_cast<BreadthSeries>(Load<std::uint8_t>(bytes, kSeriesOffset));
    r.date = marketdb::CalendarDay(Load<std::int16_t>(bytes, kDateOffset));
    r.open = Load<float>(bytes, kOpenOffset);
    r.high = Load<float>(bytes, kHighOffset);
    r.low = Load<float>(bytes, kLowOffset);
    r.close = Load<float>(bytes, kCloseOffset);
    r.volume = Load<std::int64_t>(bytes, kVolumeOffset);
    r.openInterest = Load<std::int64_t>(bytes, kOpenInterestOffset);
    r.previousOpenInterest = Load<std::int64_t>(bytes, kPreviousOpenInterestOffset);
    r.distribution = Load<std::int64_t>(bytes, kDistributionOffset);
    r.breadthValue = Load<std::int64_t>(bytes, kBreadthValueOffset);
    sequence = Load<std::uint64_t>(bytes, kSequenceOffset);
    std::size_t offset = kFixedSize;
    const std::array<std::string*, 4> texts{&r.ticker, &r.marketCode, &r.sourceSymbol, &r.description};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i]->assign(platform::AsText(bytes.subspan(offset, lengths[i])));
        offset += lengths[i];
    }
    return size;
}

}  // namespace

// Reads one sorted run back, a block at a time.
class ResponseStore::RunReader {
public:
    RunReader(platform::File& file, Run run) : file_(file), next_(run.offset), end_(run.offset + run.size) {}

    // Moves to the next record; false at the end of the run or on a read error (then `failed`).
    [[nodiscard]] bool Advance(bool& failed) {
        for (;;) {
            const auto bytes = std::as_bytes(std::span(buffer_)).subspan(position_);
            if (const auto size = Decode(bytes, head_, sequence_)) {
                position_ += *size;
                return true;
            }
            if (next_ >= end_) return false;
            if (!Refill()) {
                failed = true;
                return false;
            }
        }
    }

    [[nodiscard]] const ResponseRecord& Head() const { return head_; }
    [[nodiscard]] ResponseRecord& Head() { return head_; }
    [[nodiscard]] std::uint64_t Sequence() const { return sequence_; }

private:
    [[nodiscard]] bool Refill() {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(position_));
        position_ = 0;
        const std::size_t kept = buffer_.size();
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(kReadBlock, end_ - next_));
        buffer_.resize(kept + wanted);
        const auto room = std::as_writable_bytes(std::span(buffer_)).subspan(kept);
        const auto count = platform::QOR_Read(file_, next_, room);
        if (!count || *count != wanted) return false;
        next_ += static_cast<std::int64_t>(wanted);
        return true;
    }

    platform::File& file_;
    std::int64_t next_;
    std::int64_t end_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    ResponseRecord head_;
    std::uint64_t sequence_ = 0;
};

// Merges the runs by key; among equal keys the record added last comes out, alone.
class ResponseStore::Merger {
public:
    Merger(platform::File& file, const std::vector<Run>& runs) {
        readers_.reserve(runs.size());
        for (const Run& run : runs) readers_.emplace_back(file, run);
        for (std::size_t i = 0; i < readers_.size(); ++i) {
            if (readers_[i].Advance(failed_)) heap_.push(i);
        }
    }

    [[nodiscard]] std::optional<ResponseRecord> Next() {
        while (!heap_.empty() && !failed_) {
            const std::size_t index = heap_.top();
            heap_.pop();
            ResponseRecord record = std::move(readers_[index].Head());
            if (readers_[index].Advance(failed_)) heap_.push(index);
            // A later record with the same key replaces this one.
            if (!heap_.empty() && SameStoreKey(readers_[heap_.top()].Head(), record)) continue;
            return record;
        }
        return std::nullopt;
    }

    [[nodiscard]] bool Failed() const { return failed_; }

private:
    struct Later {
        const std::vector<RunReader>* readers;
        bool operator()(std::size_t a, std::size_t b) const {
            const RunReader& x = (*readers)[a];
            const RunReader& y = (*readers)[b];
            if (PrecedesInStore(x.Head(), y.Head())) return false;
            if (PrecedesInStore(y.Head(), x.Head())) return true;
            return x.Sequence() > y.Sequence();
        }
    };

    std::vector<RunReader> readers_;
    std::priority_queue<std::size_t, std::vector<std::size_t>, Later> heap_{Later{&readers_}};
    bool failed_ = false;
};

ResponseStore::ResponseStore(platform::Path scratchDirectory, std::size_t memoryBudget)
    : scratchDirectory_(std::move(scratchDirectory)), memoryBudget_(memoryBudget) {}

ResponseStore::~ResponseStore() = default;

namespace {

bool KeyPrecedes(const auto& a, const auto& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (const int order = std::memcmp(a.ticker.data(), b.ticker.data(), a.ticker.size()); order != 0) return order < 0;
    if (a.series != b.series) return a.series < b.series;
    return a.date < b.date;
}

bool SameKey(const auto& a, const auto& b) {
    return !KeyPrecedes(a, b) && !KeyPrecedes(b, a);
}

}  // namespace

bool ResponseStore::Add(ResponseRecord record) {
    if (failed_ || reading_) return false;
    if (buffer_.capacity() == 0) {
        // Made once at full size, so that growing never holds twice the budget.
        buffer_.reserve(memoryBudget_);
        keys_.reserve(memoryBudget_ / (kFixedSize + sizeof(Key)) + 1);
    }
    Key key{.kind = record.kind,
            .series = record.series,
            .date = record.date.Number(),
            .offset = static_cast<std::uint32_t>(buffer_.size()),
            .sequence = sequence_};
    assert(record.ticker.size() < key.ticker.size());
    std::memcpy(key.ticker.data(), record.ticker.data(), std::min(record.ticker.size(), key.ticker.size() - 1));
    Encode(record, sequence_++, buffer_);
    keys_.push_back(key);
    ++added_;
    if (buffer_.size() + keys_.size() * sizeof(Key) >= memoryBudget_ && !SpillBuffer()) failed_ = true;
    return !failed_;
}

ResponseRecord ResponseStore::DecodeAt(const Key& key) const {
    ResponseRecord record;
    std::uint64_t sequence = 0;
    (void)Decode(std::as_bytes(std::span(buffer_)).subspan(key.offset), record, sequence);
    return record;
}

// Files mostly come in ticker and date order, which needs no sorting. Within a key, the order added stays.
bool ResponseStore::SortKeys() {
    bool ordered = true;
    for (std::size_t i = 1; i < keys_.size() && ordered; ++i) ordered = KeyPrecedes(keys_[i - 1], keys_[i]);
    if (ordered) return true;
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        if (KeyPrecedes(a, b)) return true;
        if (KeyPrecedes(b, a)) return false;
        return a.sequence < b.sequence;
    });
    return false;
}

bool ResponseStore::SpillBuffer() {
    if (keys_.empty()) return true;
    if (!scratch_) {
        scratch_ = platform::OpenScratchFile(scratchDirectory_);
        if (!scratch_) return false;
    }
    const Run run{.offset = scratchSize_};
    const auto write = [this](std::string_view bytes) {
        if (!platform::QOR_Write(scratch_, scratchSize_, platform::AsBytes(bytes))) return false;
        scratchSize_ += static_cast<std::int64_t>(bytes.size());
        return true;
    };
    if (SortKeys()) {
        if (!write(buffer_)) return false;
    } else {
        std::string block;
        block.reserve(kWriteBlock + 1024);
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            const bool replaced = i + 1 < keys_.size() && SameKey(keys_[i], keys_[i + 1]);
            if (!replaced) Encode(DecodeAt(keys_[i]), keys_[i].sequence, block);
            if (block.size() >= kWriteBlock || i + 1 == keys_.size()) {
                if (!write(block)) return false;
                block.clear();
            }
        }
    }
    runs_.push_back({.offset = run.offset, .size = scratchSize_ - run.offset});
    buffer_.clear();
    keys_.clear();
    return true;
}

bool ResponseStore::StartReading() {
    if (failed_) return false;
    reading_ = true;
    if (runs_.empty()) {
        (void)SortKeys();
        memoryPosition_ = 0;
        return true;
    }
    if (!SpillBuffer()) {
        failed_ = true;
        return false;
    }
    std::string().swap(buffer_);
    std::vector<Key>().swap(keys_);
    merger_ = std::make_unique<Merger>(scratch_, runs_);
    failed_ = merger_->Failed();
    return !failed_;
}

std::optional<ResponseRecord> ResponseStore::Next() {
    if (!reading_ || failed_) return std::nullopt;
    return merger_ ? NextFromRuns() : NextFromMemory();
}

std::optional<ResponseRecord> ResponseStore::NextFromMemory() {
    while (memoryPosition_ < keys_.size()) {
        const std::size_t i = memoryPosition_++;
        if (i + 1 < keys_.size() && SameKey(keys_[i], keys_[i + 1])) continue;
        return DecodeAt(keys_[i]);
    }
    return std::nullopt;
}

std::optional<ResponseRecord> ResponseStore::NextFromRuns() {
    auto record = merger_->Next();
    if (merger_->Failed()) failed_ = true;
    return failed_ ? std::nullopt : record;
}

}  // namespace tickvane::transfer
