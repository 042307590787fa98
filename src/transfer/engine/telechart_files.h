#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/home.h"
#include "transfer/formats/telechart_records.h"

// The files of a TeleChart 2000 data directory D: D/letter/symbol.ndx for each security, under the folder of its
// first letter, and D/basename, which counts and lists the symbols. Names are found without regard to case.
namespace tickvane::transfer {

struct TeleChartFile {
    std::vector<std::uint8_t> header;  // as it stands, kept by a rewrite
    TeleChartHeader description;
    std::vector<TeleChartRecord> records;  // oldest first
    // Each record's bytes as the file holds them, by its date.
    std::map<marketdb::CalendarDay, std::vector<std::uint8_t>> stored;
    int damaged = 0;  // records without a date, or out of order, which were dropped
                      // (a record dated 0 ends the file and is none)
};

// Nothing when the file cannot be read or is shorter than its header.
[[nodiscard]] std::optional<TeleChartFile> ReadTeleChartFile(const platform::Path& path);

// Replaces the file. A record that is as `kept` read it is written back byte for byte. False, with the old file
// kept, when a value does not fit or a write fails.
[[nodiscard]] bool WriteTeleChartFile(const platform::Path& path, const TeleChartFile& kept,
                                      std::span<const TeleChartRecord> records);

struct TeleChartSymbolFile {
    std::string symbol;  // upper case, as a ticker
    platform::Path path;
};

// The data files of a directory, by letter folder a to z, then by name. Nothing is made.
[[nodiscard]] std::vector<TeleChartSymbolFile> ListTeleChartFiles(const platform::Path& directory);

// Where a symbol's data file is or goes. Nothing when the symbol cannot name a file.
[[nodiscard]] std::optional<platform::Path> TeleChartFilePath(const platform::Path& directory, std::string_view symbol);

// Rewrites D/basename with the number of data files and their symbols, one a line.
[[nodiscard]] bool RebuildBasename(const platform::Path& directory);

}  // namespace tickvane::transfer
