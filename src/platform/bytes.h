#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// The little-endian fields of stored records. Every field must lie inside the span it is given.
namespace tickvane::platform {

using ByteSpan = std::span<std::byte>;
using ByteView = std::span<const std::byte>;

static_assert(std::endian::native == std::endian::little, "Load and Store would have to swap bytes");

template <typename T>
concept StoredNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <StoredNumber T>
[[nodiscard]] T Load(ByteView record, std::size_t offset) {
    assert(offset + sizeof(T) <= record.size());
    T value;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

// The type is always spelled out, as in Store<std::int16_t>(record, kCountOffset, count).
template <StoredNumber T>
void Store(ByteSpan record, std::size_t offset, std::type_identity_t<T> value) {
    assert(offset + sizeof(T) <= record.size());
    std::memcpy(record.data() + offset, &value, sizeof value);
}

[[nodiscard]] inline ByteView AsBytes(std::string_view text) {
    return std::as_bytes(std::span(text));
}

[[nodiscard]] inline std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The text of a field of `width` bytes, up to its first zero byte.
[[nodiscard]] inline std::string LoadText(ByteView record, std::size_t offset, std::size_t width) {
    const std::string_view field = AsText(record.subspan(offset, width));
    return std::string(field.substr(0, field.find('\0')));
}

// Fills a field of `width` bytes with `text` and zeros. The caller has checked that the text fits.
inline void StoreText(ByteSpan record, std::size_t offset, std::size_t width, std::string_view text) {
    const ByteSpan field = record.subspan(offset, width);
    std::ranges::fill(field, std::byte{0});
    std::ranges::copy(AsBytes(text.substr(0, width)), field.begin());
}

}  // namespace tickvane::platform
