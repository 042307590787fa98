#pragma once

#include <string_view>

#include "platform/messages.h"

namespace tickvane::platform::detail {

// Sends to the listeners of one running copy of `program`; false if it has none.
bool SendToProcess(std::string_view program, int processId, const Delivery& delivery);

}  // namespace tickvane::platform::detail
