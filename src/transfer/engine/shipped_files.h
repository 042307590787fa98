#pragma once

#include <span>
#include <string_view>

namespace tickvane::transfer {

// A file that a new home gets: its name in the home, with '/' between directories, and its contents.
struct ShippedFile {
    std::string_view name;
    std::string_view contents;
};

// The settings file with its market series, and the ready specifications of the usual CSV layouts.
[[nodiscard]] std::span<const ShippedFile> ShippedTransferFiles();

// Gives the home each shipped file that it lacks; never overwrites one. False, with a log line, if one could not be
// written.
[[nodiscard]] bool PrepareTransferFiles();

}  // namespace tickvane::transfer
