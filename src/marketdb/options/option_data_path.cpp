/*
 * Turns one profile entry into the option directory: the setting is read first, then made into a
 * path, with the project path used when the setting is empty.
 */
#include "marketdb/options/option_data_path.h"

#include "platform/profile.h"

namespace tickvane::marketdb {

std::string OptionDataPathSetting() {
    const std::string stored = platform::SuiteProfile().GetString(kOptionPathSection, kOptionPathKey);
    // Both spellings of the current directory become empty, so OptionDataPath falls back to the
    // home.
    return stored == ".\\" || stored == "./" ? std::string() : stored;
}

platform::Path OptionDataPath() {
    const std::string stored = OptionDataPathSetting();
    return stored.empty() ? platform::GetProjectPath() : platform::ResolveDirectory(stored);
}

bool SetOptionDataPath(const platform::Path& directory) {
    return platform::SuiteProfile().Set(kOptionPathSection, kOptionPathKey, platform::StoredDirectory(directory));
}

}  // namespace tickvane::marketdb
