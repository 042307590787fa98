#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/price_data.h"
#include "platform/bytes.h"

// The stored forms of a price file: header days, prices in the four storage types, and whole records.
namespace tickvane::marketdb {

inline constexpr std::size_t kBlockSize = 512;
inline constexpr std::size_t kFirstRecordBlock = 2;

// A day of a price file's header, in two bytes that keep days from -255 to -1 apart from the rest.
void StoreHeaderDay(platform::ByteSpan bytes, std::size_t offset, CalendarDay day);
[[nodiscard]] CalendarDay LoadHeaderDay(platform::ByteView bytes, std::size_t offset);

// Nothing for an unknown storage type.
[[nodiscard]] std::optional<std::size_t> RecordSize(StorageType storage, bool openInterest);
[[nodiscard]] bool IsStorageType(char letter);

// False, and nothing stored, when the price does not fit the storage type.
[[nodiscard]] bool StorePrice(platform::ByteSpan record, std::size_t offset, StorageType storage, double price);
[[nodiscard]] double LoadPrice(platform::ByteView record, std::size_t offset, StorageType storage);

// A bar's four prices, volume and (with `openInterest`) open interest. False, and the record untouched, when a
// price does not fit.
[[nodiscard]] bool StoreBar(platform::ByteSpan record, StorageType storage, bool openInterest, const tagPriceData& bar);
// Fills the prices, volume and open interest of `bar`.
void LoadBar(platform::ByteView record, StorageType storage, bool openInterest, tagPriceData& bar);

// Where the record of the `index`-th day (0 = the first date) lies in a file of `recordSize` records.
[[nodiscard]] std::int64_t RecordOffset(int index, std::size_t recordSize, std::size_t firstBlock = kFirstRecordBlock);

}  // namespace tickvane::marketdb
