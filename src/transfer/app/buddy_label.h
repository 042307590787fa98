#pragma once

#include <QLabel>
#include <QString>

namespace tickvane::transfer {

// A label whose mnemonic moves the focus to `buddy`, for form rows that hold more than one control.
[[nodiscard]] inline QLabel* BuddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

}  // namespace tickvane::transfer
