#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tickvane::shared {

// Between Qt's texts and ours, which are UTF-8. The one conversion of the suite; a view need not end in a zero.
[[nodiscard]] inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string ToStdString(const QString& text) {
    return text.toStdString();
}
// Bytes are no text: they would pass through a decoding and back, which changes bytes that are not UTF-8.
std::string ToStdString(const QByteArray& bytes) = delete;

}  // namespace tickvane::shared
