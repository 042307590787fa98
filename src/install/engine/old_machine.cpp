/*
 * Answers questions about the earlier machine from ini files in the home, and turns its stored
 * directory texts into paths. Registry asks its IniFile on each call, while DriveMap takes the
 * drive entries once at construction, so a later change to install.ini shows only in a new
 * DriveMap. A text from Registry::GetPath is not yet a path until DriveMap::Resolve has mapped it.
 */
#include "install/engine/old_machine.h"

#include <algorithm>

#include "platform/text.h"

namespace tickvane::install {

namespace {

constexpr std::size_t kMostPathBytes = 1024;

// The character after the prefix must be a backslash, so that for a key ending in "Tickvane 32"
// the section "Tickvane 32\4.1" counts as below it and "Tickvane 320" does not.
bool IsKeyOrBelow(std::string_view section, std::string_view key) {
    if (section.size() < key.size() || !platform::EqualsIgnoringCase(section.substr(0, key.size()), key)) {
        return false;
    }
    return section.size() == key.size() || section[key.size()] == '\\';
}

bool IsDriveText(std::string_view text) {
    return text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]));
}

}  // namespace

Registry::Registry(const platform::Path& home) : file_(platform::ResolveName(home, kFileName)) {}

std::optional<std::string> Registry::GetPath(std::string_view key) const {
    std::optional<std::string> path = file_.Get(key, kPathValue);
    // A blank value counts as missing, but a kept one is returned with its outer spaces, which
    // Resolve trims.
    if (!path || platform::Trim(*path).empty()) return std::nullopt;
    if (path->size() > kMostPathBytes) path->resize(kMostPathBytes);
    return path;
}

bool Registry::SetPath(std::string_view key, std::string_view path) {
    return file_.Set(key, kPathValue, path);
}

bool Registry::KeyExists(std::string_view key) const {
    const std::vector<std::string> sections = file_.Contents().Sections();
    return std::ranges::any_of(sections, [&](const std::string& section) { return IsKeyOrBelow(section, key); });
}

bool Registry::DeleteKey(std::string_view parent, std::string_view child) {
    const std::string key = std::string(parent) + '\\' + std::string(child);
    return file_.Edit([&](platform::IniText& text) {
        for (const std::string& section : text.Sections()) {
            if (IsKeyOrBelow(section, key)) text.DeleteSection(section);
        }
    });
}

DriveMap::DriveMap(const platform::Path& home) {
    const platform::IniFile settings(platform::ResolveName(home, kFileName));
    for (const auto& [letter, directory] : settings.Contents().Entries(kSection)) {
        const std::string_view value = platform::Trim(directory);
        if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0])) || value.empty()) continue;
        drives_.emplace_back(platform::ToUpper(letter[0]), platform::Path(value));
    }
    std::ranges::sort(drives_, {}, &std::pair<char, platform::Path>::first);
}

std::optional<platform::Path> DriveMap::Resolve(std::string_view text) const {
    text = platform::Trim(text);
    if (text.empty()) return std::nullopt;
    if (!IsDriveText(text)) return platform::ResolveDirectory(text);
    const char letter = platform::ToUpper(text[0]);
    const auto drive = std::ranges::find(drives_, letter, &std::pair<char, platform::Path>::first);
    if (drive == drives_.end()) return std::nullopt;
    // Outer separators are dropped: "C:\RUV\" leaves "RUV", "C:RUV" gives the same, and "C:\"
    // leaves nothing and so means the drive's own directory.
    std::string_view rest = text.substr(2);
    while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == '\\' || rest.back() == '/')) rest.remove_suffix(1);
    if (rest.empty()) return drive->second;
    return platform::ResolveName(drive->second, rest);
}

}  // namespace tickvane::install
