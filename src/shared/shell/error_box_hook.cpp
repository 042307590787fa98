/*
 * Shows the platform layer's message boxes with Qt. InstallErrorBoxHook registers ShowBox, which
 * looks up the icon and buttons for the requested style, runs a modal box and translates the
 * button pressed back into a platform answer.
 */
#include "shared/shell/error_box_hook.h"

#include <QApplication>
#include <QMessageBox>
#include <array>

#include "platform/errors.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

using platform::Answer;
using platform::BoxStyle;

struct BoxLook {
    BoxStyle style;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// The first entry is also the fallback for a style that has no entry of its own, so Plain must
// stay first.
constexpr std::array kLooks = {
    BoxLook{BoxStyle::Plain, QMessageBox::NoIcon, QMessageBox::Ok},
    BoxLook{BoxStyle::Information, QMessageBox::Information, QMessageBox::Ok},
    BoxLook{BoxStyle::Warning, QMessageBox::Warning, QMessageBox::Ok},
    BoxLook{BoxStyle::Error, QMessageBox::Critical, QMessageBox::Ok},
    BoxLook{BoxStyle::RetryCancel, QMessageBox::Warning, QMessageBox::Retry | QMessageBox::Cancel},
    BoxLook{BoxStyle::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
};

// Takes what QMessageBox::exec returns. Closing a box by Escape counts as its Cancel, No or only
// button, so a retry box yields Cancel and a question No.
Answer ToAnswer(int button) {
    switch (button) {
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Retry:
            return Answer::Retry;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Ok;
    }
}

Answer ShowBox(BoxStyle style, std::string_view caption, std::string_view text) {
    BoxLook look = kLooks[0];
    for (const BoxLook& candidate : kLooks) {
        if (candidate.style == style) look = candidate;
    }
    const QString title = caption.empty() ? QApplication::applicationDisplayName() : ToQString(caption);
    // A null parent, when no window is active, is allowed: the box then stands alone. exec blocks
    // the caller until it is answered, though events go on being handled.
    QMessageBox box(look.icon, title, ToQString(text).trimmed(), look.buttons, QApplication::activeWindow());
    if (look.icon == QMessageBox::Critical || look.icon == QMessageBox::Warning) QApplication::beep();
    return ToAnswer(box.exec());
}

}  // namespace

void InstallErrorBoxHook() {
    platform::SetMessageBoxHook(ShowBox);
    (void)platform::QOR_SetAutoLibErrors(true);
}

}  // namespace tickvane::shared
