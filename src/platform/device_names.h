#pragma once

#include <string>
#include <string_view>

#include "platform/home.h"

// Names that another system reserves for devices (CON, PRN, AUX, NUL, COM1 ... LPT9) lie on disk with an underscore
// after the base name, so that files made there and here keep their names: a ticker named PRN has PRN_.dta.
namespace tickvane::platform::detail {

[[nodiscard]] bool IsDeviceName(std::string_view baseName);

// "PRN.dta" becomes "PRN_.dta"; other names stay.
[[nodiscard]] std::string DiskName(std::string_view fileName);

// The reverse: "PRN_.dta" becomes "PRN.dta". "ABC_.dta" stays, as ABC is no device.
[[nodiscard]] std::string ListedName(std::string_view diskName);

// The path with its last component as DiskName has it.
[[nodiscard]] Path OnDisk(const Path& path);

}  // namespace tickvane::platform::detail
