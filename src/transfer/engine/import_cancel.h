#pragma once

#include "platform/progress.h"

namespace tickvane::transfer {

// Whether an import stops here: only once Cancel was pressed and the person confirms it. When they do not, the
// press is forgotten and the import goes on. Cheap enough to call between any two records.
[[nodiscard]] bool ImportCanceled(platform::Progress& progress);

}  // namespace tickvane::transfer
