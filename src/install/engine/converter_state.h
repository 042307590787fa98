#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "install/engine/data_paths.h"
#include "install/engine/frontend.h"

namespace tickvane::install {

// Which earlier version a run found, and so which conversion it makes.
enum class PriorVersion {
    None = 1090,
    WinRuv16 = 1091,  // the 16-bit Windows suite
    DosSuite = 1092,
    DosVantrel = 1093,
    Suite40 = 1095,
    Suite41 = 1096,
    Suite50 = 1097,  // the version being installed
    SearchCanceled = 1099,
};

[[nodiscard]] constexpr bool IsOlderThan32Bit(PriorVersion version) {
    return version == PriorVersion::WinRuv16 || version == PriorVersion::DosSuite ||
           version == PriorVersion::DosVantrel;
}

// One bit for each kind of data the wizard offers.
enum DataBit : std::uint32_t {
    kMarketBit = 0x01,
    kTickerBit = 0x02,
    kGroupBit = 0x04,
    kGainkeeperBit = 0x08,
    kNotesBit = 0x10,
    kListsBit = 0x20,
    kPreferencesBit = 0x40,
};

[[nodiscard]] constexpr std::uint32_t BitOf(DataKind kind) {
    return std::uint32_t{1} << static_cast<unsigned>(kind);
}

// What the wizard chooses and the copies carry out.
struct ConverterState {
    PriorVersion version = PriorVersion::None;
    std::uint32_t copySet = 0;
    std::uint32_t moveSet = 0;
    DataPathList sources;
    DataPathList destinations;
};

// The most a directory list may hold, and the most one of its directories may, as the master table stores it.
inline constexpr std::size_t kMostListCharacters = 237;
inline constexpr std::size_t kMostDirectoryCharacters = 79;

// Checks the destination text of a wizard page under its label ("Market"): at least one directory, each of which
// exists or is made once the person agrees. Directories longer than a master record can hold are dropped. The list
// as it may be stored, or nothing after the message that says why.
[[nodiscard]] std::optional<std::string> ValidateDestination(std::string_view text, std::string_view label,
                                                             Frontend& frontend);

// Keeps what one page shows: the copy or move bit of `bit`, and for a directory kind its two texts. Both boxes
// clear clears both bits and leaves the texts.
void ApplyPageChoice(ConverterState& state, std::uint32_t bit, bool copy, bool move,
                     std::optional<DataKind> kind = std::nullopt, std::string_view source = {},
                     std::string_view destination = {});

}  // namespace tickvane::install
