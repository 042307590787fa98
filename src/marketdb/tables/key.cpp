#include "marketdb/tables/key.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"

namespace tickvane::marketdb {
namespace {

// The type bits of a segment's first byte, and what its low bits hold.
constexpr std::uint8_t kTypeMask = 0xE0;
constexpr std::uint8_t kDescendingBit = 0x10;
constexpr std::uint8_t kLowBits = 0x0F;
constexpr std::uint8_t kStringType = 0x20;
constexpr std::uint8_t kInt16Type = 0x40;
constexpr std::uint8_t kInt32Type = 0x60;
constexpr std::uint8_t kDoubleType = 0x80;
constexpr std::uint8_t kCharType = 0xA0;
constexpr std::uint8_t kFlagType = 0xC0;
constexpr std::uint8_t kSlotType = 0xE0;
constexpr std::uint8_t kLongString = 15;

std::uint8_t Direction(SortOrder order) {
    return order == SortOrder::Descending ? kDescendingBit : 0;
}

// A key read byte by byte, where bytes past its end read as zero.
class KeyReader {
public:
    explicit KeyReader(KeyView key) : key_(key) {}

    [[nodiscard]] std::uint8_t At(std::size_t position) const {
        return position < key_.size() ? std::to_integer<std::uint8_t>(key_[position]) : 0;
    }

    // The bytes from `position` on, when the key holds `count` of them.
    [[nodiscard]] const std::byte* Bytes(std::size_t position, std::size_t count) const {
        return position <= key_.size() && count <= key_.size() - position ? key_.data() + position : nullptr;
    }

    template <typename T>
    [[nodiscard]] T Number(std::size_t position) const {
        if (Bytes(position, sizeof(T)) != nullptr) return platform::Load<T>(key_, position);
        std::array<std::byte, sizeof(T)> bytes{};
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = std::byte{At(position + i)};
        return platform::Load<T>(bytes, 0);
    }

    // The characters of a string segment whose type byte is at `position`.
    [[nodiscard]] std::size_t StringLength(std::size_t position) const {
        const std::size_t stated = At(position) & kLowBits;
        if (stated < kLongString) return stated;
        // A long text runs to its zero byte, or to the end of the key.
        const std::size_t from = position + 1;
        if (from >= key_.size()) return 0;
        const void* zero = std::memchr(key_.data() + from, 0, key_.size() - from);
        return zero == nullptr ? key_.size() - from
                               : static_cast<std::size_t>(static_cast<const std::byte*>(zero) - (key_.data() + from));
    }

    // Bytes of the segment at `position`, its type byte included.
    [[nodiscard]] std::size_t SegmentSize(std::size_t position) const {
        switch (At(position) & kTypeMask) {
            case kStringType:
                return 1 + StringLength(position) + 1;
            case kInt16Type:
                return 3;
            case kInt32Type:
                return 5;
            case kDoubleType:
                return 9;
            case kCharType:
                return 2;
            case kFlagType:
                return 1;
            case kSlotType:
                return 6;
            default:
                return 1;
        }
    }

private:
    KeyView key_;
};

template <typename T>
int Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

char Folded(std::uint8_t c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

int CompareStrings(const KeyReader& p, std::size_t i, const KeyReader& q, std::size_t j) {
    const std::size_t pLength = p.StringLength(i);
    const std::size_t qLength = q.StringLength(j);
    const std::size_t common = std::min(pLength, qLength);
    const std::byte* pText = p.Bytes(i + 1, common);
    const std::byte* qText = q.Bytes(j + 1, common);
    if (pText != nullptr && qText != nullptr) {
        // Both texts lie within their keys, which is how every sound key is: compare them in place.
        for (std::size_t n = 0; n < common; ++n) {
            if (pText[n] == qText[n]) continue;
            const int result =
                Order(Folded(std::to_integer<std::uint8_t>(pText[n])), Folded(std::to_integer<std::uint8_t>(qText[n])));
            if (result != 0) return result;
        }
        return Order(pLength, qLength);
    }
    for (std::size_t n = 0; n < common; ++n) {
        const int result = Order(Folded(p.At(i + 1 + n)), Folded(q.At(j + 1 + n)));
        if (result != 0) return result;
    }
    return Order(pLength, qLength);
}

}  // namespace

KeyBuilder& KeyBuilder::String(std::string_view text, SortOrder order) {
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    const auto stated = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), kLongString));
    bytes_.push_back(std::byte{static_cast<std::uint8_t>(kStringType | Direction(order) | stated)});
    for (const char c : text) bytes_.push_back(static_cast<std::byte>(c));
    bytes_.push_back(std::byte{0});
    return *this;
}

namespace {
template <typename T>
void AppendNumber(std::vector<std::byte>& bytes, std::uint8_t type, T value) {
    bytes.push_back(std::byte{type});
    std::array<std::byte, sizeof(T)> stored{};
    platform::Store<T>(stored, 0, value);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
}
}  // namespace

KeyBuilder& KeyBuilder::Int16(std::int16_t value, SortOrder order) {
    AppendNumber(bytes_, kInt16Type | Direction(order) | 2, value);
    return *this;
}

KeyBuilder& KeyBuilder::Int32(std::int32_t value, SortOrder order) {
    AppendNumber(bytes_, kInt32Type | Direction(order) | 4, value);
    return *this;
}

KeyBuilder& KeyBuilder::Double(double value, SortOrder order) {
    AppendNumber(bytes_, kDoubleType | Direction(order) | 8, value);
    return *this;
}

KeyBuilder& KeyBuilder::Char(std::int8_t value, SortOrder order) {
    AppendNumber(bytes_, kCharType | Direction(order) | 1, value);
    return *this;
}

