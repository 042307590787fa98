#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/progress.h"

// Clearing a choice of stocks' fundamentals, and compacting FUNDDATA to what the current strategy follows.
namespace tickvane::fundamentals {

struct ClearChoices {
    bool fundamentals = false;  // every value of the ticker
    bool codes = false;         // the user report code
    bool ranks = false;         // ranks and overall ratings, when the values stay
};

// Clears the tickers as chosen. A ticker whose file cannot be written keeps its code, and the log says so. False
// when FUNDDATA could not be opened or written.
[[nodiscard]] bool ClearFundamentals(const ClearChoices& choices, std::span<const std::string> tickers,
                                     platform::Progress& progress);

enum class CompactOutcome {
    Compacted,   // FUNDDATA holds what was kept
    ClearedAll,  // no field was selected: FUNDDATA was emptied
    Unchanged,   // canceled, or nothing to compact: the clear choices may still run
    Refused,     // the user said no: stop
    Failed,      // FUNDDATA is as it was; the message was given
};

// Keeps only the values of the current field set, of active stocks, of selected fields (and the overall rating when
// a selected field is ranked with a weight), with ranks only for ranked fields. The new table is built beside the
// old and swapped in whole.
[[nodiscard]] CompactOutcome CompactFundamentals(platform::Progress& progress);

// The active stocks of a scan file, in file order, as the import converts its symbols. Nothing, with the message
// given, when the file cannot be read or holds no ticker line.
[[nodiscard]] std::optional<std::vector<std::string>> ScanFileStocks(const platform::Path& file,
                                                                     platform::Progress& progress);

// The active stocks of the master table, and those below a list.
[[nodiscard]] std::vector<std::string> MasterStocks();
[[nodiscard]] std::vector<std::string> ListStocks(std::string_view list);

}  // namespace tickvane::fundamentals
