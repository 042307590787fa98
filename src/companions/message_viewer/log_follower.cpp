/*
 * Sorts a changed text into unchanged, grown at its end, or new.
 */
#include "companions/message_viewer/log_follower.h"

namespace tickvane::companions {

LogUpdate CompareLog(std::string_view shown, std::string_view now) {
    if (now == shown) return {};
    if (now.size() > shown.size() && now.starts_with(shown)) {
        // The result is a view into `now` and lives no longer than it.
        return {.kind = LogUpdate::Kind::Append, .text = now.substr(shown.size())};
    }
    return {.kind = LogUpdate::Kind::Replace, .text = now};
}

}  // namespace tickvane::companions