KeyBuilder& KeyBuilder::Flag(bool value) {
    bytes_.push_back(std::byte{static_cast<std::uint8_t>(kFlagType | (value ? 1 : 0))});
    return *this;
}

KeyBuilder& KeyBuilder::RecordSlot(std::uint8_t kind, std::uint8_t marker, std::uint32_t number) {
    bytes_.push_back(std::byte{static_cast<std::uint8_t>(kSlotType | kind)});
    bytes_.push_back(std::byte{marker});
    std::array<std::byte, 4> stored{};
    platform::Store<std::uint32_t>(stored, 0, number);
    bytes_.insert(bytes_.end(), stored.begin(), stored.end());
    return *this;
}

KeyBuilder& KeyBuilder::Fields(std::string_view letters, std::span<const std::byte> record,
                               std::span<const std::size_t> offsets, std::span<const std::size_t> widths) {
    for (std::size_t n = 0; n < letters.size() && n < offsets.size() && n < widths.size(); ++n) {
        if (offsets[n] + widths[n] > record.size()) break;
        const auto field = record.subspan(offsets[n], widths[n]);
        const char letter = letters[n];
        const SortOrder order = letter >= 'A' && letter <= 'Z' ? SortOrder::Descending : SortOrder::Ascending;
        switch (letter) {
            case 's':
            case 'S':
                String(platform::LoadText(field, 0, field.size()), order);
                break;
            case 'i':
            case 'I':
                if (field.size() >= 2) Int16(platform::Load<std::int16_t>(field, 0), order);
                break;
            case 'l':
            case 'L':
                if (field.size() >= 4) Int32(platform::Load<std::int32_t>(field, 0), order);
                break;
            case 'd':
            case 'D':
                if (field.size() >= 8) Double(platform::Load<double>(field, 0), order);
                break;
            case 'c':
            case 'C':
                if (!field.empty()) Char(platform::Load<std::int8_t>(field, 0), order);
                break;
            case 'b':
            case 'B':
                if (field.size() >= 2) Flag(platform::Load<std::int16_t>(field, 0) != 0);
                break;
            default:
                break;
        }
    }
    return *this;
}

Key KeyBuilder::Build(std::size_t length) const {
    Key key(length, std::byte{0});
    std::copy_n(bytes_.begin(), std::min(length, bytes_.size()), key.begin());
    return key;
}

int CompareKeys(KeyView search, KeyView stored) {
    const KeyReader p(search);
    const KeyReader q(stored);
    std::size_t i = 0;
    std::size_t j = 0;
    // Each step consumes at least one byte of each key, so this ends.
    while (true) {
        const std::uint8_t pType = p.At(i);
        const std::uint8_t qType = q.At(j);
        if (pType == 0 && qType == 0) return 0;
        if (pType == 0) return 2;
        if (qType == 0) return 1;
        if (i >= search.size() && j >= stored.size()) return 0;
        if ((pType & kTypeMask) == 0 || (qType & kTypeMask) == 0) {
            if ((pType & kTypeMask) == 0) ++i;
            if ((qType & kTypeMask) == 0) ++j;
            continue;
        }
        const int sign = (qType & kDescendingBit) != 0 ? -1 : 1;
        int result = 0;
        switch (pType & kTypeMask) {
            case kStringType:
                result = CompareStrings(p, i, q, j);
                break;
            case kInt16Type:
                result = Order(p.Number<std::int16_t>(i + 1), q.Number<std::int16_t>(j + 1));
                break;
            case kInt32Type:
                result = Order(p.Number<std::int32_t>(i + 1), q.Number<std::int32_t>(j + 1));
                break;
            case kDoubleType:
                result = Order(p.Number<double>(i + 1), q.Number<double>(j + 1));
                break;
            case kCharType:
                result = Order(p.Number<std::int8_t>(i + 1), q.Number<std::int8_t>(j + 1));
                break;
            case kFlagType:
                result = Order(pType & kLowBits, qType & kLowBits);
                break;
            case kSlotType: {
                if (const int kind = Order(pType & kLowBits, qType & kLowBits); kind != 0) return kind;
                const bool pLive = (pType & kDescendingBit) != 0;
                const bool qLive = (qType & kDescendingBit) != 0;
                if (pLive != qLive) return pLive ? 1 : -1;
                if (p.At(i + 1) == 0) return 2;
                return Order(p.Number<std::uint32_t>(i + 2), q.Number<std::uint32_t>(j + 2));
            }
            default:
                break;
        }
        if (result != 0) return sign * result;
        i += p.SegmentSize(i);
        j += q.SegmentSize(j);
    }
}

std::vector<KeySegment> ReadKeySegments(KeyView key) {
    std::vector<KeySegment> segments;
    const KeyReader reader(key);
    for (std::size_t at = 0; at < key.size();) {
        const std::uint8_t type = reader.At(at) & kTypeMask;
        const std::size_t size = reader.SegmentSize(at);
        if (at + size > key.size()) break;
        if (type == kStringType) {
            std::string text;
            for (std::size_t i = 0; i < reader.StringLength(at); ++i) text += static_cast<char>(reader.At(at + 1 + i));
            segments.emplace_back(std::move(text));
        } else if (type == kInt16Type) {
            segments.emplace_back(reader.Number<std::int16_t>(at + 1));
        } else if (type == kCharType) {
            segments.emplace_back(static_cast<int>(reader.Number<std::int8_t>(at + 1)));
        } else {
            break;
        }
        at += size;
    }
    return segments;
}

}  // namespace tickvane::marketdb
