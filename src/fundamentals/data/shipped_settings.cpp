#include "fundamentals/data/shipped_settings.h"

#include "fundamentals/data/balsheet_settings.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/replacement_file.h"

namespace tickvane::fundamentals {

bool PrepareFundamentalsFiles() {
    const platform::Path path = SettingsPath();
    if (platform::QOR_Access(path)) return true;
    platform::ReplacementFile file(path);
    file.Append(ShippedSettings());
    // Another program may have made it meanwhile, which is as good.
    if (file.CommitIfAbsent() || platform::QOR_Access(path)) return true;
    platform::LogStringMessage("%s could not be made.", path.string());
    return false;
}

}  // namespace tickvane::fundamentals
