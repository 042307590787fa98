/*
 * Maps the file names that callers use to the names that lie on disk, and back. SplitExtension
 * cuts a name at its last dot, IsDeviceName compares the base with the table, and DiskName and
 * ListedName add or drop one underscore. OnDisk applies this to the last component of a path
 * alone, so directories on the way keep their names.
 */
#include "platform/device_names.h"

#include <algorithm>
#include <array>

#include "platform/text.h"

namespace tickvane::platform::detail {

namespace {

constexpr std::array<std::string_view, 23> kDeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3",   "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

// Base name and extension; a leading dot belongs to the base name.
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
    // The last dot counts: "PRN.old.dta" splits into "PRN.old" and ".dta", so its base is no
    // device name and DiskName leaves it alone.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

}  // namespace

bool IsDeviceName(std::string_view baseName) {
    return std::ranges::any_of(kDeviceNames,
                               [&](std::string_view device) { return EqualsIgnoringCase(baseName, device); });
}

std::string DiskName(std::string_view fileName) {
    const auto [base, extension] = SplitExtension(fileName);
    if (!IsDeviceName(base)) return std::string(fileName);
    return std::string(base) + "_" + std::string(extension);
}

std::string ListedName(std::string_view diskName) {
    const auto [base, extension] = SplitExtension(diskName);
    if (!base.ends_with('_') || !IsDeviceName(base.substr(0, base.size() - 1))) return std::string(diskName);
    return std::string(base.substr(0, base.size() - 1)) + std::string(extension);
}

Path OnDisk(const Path& path) {
    const std::string name = path.filename().string();
    // A path that ends in a slash has an empty filename() and comes back as it is.
    if (name.empty()) return path;
    const std::string disk = DiskName(name);
    return disk == name ? path : path.parent_path() / disk;
}

}  // namespace tickvane::platform::detail
