/*
 * Converts header days, prices and whole bars to and from the bytes of a price file, and works out
 * where a record lies. StoreBar sends its four prices through StorePrice, and LoadBar gets them
 * back through LoadPrice; PriceSize gives both the same spacing. A record names neither its
 * storage type nor whether it has open interest, so the caller has to pass the same two values for
 * loading as for storing. A further storage type needs a place in PriceSize, IsStorageType and
 * both switches.
 */
#include "marketdb/tickers/price_codec.h"

#include <cmath>

namespace tickvane::marketdb {
namespace {

constexpr std::size_t kShortPrice = 3;  // 16-bit whole part and one byte
constexpr std::size_t kLongPrice = 4;   // 16-bit whole part and 16 bits, or 32 bits
constexpr std::size_t kPrices = 4;
constexpr int kThirtySeconds = 32;
constexpr int kHundredths = 100;
constexpr int kTenThousandths = 10000;

// Gives 4 for an unknown letter too; RecordSize turns such letters away before it asks for the
// size.
std::size_t PriceSize(StorageType storage) {
    return storage == StorageType::Fraction || storage == StorageType::TwoDecimals ? kShortPrice : kLongPrice;
}

// Whole part and fraction in `units`, rounded by `half` units, with a fraction that rounds up to a whole carried.
// The whole part is taken downwards, so that negative prices keep a fraction from 0 up.
std::optional<std::pair<std::int16_t, int>> Split(double price, int units, double half) {
    // With 32 units, -1.25 becomes whole -2 and fraction 0.75 * 32 = 24, which LoadPrice adds up
    // to -1.25 again.
    double whole = std::floor(price);
    int fraction = static_cast<int>((price - whole + half) * units);
    // With 100 units and `half` 0.005, 10.999 gives 100.4, cut to 100: the carry makes it 11 and
    // 0.
    if (fraction >= units) {
        whole += 1;
        fraction = 0;
    }
    // The range is tested after the carry, because 32767.999 in hundredths only leaves the 16-bit
    // range by being rounded up.
    if (whole < INT16_MIN || whole > INT16_MAX) return std::nullopt;
    return std::pair{static_cast<std::int16_t>(whole), fraction};
}

}  // namespace

// The division rounds towards zero, so `r` has the sign of the day. Day -10 gives q = 0 and r =
// -10, stored as 246 and 0x80; without the sign bit it would read as 246. Day -300 gives -1 and
// -44, stored as 212 and 0xFF. Days from -32767 to 32767 come back unchanged.
void StoreHeaderDay(platform::ByteSpan bytes, std::size_t offset, CalendarDay day) {
    const int value = day.Number();
    const int q = value / 256;
    const int r = value - 256 * q;
    auto low = static_cast<std::uint8_t>(r & 0xFF);
    auto high = static_cast<std::uint8_t>(q & 0xFF);
    if (r < 0) high |= 0x80;
    platform::Store<std::uint8_t>(bytes, offset, low);
    platform::Store<std::uint8_t>(bytes, offset + 1, high);
}

CalendarDay LoadHeaderDay(platform::ByteView bytes, std::size_t offset) {
    const int low = platform::Load<std::uint8_t>(bytes, offset);
    const int high = platform::Load<std::uint8_t>(bytes, offset + 1);
    if ((high & 0x80) == 0) return CalendarDay(high * 256 + low);
    // A high byte of 0x80 stands for a quotient of 0 with a negative remainder: 246 reads as -10.
    if (high == 0x80) return CalendarDay(low - 256);
    const int signedHigh = static_cast<std::int8_t>(high);
    // A low byte of 0 is a remainder of 0, not -256: day -256 is stored as 0 and 0xFF.
    return CalendarDay(signedHigh * 256 + (low == 0 ? 0 : low - 256));
}

bool IsStorageType(char letter) {
    return letter == 'F' || letter == 'D' || letter == '4' || letter == 'I';
}

// Gives 16 or 20 bytes with three-byte prices and 20 or 24 with four-byte ones.
std::optional<std::size_t> RecordSize(StorageType storage, bool openInterest) {
    if (!IsStorageType(static_cast<char>(storage))) return std::nullopt;
    return kPrices * PriceSize(storage) + 4 + (openInterest ? 4 : 0);
}

bool StorePrice(platform::ByteSpan record, std::size_t offset, StorageType storage, double price) {
    switch (storage) {
        case StorageType::Fraction: {
            // Nothing is added for rounding here, so a price goes down to the 32nd below it: 10.99
            // is stored as 10 and 31, which is 10.96875.
            const auto parts = Split(price, kThirtySeconds, 0.0);
            if (!parts) return false;
            platform::Store<std::int16_t>(record, offset, parts->first);
            platform::Store<std::uint8_t>(record, offset + 2, static_cast<std::uint8_t>(parts->second));
            return true;
        }
        case StorageType::TwoDecimals: {
            const auto parts = Split(price, kHundredths, 0.005);
            if (!parts) return false;
            platform::Store<std::int16_t>(record, offset, parts->first);
            platform::Store<std::uint8_t>(record, offset + 2, static_cast<std::uint8_t>(parts->second));
            return true;
        }
        case StorageType::FourDecimals: {
            const auto parts = Split(price, kTenThousandths, 0.00005);
            if (!parts) return false;
            platform::Store<std::int16_t>(record, offset, parts->first);
            platform::Store<std::int16_t>(record, offset + 2, static_cast<std::int16_t>(parts->second));
            return true;
        }
        case StorageType::Whole: {
            // Cuts towards zero, unlike Split: -1.7 becomes -1. The range test has to come before
            // the cast, which is undefined for a value that an int32 can't hold.
            const double whole = std::trunc(price);
            if (whole < INT32_MIN || whole > INT32_MAX) return false;
            platform::Store<std::int32_t>(record, offset, static_cast<std::int32_t>(whole));
            return true;
        }
    }
    return false;
}

double LoadPrice(platform::ByteView record, std::size_t offset, StorageType storage) {
    switch (storage) {
        case StorageType::Fraction:
            return platform::Load<std::int16_t>(record, offset) +
                   platform::Load<std::uint8_t>(record, offset + 2) * (1.0 / kThirtySeconds);
        case StorageType::TwoDecimals:
            return platform::Load<std::int16_t>(record, offset) +
                   platform::Load<std::uint8_t>(record, offset + 2) * 0.01;
        case StorageType::FourDecimals:
            return platform::Load<std::int16_t>(record, offset) +
                   platform::Load<std::int16_t>(record, offset + 2) * 0.0001;
        case StorageType::Whole:
            return platform::Load<std::int32_t>(record, offset);
    }
    return 0;
}

bool StoreBar(platform::ByteSpan record, StorageType storage, bool openInterest, const tagPriceData& bar) {
    const std::size_t size = PriceSize(storage);
    // The bar is built here first, so that a refused low or close can't leave a record with half
    // of its prices replaced. The 24 bytes are the longest record: four 4-byte prices, volume and
    // open interest.
    std::array<std::byte, 24> staged{};
    const std::array<double, kPrices> prices{bar.open, bar.high, bar.low, bar.close};
    for (std::size_t i = 0; i < kPrices; ++i) {
        if (!StorePrice(staged, i * size, storage, prices[i])) return false;
    }
    platform::Store<std::uint32_t>(staged, kPrices * size, bar.volume);
    if (openInterest) platform::Store<std::int32_t>(staged, kPrices * size + 4, bar.openInterest);
    std::copy_n(staged.begin(), std::min(record.size(), kPrices * size + 4 + (openInterest ? 4 : 0)), record.begin());
    return true;
}

// Leaves the weekday and day of `bar` alone, as a record has no date; the date follows from the
// record's position.
void LoadBar(platform::ByteView record, StorageType storage, bool openInterest, tagPriceData& bar) {
    const std::size_t size = PriceSize(storage);
    bar.open = static_cast<float>(LoadPrice(record, 0, storage));
    bar.high = static_cast<float>(LoadPrice(record, size, storage));
    bar.low = static_cast<float>(LoadPrice(record, 2 * size, storage));
    bar.close = static_cast<float>(LoadPrice(record, 3 * size, storage));
    bar.volume = platform::Load<std::uint32_t>(record, kPrices * size);
    bar.openInterest = openInterest ? platform::Load<std::int32_t>(record, kPrices * size + 4) : 0;
}

// A record never crosses a block boundary. With 20-byte records a block holds 25 and leaves 12
// bytes over, so index 30 lies in block 2 + 1 at 5 * 20, which is byte 1636.
std::int64_t RecordOffset(int index, std::size_t recordSize, std::size_t firstBlock) {
    const auto perBlock = static_cast<int>(kBlockSize / recordSize);
    return static_cast<std::int64_t>(firstBlock + static_cast<std::size_t>(index / perBlock)) * kBlockSize +
           static_cast<std::int64_t>(index % perBlock) * static_cast<std::int64_t>(recordSize);
}

}  // namespace tickvane::marketdb
