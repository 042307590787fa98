#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/class_type.h"
#include "platform/bytes.h"

namespace tickvane::marketdb {

inline constexpr std::size_t kMaxSymbolLength = 8;
inline constexpr std::size_t kMaxCusipLength = 8;
inline constexpr std::size_t kMaxDescriptionLength = 35;
inline constexpr std::size_t kMarketCodeLength = 2;
inline constexpr std::size_t kMaxPathLength = 79;
inline constexpr std::size_t kMaxUrcLength = 6;

// One row of the master ticker table. `path` is the directory of the price file as stored: ending in '/', relative
// to the home when it lies there (platform::StoredDirectory).
struct SymDesc {
    std::string ticker;
    std::string cusip;  // empty when it equals the symbol
    std::string description;
    std::string market;
    std::string path;
    std::string urc;
    ClassType type = ClassType::Undefined;
    bool active = false;
    bool options = false;
    bool netdrive = false;
    BusinessDay firstDate;
    BusinessDay lastData;
    BusinessDay lastInterdayDate;

    friend bool operator==(const SymDesc&, const SymDesc&) = default;
};

inline constexpr std::size_t kSymDescSize = 158;
using SymDescRecord = std::array<std::byte, kSymDescSize>;

// Whether the record's directory fits its field: a cut directory would lead to another place.
[[nodiscard]] bool PathFitsRecord(const SymDesc& desc);

// Texts are cut to their fields' widths; check the directory with PathFitsRecord first.
[[nodiscard]] SymDescRecord ToRecord(const SymDesc& desc);
[[nodiscard]] SymDesc FromRecord(platform::ByteView record);

}  // namespace tickvane::marketdb
