#pragma once

#include <QString>
#include <string_view>

namespace tickvane::shared {

// Our texts are UTF-8; a view need not end in a zero.
[[nodiscard]] inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tickvane::shared
