#pragma once

#include <compare>
#include <cstddef>

// The two ways of naming an indicator, which do not mix with each other or with plain numbers.
namespace tickvane::indicators {

template <typename Kind>
class IndicatorKey {
public:
    constexpr IndicatorKey() = default;
    constexpr explicit IndicatorKey(int value) : value_(value) {}

    [[nodiscard]] constexpr int Value() const { return value_; }
    // As an index into a table laid out by the key; the key must not be negative.
    [[nodiscard]] constexpr std::size_t Index() const { return static_cast<std::size_t>(value_); }

    friend constexpr auto operator<=>(IndicatorKey, IndicatorKey) = default;
    constexpr IndicatorKey& operator++() {
        ++value_;
        return *this;
    }

private:
    int value_ = 0;
};

// An indicator's place in its library, from 0 to the library's count less one. The selection and order of the
// preferences are kept by id; ids move when indicators defined at run time come or go.
using IndId = IndicatorKey<struct IndIdKind>;

// What drawings, reports and stored preferences name an indicator by (38 is point and figure). It stays with the
// indicator whatever its place.
using IndNumber = IndicatorKey<struct IndNumberKind>;

// The end of a walk over the ids in display order.
inline constexpr IndId kNoIndicator{-1};

// The id of a number that no indicator has.
inline constexpr IndId kUnknownIndicator{0x8000};

}  // namespace tickvane::indicators
