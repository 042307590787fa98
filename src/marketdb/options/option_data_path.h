#pragma once

#include <string>

#include "platform/home.h"

// Where the option store and the option symbol files lie: [PATHS] Scrivex of the suite profile, which fetchline
// reads too. A missing key, or one of ".\", means the home.
namespace tickvane::marketdb {

inline constexpr std::string_view kOptionPathSection = "PATHS";
inline constexpr std::string_view kOptionPathKey = "Scrivex";

// The directory as stored, empty when there is none.
[[nodiscard]] std::string OptionDataPathSetting();

// The directory itself, absolute.
[[nodiscard]] platform::Path OptionDataPath();

// Stores `directory` whole, relative to the home when it lies there. False when the profile cannot be written.
[[nodiscard]] bool SetOptionDataPath(const platform::Path& directory);

}  // namespace tickvane::marketdb
