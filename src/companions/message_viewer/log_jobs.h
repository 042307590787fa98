#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "companions/message_viewer/log_command.h"
#include "platform/progress.h"
#include "shared/printing/page_source.h"

namespace tickvane::companions {

inline constexpr std::string_view kLogTitle = "System Messages";

// The log as it stands now: empty if there is none, nothing if it exists but cannot be read.
[[nodiscard]] std::optional<std::string> ReadLog();

// Erases what was seen of the log: `seen` goes when the log still begins with it, and whatever was appended after
// it stays. A log that no longer begins with it was erased or rewritten meanwhile and is kept whole, since nobody
// saw what it holds now. False, with the log as it was, if it could not be rewritten.
[[nodiscard]] bool EraseLogStart(std::string_view seen);

// Empties the log.
[[nodiscard]] bool EraseLog();

// The pages of a text under a title, stamped with the time of printing.
[[nodiscard]] std::unique_ptr<shared::PageSource> MakeTextPages(std::string title, std::string_view text);

// Runs an unattended command: prints to the printer, or to a PDF (see print_destination.h), erases the log only
// after printing worked, and reports failures in the log and on standard error. The exit status: 0 on success.
[[nodiscard]] int RunLogJob(const LogJob& job, platform::Progress& progress);
[[nodiscard]] int RunPrintTextFile(const PrintTextFile& job, platform::Progress& progress);

// Parses and runs an unattended command line, with progress on standard error.
[[nodiscard]] int RunLogCommand(const platform::Arguments& arguments);

}  // namespace tickvane::companions
