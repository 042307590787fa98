/*
 * Turns a ResponseRecord into a compact run of bytes and back. EncodeRecord marks in a 16-bit mask
 * which values differ from zero or empty, builds the record in a Writer on the stack and appends
 * it to the output in one go. DecodeRecord reads the mask back and takes the values in the same
 * order, giving 0 or empty text for those left out. Nothing but its bit and its place tells which
 * field a value belongs to, so both sides must change together.
 */
#include "transfer/engine/record_codec.h"

#include <array>
#include <cstring>

namespace tickvane::transfer {

namespace {

// Which values follow the fixed part, one bit each.
enum Present : std::uint16_t {
    kOpen = 1 << 0,
    kHigh = 1 << 1,
    kLow = 1 << 2,
    kClose = 1 << 3,
    kVolume = 1 << 4,
    kOpenInterest = 1 << 5,
    kPreviousOpenInterest = 1 << 6,
    kDistribution = 1 << 7,
    kBreadthValue = 1 << 8,
    kMarketCode = 1 << 9,
    kSourceSymbol = 1 << 10,
    kDescription = 1 << 11,
    kOrigin = 1 << 12,
};

// kind, series, date, the presence bits
constexpr std::size_t kFixedSize = 6;
constexpr std::size_t kMaxText = 255;

// The most bytes that a varint of 64 bits takes.
constexpr std::size_t kMaxVarint = 10;
// 6 + 4 * 256 + 7 * 10 + 4 * 4 = 1116 bytes: four texts with their length bytes, five counts plus
// the two origin numbers, and four prices. A value added to the format must be added here too,
// since Writer does not test for room and DecodeRecord picks the unchecked reader by this size.
constexpr std::size_t kMaxEncoded = kFixedSize + 4 * (1 + kMaxText) + (5 + 2) * kMaxVarint + 4 * sizeof(float);

// Collects one encoded record, so that the output grows once for it.
class Writer {
public:
    void Bytes(std::span<const std::byte> bytes) {
        std::memcpy(bytes_.data() + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
    }

    // Seven bits go to a byte, lowest first, with the top bit set while more follow: 300 becomes
    // 0xAC 0x02.
    void Varint(std::uint64_t value) {
        while (value >= 0x80) {
            bytes_[size_++] = static_cast<char>(value | 0x80);
            value >>= 7;
        }
        bytes_[size_++] = static_cast<char>(value);
    }

    void Text(std::string_view text) {
        // The length takes one byte, so text beyond 255 bytes is cut off and does not come back on
        // decoding.
        const std::size_t size = std::min(text.size(), kMaxText);
        bytes_[size_++] = static_cast<char>(size);
        std::memcpy(bytes_.data() + size_, text.data(), size);
        size_ += size;
    }

    void Float(float value) {
        std::array<std::byte, sizeof(float)> bytes{};
        platform::Store<float>(bytes, 0, value);
        Bytes(bytes);
    }

    void AppendTo(std::string& out) const { out.append(bytes_.data(), size_); }

private:
    std::array<char, kMaxEncoded> bytes_;
    std::size_t size_ = 0;
};

// Folds the sign into the lowest bit, so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. Without it, -1 would take ten bytes.
std::uint64_t ZigZag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
    // The low bit selects a mask of all zeros or all ones: 3 gives 1 ^ -1, which is -2.
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Reads forward through a record, and remembers when it ran past the end of the bytes. Unless `Checked`, the bytes
// must hold kMaxEncoded of them at least, which no record reaches past.
template <bool Checked>
class Reader {
public:
    explicit Reader(platform::ByteView bytes) : bytes_(bytes) {}

    [[nodiscard]] bool Short() const { return short_; }
    [[nodiscard]] std::size_t Position() const { return position_; }

    template <typename T>
    T Fixed() {
        if (Checked && position_ + sizeof(T) > bytes_.size()) return Fail<T>();
        const T value = platform::Load<T>(bytes_, position_);
        position_ += sizeof(T);
        return value;
    }

