#pragma once

#include <QPageLayout>
#include <optional>
#include <string_view>

#include "platform/home.h"

namespace tickvane::shared {

// The page setup that the user chose last, kept in the program's own settings file in the home (such as
// evlog32.ini), so that later runs, unattended ones too, print on the same paper.
[[nodiscard]] platform::Path ProgramSettingsFile(std::string_view program);

// Nothing if none was stored, or what was stored is damaged.
[[nodiscard]] std::optional<QPageLayout> LoadPageSetup(const platform::Path& settings);

// False if the file could not be written.
[[nodiscard]] bool SavePageSetup(const platform::Path& settings, const QPageLayout& layout);

}  // namespace tickvane::shared
