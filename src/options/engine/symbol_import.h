#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/home.h"
#include "platform/progress.h"

// Import Scrivex Symbols: the first record of each option symbol file (*.sym) in the option data path gives an
// underlying ticker its option bases and marks it as having options.
namespace tickvane::options {

inline constexpr std::string_view kNoSymbolFiles =
    "There were no option files (.SYM) to import from the scrivex directory.";
inline constexpr std::string_view kImportTitle = "Importing Scrivex Symbols";
inline constexpr std::string_view kImportMarket = "CB";

// The part of a symbol file that is read.
inline constexpr std::size_t kSymbolRecordSize = 470;
inline constexpr std::size_t kSymbolKindOffset = 15;
inline constexpr std::size_t kSymbolCallBaseOffset = 25;
inline constexpr std::size_t kSymbolPutBaseOffset = 37;
inline constexpr std::size_t kSymbolTickerOffset = 57;
inline constexpr std::size_t kSymbolBaseOffset = 73;

enum class SymbolKind : std::int16_t { OneBase = 0, OneBaseToo = 1, CallAndPut = 3 };

// What a record says: the ticker and the bases to store, with the number each is stored with (0 for a single base,
// 1 for call and put bases). Bases that are not one to three letters or digits are left out; a ticker over 8
// characters gives no bases.
struct SymbolRecord {
    std::string ticker;
    std::vector<std::pair<std::string, int>> bases;
};
[[nodiscard]] SymbolRecord ReadSymbolRecord(std::span<const std::byte, kSymbolRecordSize> record);

struct ImportResult {
    int processed = 0;  // files taken, a cancelled one too
    std::string message;
};

// Progress shows each file and takes a cancel between files.
[[nodiscard]] ImportResult ImportSymbolFiles(platform::Progress& progress);

}  // namespace tickvane::options
