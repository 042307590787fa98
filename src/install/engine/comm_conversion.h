#pragma once

#include <string>
#include <string_view>

#include "install/engine/setup_log.h"
#include "platform/ini_file.h"

// The communications settings of an earlier version, carried into qorcom.ini of the new one.
namespace tickvane::install {

inline constexpr std::string_view kDosCommFile = "ruvcomm.idx";
inline constexpr std::string_view kCommSettingsFile = "qorcom.ini";

// Converts the DOS record `record` into `target`. Passwords are stored scrambled, the Datapac password protected,
// never in the clear. False, with nothing written, when the record is missing or neither 512 nor 1024 bytes.
[[nodiscard]] bool ConvertDosCommFile(const platform::Path& record, platform::IniFile& target);

// Carries the 16-bit settings of `source` into `target`: the service under its 32-bit name, the login of each
// service, and each network's phone number cut to its local seven digits (logged when it changed). A network is
// taken over only when the 32-bit service has an address for it; passwords are unscrambled and kept again in the
// new file's forms.
void TransferWinRuvCommValues(SetupLog& log, const platform::IniFile& source, platform::IniFile& target);

// The local number of `phone`: from its seventh digit counted from the end, or from its first digit when it has no
// more than seven. A number without digits stays as it is.
[[nodiscard]] std::string LocalPhoneNumber(std::string_view phone);

// Makes the settings file readable by this user only, as it holds logins.
void RestrictToOwner(const platform::Path& file);

}  // namespace tickvane::install
