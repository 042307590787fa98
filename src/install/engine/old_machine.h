#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/home.h"
#include "platform/ini_file.h"

// What stands in, for the installer, for the machine that an earlier version was installed on: its registry keys and
// its drive letters.
namespace tickvane::install {

inline constexpr std::string_view kKey40 = R"(SOFTWARE\QOR Systems\Tickvane 32)";
inline constexpr std::string_view kKey41 = R"(SOFTWARE\QOR Systems\Tickvane 32\4.1)";
inline constexpr std::string_view kKey50 = R"(SOFTWARE\QOR Systems\Tickvane 32\5.0)";

// The keys that installations recorded: registry.ini in the home, one section for each key path, whose value "Path"
// is the directory of that installation. A key exists while its section or one below it does.
class Registry {
public:
    static constexpr std::string_view kFileName = "registry.ini";
    static constexpr std::string_view kPathValue = "Path";

    explicit Registry(const platform::Path& home);

    // The key's Path, when it has a non-empty one.
    [[nodiscard]] std::optional<std::string> GetPath(std::string_view key) const;
    [[nodiscard]] bool SetPath(std::string_view key, std::string_view path);

    [[nodiscard]] bool KeyExists(std::string_view key) const;
    // Removes `child` of `parent` and every key below it; false if it could not be written.
    [[nodiscard]] bool DeleteKey(std::string_view parent, std::string_view child);

private:
    platform::IniFile file_;
};

// Drive letters of the earlier machine, mapped to directories in install.ini's [Drives] of the home (C=/mnt/old).
// No drive is mapped unless that says so. Names below a drive are found without regard to case.
class DriveMap {
public:
    static constexpr std::string_view kFileName = "install.ini";
    static constexpr std::string_view kSection = "Drives";

    explicit DriveMap(const platform::Path& home);
    // For tests and for callers that know the map.
    explicit DriveMap(std::vector<std::pair<char, platform::Path>> drives) : drives_(std::move(drives)) {}

    // The mapped letters, in letter order, with their directories.
    [[nodiscard]] const std::vector<std::pair<char, platform::Path>>& Drives() const { return drives_; }

    // The directory that a stored text names: "C:\RUV" on a mapped drive, an absolute path as it stands, a relative
    // one in the home. Nothing for an unmapped drive or an empty text.
    [[nodiscard]] std::optional<platform::Path> Resolve(std::string_view text) const;

private:
    std::vector<std::pair<char, platform::Path>> drives_;
};

}  // namespace tickvane::install
