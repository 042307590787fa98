#pragma once

#include "platform/home.h"

namespace tickvane::marketdb {

struct ListConversion {
    int copied = 0;
    int kept = 0;     // a list of that name was in the home already, and stays
    int refused = 0;  // files that do not open as lists
};

// Takes the user lists of an earlier installation's directory into the home: each *.lis there that opens as a list
// of this suite is copied, unless the home has a list of that name. Lists of other layouts are not converted; the
// log names each one passed over. A directory without lists is no failure. False only when a copy failed.
[[nodiscard]] bool ConvertGroupListFromDosRUV(const platform::Path& directory, ListConversion* result = nullptr);

}  // namespace tickvane::marketdb
