#pragma once

#include <QLabel>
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

// A label whose mnemonic moves the focus to `buddy`, for form rows that hold more than one control.
[[nodiscard]] inline QLabel* BuddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

}  // namespace tickvane::transfer
