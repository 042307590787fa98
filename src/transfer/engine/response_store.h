#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "transfer/formats/response_record.h"

namespace tickvane::transfer {

// The ticker of a stored record has at most 16 characters.
inline constexpr std::size_t kMaxStoredTicker = 16;

// Where an encoded record lies among others, with what orders it. Of two records with the same key, the one that lies
// later was added later.
struct StoreKey {
    RecordKind kind = RecordKind::Price;
    BreadthSeries series = BreadthSeries::None;
    std::int16_t date = 0;
    std::array<char, kMaxStoredTicker + 1> ticker{};
    std::uint32_t offset = 0;
};

// Records encoded apart from the store, on any thread, for a store to take at once in their order.
class ResponseBatch {
public:
    void Add(const ResponseRecord& record);

private:
    friend class ResponseStore;
    std::string bytes_;
    std::vector<StoreKey> keys_;  // offsets into bytes_
};

// The records of one import, given back sorted by kind, ticker (and breadth series) and date, whatever the order in
// which they came. Of records with the same key the last one added wins. Memory stays within the budget: what does
// not fit is sorted into runs in a scratch file that has no name, so that nothing is left behind, and the runs are
// merged while reading.
class ResponseStore {
public:
    // `scratchDirectory` is where runs go when the budget is exceeded.
    explicit ResponseStore(platform::Path scratchDirectory, std::size_t memoryBudget = kDefaultBudget);
    ResponseStore(const ResponseStore&) = delete;
    ResponseStore& operator=(const ResponseStore&) = delete;
    ~ResponseStore();

    static constexpr std::size_t kDefaultBudget = std::size_t{64} << 20;

    static constexpr std::size_t kMaxTicker = kMaxStoredTicker;

    // False once the scratch file could not be written; the store is then of no use.
    [[nodiscard]] bool Add(const ResponseRecord& record);
    // The batch's records, as if added one by one in its order.
    [[nodiscard]] bool Add(const ResponseBatch& batch);

    // The records added, replaced ones included.
    [[nodiscard]] std::int64_t Count() const { return added_; }

    // Ends adding and starts reading from the first record. False if the scratch file failed.
    [[nodiscard]] bool StartReading();

    // The next record in key order, into `record`, whose buffers are reused. False at the end or when the scratch
    // file could not be read (see Failed).
    [[nodiscard]] bool Next(ResponseRecord& record);

    [[nodiscard]] bool Failed() const { return failed_; }

    // The import files that records name by number (ResponseRecord::sourceFile), so that a record refused later can
    // be traced to its line. `textLines`: the numbers count the file's lines, not DIF tuples.
    struct Source {
        platform::Path path;
        bool textLines = true;
    };
    [[nodiscard]] std::uint32_t AddSource(platform::Path path, bool textLines);
    // Null for 0 or a number not given.
    [[nodiscard]] const Source* SourceOf(std::uint32_t number) const;

private:
    using Key = StoreKey;
    struct Run {
        std::int64_t offset = 0;
        std::int64_t size = 0;
    };
    class RunReader;
    class Merger;

    // Each of the two buffers, the one that fills and the one being written, holds half the budget.
    [[nodiscard]] std::size_t BufferBudget() const { return memoryBudget_ / 2; }
    void ReserveBuffer();
    [[nodiscard]] bool Full() const;
    // Hands the buffer over to be written as a run, once the run before is written.
    [[nodiscard]] bool SpillBuffer();
    // Waits for the run being written; false if it could not be.
    [[nodiscard]] bool AwaitSpill();
    // On the spilling thread: only it touches the scratch file and the runs until the spill is awaited.
    [[nodiscard]] bool WriteRun(const std::string& buffer, std::vector<Key>& keys);
    // True if the keys were in order already, without a key twice.
    static bool SortKeys(std::vector<Key>& keys);
    // The size of the record.
    static std::size_t DecodeAt(const std::string& buffer, const Key& key, ResponseRecord& record);
    [[nodiscard]] bool NextFromMemory(ResponseRecord& record);
    [[nodiscard]] bool NextFromRuns(ResponseRecord& record);

    platform::Path scratchDirectory_;
    std::size_t memoryBudget_;
    std::string buffer_;  // the records added since the last run, encoded
    std::vector<Key> keys_;
    std::int64_t added_ = 0;
    std::string spillBuffer_;  // the buffer being written, and its keys
    std::vector<Key> spillKeys_;
    std::future<bool> spilling_;
    bool spilled_ = false;  // a run was handed over
    platform::File scratch_;
    std::int64_t scratchSize_ = 0;
    std::vector<Run> runs_;
    bool failed_ = false;
    bool reading_ = false;
    std::size_t memoryPosition_ = 0;
    std::unique_ptr<Merger> merger_;
    std::vector<Source> sources_;
};

}  // namespace tickvane::transfer
