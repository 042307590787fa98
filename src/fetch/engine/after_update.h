#pragma once

#include <functional>

#include "fetch/engine/update_options.h"
#include "platform/progress.h"

// What runs after an update brought data, as the options say: the group and sector composites, the fundamental
// ranks, the computed market breadth, the report generator and the printing or erasing of the system messages.
namespace tickvane::fetch {

struct AfterUpdateScope {
    // After a canceled processing only what was applied is recomputed: no reports, no messages printed.
    bool recomputeOnly = false;
    // Told before the report generator or the message printer starts and after it ended: the window takes no input
    // while another program works on the database.
    std::function<void(bool running)> programRunning;
};

// False, with log lines, when a step failed; the later steps run all the same.
[[nodiscard]] bool RunAfterUpdate(const OptionBlock& options, const AfterUpdateScope& scope,
                                  platform::Progress& progress);

}  // namespace tickvane::fetch
