#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The Alt letters of a window, for tests that check that no two of its controls share one.
namespace tickvane::test {

// The letter after '&' in a control's text, upper case, or none; "&&" is an ampersand.
inline std::optional<QChar> MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) return text[i + 1].toUpper();
        ++i;
    }
    return std::nullopt;
}

// "A and B" for each two controls of `window` that Alt reaches by one letter: its shown and enabled buttons, and the
// labels whose fields are. Empty when each letter leads to one control.
inline std::vector<std::string> SharedMnemonics(const QWidget& window) {
    std::vector<std::string> shared;
    std::map<QChar, QString> taken;
    const auto take = [&](const QWidget& control, const QString& text) {
        const auto letter = MnemonicOf(text);
        if (!letter || !control.isVisible() || !control.isEnabled()) return;
        const auto [place, added] = taken.try_emplace(*letter, text);
        if (!added) shared.push_back(place->second.toStdString() + " and " + text.toStdString());
    };
    for (const auto* button : window.findChildren<QAbstractButton*>()) take(*button, button->text());
    for (const auto* label : window.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) take(*label->buddy(), label->text());
    }
    return shared;
}

}  // namespace tickvane::test
