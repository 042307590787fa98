#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/home.h"

// What a program may ask about the machine and the account that it runs on.
namespace tickvane::platform {

// Nothing if the variable is unset or empty.
[[nodiscard]] std::optional<std::string> GetEnvironment(const char* name);

// The account's full name, or its login name if it has none.
[[nodiscard]] std::string UserFullName();

[[nodiscard]] bool IsStandardErrorATerminal();

// Whether `path` lies on a file system shared over the network (NFS or SMB). False when it cannot be told.
[[nodiscard]] bool IsNetworkDrive(const Path& path);

// Writes `text` and a line feed.
void WriteToStandardError(std::string_view text);

}  // namespace tickvane::platform
