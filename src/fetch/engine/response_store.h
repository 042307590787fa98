#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/bytes.h"
#include "service/record_store.h"
#include "service/records.h"

// What the data service sent in one connection: qorrsp in the home, one record for each symbol, kind, day and field,
// read back in that order.
namespace tickvane::fetch {

// Offsets of a response's data, by kind.
namespace response {
inline constexpr std::size_t kSplitRatio = 27;
inline constexpr std::size_t kOpen = 27, kHigh = 31, kLow = 35, kClose = 39;
inline constexpr std::size_t kVolume = 43;
inline constexpr std::size_t kOpenInterest = 47;  // a fund's distribution in thousandths; or the day before's volume
inline constexpr std::size_t kPreviousOpenInterest = 51;
inline constexpr std::size_t kStatisticIndex = 27, kStatisticType = 29, kStatisticValue = 33;
inline constexpr std::size_t kDistributionAmount = 27;
inline constexpr std::size_t kFieldNumber = 27, kFieldValue = 33;
inline constexpr std::size_t kListBase = 27, kListBaseWidth = 4;
inline constexpr std::size_t kListMonthCode = 31, kListStrikeCode = 32;
inline constexpr std::size_t kListYear = 33, kListYearWidth = 3;
inline constexpr std::size_t kListExpiry = 36, kListExpiryWidth = 9;
inline constexpr std::size_t kListStrike = 45;
inline constexpr std::uint8_t kDistributionToRecompute = 21;
inline constexpr std::int32_t kIntegerValue = 1;
}  // namespace response

class ResponseStore {
public:
    // Recreated empty; nothing when it cannot be made.
    [[nodiscard]] static std::unique_ptr<ResponseStore> Recreate(const platform::Path& directory);
    // For reading what was received; nothing when it is missing or damaged.
    [[nodiscard]] static std::unique_ptr<ResponseStore> OpenToRead(const platform::Path& directory);

    // Stores a 55-byte response. Another response of the same key replaces it, except that two distributions of a
    // day add up. False, with a log line for an unreadable date, when it was not stored.
    [[nodiscard]] bool Add(platform::ByteView record);
    [[nodiscard]] std::int64_t Count() const { return count_; }

    // A run of operations as one (see service::RecordStore::Hold).
    [[nodiscard]] std::unique_ptr<service::RecordStore::Held> Hold() { return store_->Hold(); }

    // In key order: by service symbol, kind, day and field.
    [[nodiscard]] std::optional<service::RecordStore::Record> Next() { return store_->Next(); }

private:
    explicit ResponseStore(std::unique_ptr<service::RecordStore> store) : store_(std::move(store)) {}

    std::unique_ptr<service::RecordStore> store_;
    std::int64_t count_ = 0;
};

// The service symbol, date text and kind of a response.
[[nodiscard]] std::string ResponseSymbol(platform::ByteView record);
[[nodiscard]] std::string ResponseDate(platform::ByteView record);
[[nodiscard]] std::uint8_t ResponseKindOf(platform::ByteView record);

}  // namespace tickvane::fetch
