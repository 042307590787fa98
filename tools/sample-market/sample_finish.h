#pragma once

#include <string_view>

#include "platform/home.h"

// Completes a home whose tickers were imported from a sample market's files: the group and sector tickers and the
// list of sectors, groups and stocks, chosen as the group list of both periods; a few report lists marked for
// printing; trend lines on a few stocks; and the composites computed. Running it again changes nothing that it made
// before, except that the composites are computed again.
namespace tickvane::sample {

inline constexpr std::string_view kSampleListName = "SAMPLE";

// `directory` is the one that `write` filled. False, with the reason on standard error and in the log, when a step
// failed.
[[nodiscard]] bool FinishSampleHome(const platform::Path& directory);

}  // namespace tickvane::sample
