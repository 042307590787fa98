#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tickvane::transfer {

[[nodiscard]] inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string ToText(const QString& text) {
    return text.toStdString();
}

}  // namespace tickvane::transfer
