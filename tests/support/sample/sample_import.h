#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/home.h"

namespace tickvane::test {

// Runs a program or tool to its end: what it wrote, unless it exited 0.
[[nodiscard]] std::optional<std::string> RunToSuccess(const std::vector<std::string>& command);

// Lays out the home of this process and imports every file that `sample-market write` put into `files`, with
// ferrex, as the files' README says. `years` must be at least the market's. What went wrong, or nothing.
[[nodiscard]] std::optional<std::string> ImportSampleMarket(const platform::Path& files, int years);

}  // namespace tickvane::test
