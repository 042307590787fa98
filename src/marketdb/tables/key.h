#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The keys of index files: a run of typed segments, then zeros up to the tag's key length. Strings compare without
// regard to case, numbers by value, and each segment may sort descending. A key with fewer segments is a leading part
// of every key that begins with the same segments, which is how a search finds all keys of a prefix.
namespace tickvane::marketdb {

using Key = std::vector<std::byte>;
using KeyView = std::span<const std::byte>;

// Longest key that a tag may have; longer keys are cut to this.
inline constexpr std::size_t kMaxKeyLength = 64;

enum class SortOrder : bool { Ascending, Descending };

// Builds a key segment by segment, in the order in which the key must sort:
//     Key key = KeyBuilder().Char(0).String(parent).Int16(order).String(child).Build(26);
class KeyBuilder {
public:
    KeyBuilder& String(std::string_view text, SortOrder order = SortOrder::Ascending);
    KeyBuilder& Int16(std::int16_t value, SortOrder order = SortOrder::Ascending);
    KeyBuilder& Int32(std::int32_t value, SortOrder order = SortOrder::Ascending);
    KeyBuilder& Double(double value, SortOrder order = SortOrder::Ascending);
    KeyBuilder& Char(std::int8_t value, SortOrder order = SortOrder::Ascending);
    KeyBuilder& Flag(bool value);

    // The segment that the table engine uses for its record directory. A marker of 0 makes a leading part that finds
    // the first key of its kind.
    KeyBuilder& RecordSlot(std::uint8_t kind, std::uint8_t marker, std::uint32_t number);

    // Appends segments by format letters as the stored tables describe their indexes: s string, i 16-bit, l 32-bit,
    // d double, c character, b flag; upper case sorts descending. `record` holds the values at `offsets`.
    // Letters outside these are skipped.
    KeyBuilder& Fields(std::string_view letters, std::span<const std::byte> record,
                       std::span<const std::size_t> offsets, std::span<const std::size_t> widths);

    // The key padded with zeros, or cut, to `length` bytes.
    [[nodiscard]] Key Build(std::size_t length) const;

    // The segments and their final zero byte.
    [[nodiscard]] std::size_t Length() const { return bytes_.size() + 1; }

private:
    std::vector<std::byte> bytes_;
};

// A segment of a stored key as a value: a string's text, or a 16-bit integer's or a character's number.
using KeySegment = std::variant<int, std::string>;

// The segments of a stored key up to its end, its first zero type byte, or the first segment of another type. A
// damaged key gives what can be read of it.
[[nodiscard]] std::vector<KeySegment> ReadKeySegments(KeyView key);

// -1 when `search` sorts before `stored`, 0 when equal, 1 after, 2 when `search` is a leading part of `stored`.
// Both keys may be damaged: a comparison never reads past either span.
[[nodiscard]] int CompareKeys(KeyView search, KeyView stored);

}  // namespace tickvane::marketdb