    std::uint64_t Varint() {
        std::uint64_t value = 0;
        // Ends after ten bytes at the latest, even if the top bit is still set, which keeps the
        // unchecked reader within kMaxVarint whatever the bytes hold.
        for (int shift = 0; shift < 64; shift += 7) {
            const auto byte = Fixed<std::uint8_t>();
            if (Checked && short_) return 0;
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        return value;
    }

    // Into `text`, whose buffer is kept.
    void Text(std::string& text) {
        const auto size = Fixed<std::uint8_t>();
        if (Checked && (short_ || position_ + size > bytes_.size())) {
            text.clear();
            (void)Fail<std::uint8_t>();
            return;
        }
        text.assign(platform::AsText(bytes_.subspan(position_, size)));
        position_ += size;
    }

private:
    template <typename T>
    T Fail() {
        short_ = true;
        // Moving to the end makes later reads fail as well, so Decode needs to ask Short only
        // once, after the last value.
        position_ = bytes_.size();
        return T{};
    }

    platform::ByteView bytes_;
    std::size_t position_ = 0;
    bool short_ = false;
};

}  // namespace

// With a four-letter ticker, four prices and a volume of 1,000,000 a record takes 6 + 5 + 16 + 3 =
// 30 bytes if nothing else is set. The ticker has no bit and is written even when empty, as a
// length of 0.
void EncodeRecord(const ResponseRecord& r, std::string& out) {
    std::uint16_t present = 0;
    const auto mark = [&present](bool has, Present bit) {
        if (has) present |= bit;
    };
    mark(r.open != 0, kOpen), mark(r.high != 0, kHigh), mark(r.low != 0, kLow), mark(r.close != 0, kClose);
    mark(r.volume != 0, kVolume), mark(r.openInterest != 0, kOpenInterest);
    mark(r.previousOpenInterest != 0, kPreviousOpenInterest), mark(r.distribution != 0, kDistribution);
    mark(r.breadthValue != 0, kBreadthValue), mark(!r.marketCode.empty(), kMarketCode);
    mark(!r.sourceSymbol.empty(), kSourceSymbol), mark(!r.description.empty(), kDescription);
    // One bit covers both file and line, so a line number without a source file is dropped.
    mark(r.sourceFile != 0, kOrigin);

    std::array<std::byte, kFixedSize> fixed{};
    platform::Store<std::uint8_t>(fixed, 0, static_cast<std::uint8_t>(r.kind));
    platform::Store<std::uint8_t>(fixed, 1, static_cast<std::uint8_t>(r.series));
    platform::Store<std::int16_t>(fixed, 2, r.date.Number());
    platform::Store<std::uint16_t>(fixed, 4, present);
    Writer writer;
    writer.Bytes(fixed);
    writer.Text(r.ticker);
    for (const auto& [bit, value] : {std::pair{kOpen, r.open}, {kHigh, r.high}, {kLow, r.low}, {kClose, r.close}}) {
        if ((present & bit) != 0) writer.Float(value);
    }
    for (const auto& [bit, value] : {std::pair{kVolume, r.volume},
                                     {kOpenInterest, r.openInterest},
                                     {kPreviousOpenInterest, r.previousOpenInterest},
                                     {kDistribution, r.distribution},
                                     {kBreadthValue, r.breadthValue}}) {
        if ((present & bit) != 0) writer.Varint(ZigZag(value));
    }
    if ((present & kMarketCode) != 0) writer.Text(r.marketCode);
    if ((present & kSourceSymbol) != 0) writer.Text(r.sourceSymbol);
    if ((present & kDescription) != 0) writer.Text(r.description);
    if ((present & kOrigin) != 0) {
        writer.Varint(r.sourceFile);
        writer.Varint(ZigZag(r.sourceLine));
    }
    writer.AppendTo(out);
}

namespace {

// Absent values are set to 0 or cleared rather than skipped, since `r` may still hold the record
// before. When the bytes run short, `r` is left partly filled.
template <bool Checked>
std::optional<std::size_t> Decode(platform::ByteView bytes, ResponseRecord& r) {
    Reader<Checked> in(bytes);
    r.kind = static_cast<RecordKind>(in.template Fixed<std::uint8_t>());
    r.series = static_cast<BreadthSeries>(in.template Fixed<std::uint8_t>());
    r.date = marketdb::CalendarDay(in.template Fixed<std::int16_t>());
    const auto present = in.template Fixed<std::uint16_t>();
    in.Text(r.ticker);
    const auto floatIf = [&](Present bit) { return (present & bit) != 0 ? in.template Fixed<float>() : 0.0F; };
    const auto countIf = [&](Present bit) { return (present & bit) != 0 ? UnZigZag(in.Varint()) : 0; };
    const auto textIf = [&](Present bit, std::string& text) {
        if ((present & bit) != 0) {
            in.Text(text);
        } else {
            text.clear();
        }
    };
    r.open = floatIf(kOpen);
    r.high = floatIf(kHigh);
    r.low = floatIf(kLow);
    r.close = floatIf(kClose);
    r.volume = countIf(kVolume);
    r.openInterest = countIf(kOpenInterest);
    r.previousOpenInterest = countIf(kPreviousOpenInterest);
    r.distribution = countIf(kDistribution);
    r.breadthValue = countIf(kBreadthValue);
    textIf(kMarketCode, r.marketCode);
    textIf(kSourceSymbol, r.sourceSymbol);
    textIf(kDescription, r.description);
    const bool origin = (present & kOrigin) != 0;
    // Separate statements keep the two reads in the order written, file before line.
    r.sourceFile = origin ? static_cast<std::uint32_t>(in.Varint()) : 0;
    r.sourceLine = origin ? UnZigZag(in.Varint()) : 0;
    if (in.Short()) return std::nullopt;
    return in.Position();
}

}  // namespace

// Most records lie well before the end of their bytes, where no read needs checking.
std::optional<std::size_t> DecodeRecord(platform::ByteView bytes, ResponseRecord& record) {
    return bytes.size() >= kMaxEncoded ? Decode<false>(bytes, record) : Decode<true>(bytes, record);
}

}  // namespace tickvane::transfer
