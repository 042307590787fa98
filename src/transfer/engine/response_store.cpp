#include "transfer/engine/response_store.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <numeric>
#include <queue>
#include <utility>

#include "platform/bytes.h"
#include "platform/replacement_file.h"
#include "transfer/engine/record_codec.h"

namespace tickvane::transfer {

namespace {

constexpr std::size_t kReadBlock = std::size_t{256} << 10;
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;
// The fixed part and the ticker's length.
constexpr std::size_t kSmallestRecord = 7;

}  // namespace

// Reads one sorted run back, a block at a time.
class ResponseStore::RunReader {
public:
    RunReader(platform::File& file, Run run) : file_(file), next_(run.offset), end_(run.offset + run.size) {}

    // Moves to the next record; false at the end of the run or on a read error (then `failed`).
    [[nodiscard]] bool Advance(bool& failed) {
        for (;;) {
            const auto bytes = std::as_bytes(std::span(buffer_)).subspan(position_);
            if (const auto size = DecodeRecord(bytes, head_)) {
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
};

// Merges the runs by key; among equal keys the record added last comes out, alone. A run holds each key once, and
// of two runs the later one was added later.
class ResponseStore::Merger {
public:
    Merger(platform::File& file, const std::vector<Run>& runs) {
        readers_.reserve(runs.size());
        for (const Run& run : runs) readers_.emplace_back(file, run);
        for (std::size_t i = 0; i < readers_.size(); ++i) {
            if (readers_[i].Advance(failed_)) heap_.push(i);
        }
    }

    // Runs of files that come in key order follow one another: the run that gave the last record stays out of the
    // heap while its records still come first, which spares the heap a push and a pop for each.
    [[nodiscard]] bool Next(ResponseRecord& record) {
        while (!failed_) {
            if (!current_) {
                if (heap_.empty()) return false;
                current_ = heap_.top();
                heap_.pop();
            }
            const std::size_t index = *current_;
            // Copied, not swapped: the head is decoded afresh, and a copy keeps every text buffer where it is.
            record = readers_[index].Head();
            if (!readers_[index].Advance(failed_)) {
                current_.reset();
            } else if (!heap_.empty() && Later{&readers_}(index, heap_.top())) {
                heap_.push(index);
                current_.reset();
            }
            // A later record with the same key replaces this one.
            if (const ResponseRecord* next = NextHead(); next != nullptr && SameStoreKey(*next, record)) continue;
            return true;
        }
        return false;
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
            return a > b;
        }
    };

    // The record that comes out next, if any.
    [[nodiscard]] const ResponseRecord* NextHead() const {
        if (current_) return &readers_[*current_].Head();
        return heap_.empty() ? nullptr : &readers_[heap_.top()].Head();
    }

    std::vector<RunReader> readers_;
    std::priority_queue<std::size_t, std::vector<std::size_t>, Later> heap_{Later{&readers_}};
    std::optional<std::size_t> current_;  // the run that comes first, kept out of the heap
    bool failed_ = false;
};

ResponseStore::ResponseStore(platform::Path scratchDirectory, std::size_t memoryBudget)
    : scratchDirectory_(std::move(scratchDirectory)), memoryBudget_(memoryBudget) {}

ResponseStore::~ResponseStore() {
    (void)AwaitSpill();
}

namespace {

bool KeyPrecedes(const auto& a, const auto& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (const int order = std::memcmp(a.ticker.data(), b.ticker.data(), a.ticker.size()); order != 0) return order < 0;
    if (a.series != b.series) return a.series < b.series;
    return a.date < b.date;
}

bool SameKey(const auto& a, const auto& b) {
    return a.date == b.date && a.kind == b.kind && a.series == b.series && a.ticker == b.ticker;
}

StoreKey KeyOf(const ResponseRecord& record, std::size_t offset) {
    StoreKey key{.kind = record.kind,
                 .series = record.series,
                 .date = record.date.Number(),
                 .offset = static_cast<std::uint32_t>(offset)};
    assert(record.ticker.size() < key.ticker.size());
    std::memcpy(key.ticker.data(), record.ticker.data(), std::min(record.ticker.size(), key.ticker.size() - 1));
    return key;
}

}  // namespace

void ResponseBatch::Add(const ResponseRecord& record) {
    keys_.push_back(KeyOf(record, bytes_.size()));
    EncodeRecord(record, bytes_);
}

std::uint32_t ResponseStore::AddSource(platform::Path path, bool textLines) {
    sources_.push_back({.path = std::move(path), .textLines = textLines});
    return static_cast<std::uint32_t>(sources_.size());
}

const ResponseStore::Source* ResponseStore::SourceOf(std::uint32_t number) const {
    return number == 0 || number > sources_.size() ? nullptr : &sources_[number - 1];
}

void ResponseStore::ReserveBuffer() {
    if (buffer_.capacity() != 0) return;
    // Made once at full size, so that growing never holds more than the budget.
    buffer_.reserve(BufferBudget());
    keys_.reserve(BufferBudget() / (kSmallestRecord + sizeof(Key)) + 1);
}

bool ResponseStore::Full() const {
    return buffer_.size() + keys_.size() * sizeof(Key) >= BufferBudget();
}

bool ResponseStore::Add(const ResponseRecord& record) {
    if (failed_ || reading_) return false;
    ReserveBuffer();
    keys_.push_back(KeyOf(record, buffer_.size()));
    EncodeRecord(record, buffer_);
    ++added_;
    if (Full() && !SpillBuffer()) failed_ = true;
    return !failed_;
}

// The buffer takes as much of the batch at a time as adding its records one by one would have before spilling.
bool ResponseStore::Add(const ResponseBatch& batch) {
    if (failed_ || reading_) return false;
    ReserveBuffer();
    const std::vector<Key>& keys = batch.keys_;
    std::size_t next = 0;
    while (next < keys.size()) {
        std::size_t used = buffer_.size() + keys_.size() * sizeof(Key);
        std::size_t end = next;
        while (end < keys.size() && used < BufferBudget()) {
            const std::size_t after = end + 1 < keys.size() ? keys[end + 1].offset : batch.bytes_.size();
            used += after - keys[end].offset + sizeof(Key);
            ++end;
        }
        const std::size_t from = keys[next].offset;
        const std::size_t to = end < keys.size() ? keys[end].offset : batch.bytes_.size();
        const std::size_t base = buffer_.size();
        buffer_.append(batch.bytes_, from, to - from);
        for (std::size_t i = next; i < end; ++i) {
            keys_.push_back(keys[i]);
            keys_.back().offset = static_cast<std::uint32_t>(base + keys[i].offset - from);
        }
        added_ += static_cast<std::int64_t>(end - next);
        next = end;
        if (Full() && !SpillBuffer()) {
            failed_ = true;
            break;
        }
    }
    return !failed_;
}

std::size_t ResponseStore::DecodeAt(const std::string& buffer, const Key& key, ResponseRecord& record) {
    return DecodeRecord(std::as_bytes(std::span(buffer)).subspan(key.offset), record).value_or(0);
}

// Files mostly come in ticker and date order, which needs no sorting. Within a key, the order added stays.
bool ResponseStore::SortKeys(std::vector<Key>& keys) {
    bool ordered = true;
    for (std::size_t i = 1; i < keys.size() && ordered; ++i) ordered = KeyPrecedes(keys[i - 1], keys[i]);
    if (ordered) return true;
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (KeyPrecedes(a, b)) return true;
        if (KeyPrecedes(b, a)) return false;
        return a.offset < b.offset;
    });
    return false;
}

// The buffer is written on a thread of its own while the other one fills.
bool ResponseStore::SpillBuffer() {
    if (keys_.empty()) return true;
    if (!AwaitSpill()) return false;
    std::swap(buffer_, spillBuffer_);
    std::swap(keys_, spillKeys_);
    buffer_.clear();
    keys_.clear();
    ReserveBuffer();
    spilled_ = true;
    spilling_ = std::async(std::launch::async, [this] { return WriteRun(spillBuffer_, spillKeys_); });
    return true;
}

bool ResponseStore::AwaitSpill() {
    return !spilling_.valid() || spilling_.get();
}

bool ResponseStore::WriteRun(const std::string& buffer, std::vector<Key>& keys) {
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
    if (SortKeys(keys)) {
        if (!write(buffer)) return false;
    } else {
        std::string block;
        block.reserve(kWriteBlock + 1024);
        ResponseRecord record;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const bool replaced = i + 1 < keys.size() && SameKey(keys[i], keys[i + 1]);
            if (!replaced) block.append(buffer, keys[i].offset, DecodeAt(buffer, keys[i], record));
            if (block.size() >= kWriteBlock || i + 1 == keys.size()) {
                if (!write(block)) return false;
                block.clear();
            }
        }
    }
    runs_.push_back({.offset = run.offset, .size = scratchSize_ - run.offset});
    return true;
}

