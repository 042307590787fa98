#pragma once

#include <cstdint>
#include <string_view>

#include "platform/profile.h"

namespace tickvane::marketdb {

// The kind of a ticker, as the master table stores it. It decides the price file and its directory.
enum class ClassType : std::int16_t {
    Undefined = 0,
    Stock = 1,
    Warrant = 2,
    Group = 3,
    Sector = 4,
    Index = 5,
    MutualFund = 6,
    Futures = 7,
    Market = 8,
    MFundGroup = 9,
    PortFGroup = 10,
};

// "Stock", "Mutual Fund" ...; "Undefined" for values outside the list.
[[nodiscard]] std::string_view ClassName(ClassType type);

// Groups, sectors, fund groups and portfolio groups: the composites, kept in .idd files.
[[nodiscard]] bool IsGroupClass(ClassType type);

enum class PriceFileKind { Equity, Group, Market };  // .dta, .idd, .mkt with .dat
[[nodiscard]] PriceFileKind FileKindOf(ClassType type);
[[nodiscard]] std::string_view ExtensionOf(ClassType type);  // ".dta", ".idd", ".mkt"

// The profile's directories for the class's files; the first is where new ones go.
[[nodiscard]] platform::PathList DirectoriesOf(ClassType type);

// Which bar fields a ticker has.
namespace field_mask {
inline constexpr std::uint16_t kOpen = 0x01;
inline constexpr std::uint16_t kHighLow = 0x02;
inline constexpr std::uint16_t kClose = 0x04;
inline constexpr std::uint16_t kVolume = 0x08;
inline constexpr std::uint16_t kOpenInterest = 0x10;
}  // namespace field_mask

// The field mask that a ticker of this class gets when opened.
[[nodiscard]] std::uint16_t DefaultFieldMask(ClassType type);

// Stock, Warrant, Index and Futures.
[[nodiscard]] bool CanHaveOptions(ClassType type);

}  // namespace tickvane::marketdb
