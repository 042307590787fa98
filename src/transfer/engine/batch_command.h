#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/progress.h"

namespace tickvane::transfer {

enum class BatchMode { Import, Export, SymbolList };

// What an unattended run does: "i RUNFILE" imports, "e RUNFILE" exports and "l FILE" lists the symbols. Only the
// first letter of the first word counts, in either case; the rest of the line, blanks and all, is the name.
struct BatchCommand {
    BatchMode mode = BatchMode::Import;
    std::string name;
};

struct BatchCommandResult {
    std::optional<BatchCommand> command;
    std::string error;
};

// The arguments are joined by blanks into one command line.
[[nodiscard]] BatchCommandResult ParseBatchCommand(std::span<const std::string> arguments);

// Runs the command; true on success. Failures are logged.
[[nodiscard]] bool RunBatchCommand(const BatchCommand& command, platform::Progress& progress);

}  // namespace tickvane::transfer