bool ResponseStore::StartReading() {
    if (failed_) return false;
    reading_ = true;
    if (!spilled_) {
        (void)SortKeys(keys_);
        memoryPosition_ = 0;
        return true;
    }
    if (!SpillBuffer() || !AwaitSpill()) {
        failed_ = true;
        return false;
    }
    for (std::string* buffer : {&buffer_, &spillBuffer_}) std::string().swap(*buffer);
    for (std::vector<Key>* keys : {&keys_, &spillKeys_}) std::vector<Key>().swap(*keys);
    merger_ = std::make_unique<Merger>(scratch_, runs_);
    failed_ = merger_->Failed();
    return !failed_;
}

bool ResponseStore::Next(ResponseRecord& record) {
    if (!reading_ || failed_) return false;
    return merger_ ? NextFromRuns(record) : NextFromMemory(record);
}

bool ResponseStore::NextFromMemory(ResponseRecord& record) {
    while (memoryPosition_ < keys_.size()) {
        const std::size_t i = memoryPosition_++;
        if (i + 1 < keys_.size() && SameKey(keys_[i], keys_[i + 1])) continue;
        DecodeAt(buffer_, keys_[i], record);
        return true;
    }
    return false;
}

bool ResponseStore::NextFromRuns(ResponseRecord& record) {
    const bool found = merger_->Next(record);
    if (merger_->Failed()) failed_ = true;
    return found && !failed_;
}

}  // namespace tickvane::transfer
