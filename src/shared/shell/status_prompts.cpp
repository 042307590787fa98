/*
 * Shows an idle prompt in a window's status bar and puts it back whenever the bar's message
 * becomes empty.
 */
#include "shared/shell/status_prompts.h"

#include <QMainWindow>
#include <QStatusBar>

namespace tickvane::shared {
namespace {

const QString kIdlePrompt = QStringLiteral("Ready");

}  // namespace

void InstallStatusPrompts(QMainWindow& window) {
    QStatusBar* bar = window.statusBar();
    QObject::connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& message) {
        // The prompt is not empty, so showing it here does not loop.
        if (message.isEmpty()) bar->showMessage(kIdlePrompt);
    });
    bar->showMessage(kIdlePrompt);
}

}  // namespace tickvane::shared
