#pragma once

#include <QIcon>
#include <string_view>

namespace tickvane::shared {

// The suite's icon of a program or a command, from its one family of drawings; the suite's own mark for a name
// that has none. It draws as the drawing would at any size, reading the pixels kept for the common sizes.
[[nodiscard]] QIcon ProgramIcon(std::string_view name);

}  // namespace tickvane::shared
