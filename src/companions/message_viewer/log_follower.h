#pragma once

#include <string>
#include <string_view>

namespace tickvane::companions {

// What the viewer must do to show the log as it is now, given what it shows.
struct LogUpdate {
    enum class Kind { None, Append, Replace } kind = Kind::None;
    std::string_view text;  // to append, or the whole log
};

// Lines are only ever appended to the log, unless it was erased or rewritten: then the whole text is new.
[[nodiscard]] LogUpdate CompareLog(std::string_view shown, std::string_view now);

}  // namespace tickvane::companions
