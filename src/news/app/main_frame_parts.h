#pragma once

#include <QAction>
#include <QColor>
#include <QString>
#include <string>
#include <string_view>

#include "shared/controls/cqor_gauge.h"
#include "shared/controls/gauge_progress_dlg.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_icons.h"

// What the files of heraldo's main window share: its caption, its limits and how it makes a command.
namespace tickvane::news {

inline constexpr std::string_view kMainProgram = "winruv32";
inline constexpr int kMostDownloaded = 100;
inline constexpr int kMostCharted = 12;
inline constexpr int kMostPosted = 100;
inline constexpr int kChooserLetters = 16;
inline const QString kCaption = QStringLiteral("QOR News");
inline const QColor kNewsGauge{0, 0, 128};

inline QAction* Command(QObject* parent, const QString& text, const QString& tip, const char* icon = nullptr) {
    auto* action = new QAction(text, parent);
    action->setStatusTip(tip);
    action->setToolTip(tip);
    if (icon != nullptr) action->setIcon(shared::ProgramIcon(icon));
    return action;
}

// The news program's gauges are navy, and show 0% before they know how much there is.
inline void StyleGauge(shared::CGaugeProgressDlg& progress) {
    progress.Gauge().SetFill(kNewsGauge);
    progress.Gauge().SetShowsEmptyRange(true);
}

[[nodiscard]] inline QString LimitText(int limit, const std::string& last) {
    return QStringLiteral(
               "For this function you are limited to a maximum of %1 highlighted tickers.  The tickers "
               "after %2 will not be included.")
        .arg(limit)
        .arg(shared::ToQString(last));
}

}  // namespace tickvane::news
