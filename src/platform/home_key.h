#pragma once

#include <cstddef>

namespace tickvane::platform::detail {

// Changes whenever GetProjectPath() would, and costs no allocation, so that caches of what the home holds can check it
// on every call.
[[nodiscard]] std::size_t HomeKey();

}  // namespace tickvane::platform::detail
