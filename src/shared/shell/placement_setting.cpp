#include "shared/shell/placement_setting.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/home.h"
#include "platform/ini_file.h"

namespace tickvane::shared {
namespace {

constexpr MinimumSize kSmallestUsefulWindow{480, 320};

ScreenRect ToScreenRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect ToQRect(const ScreenRect& rect) {
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

constexpr ScreenRect kScreenWithoutDisplay{0, 0, 1024, 768};

// The screen that shows most of `rect`, else the primary one.
QScreen* ScreenHolding(const ScreenRect& rect) {
    const QRect wanted = ToQRect(rect).normalized();
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(wanted);
        const qint64 area = qint64{common.width()} * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// Puts the window's frame at `frame`. The frame is known only once the window shows, so the window is placed a
// second time then.
void PlaceFrame(QWidget& window, const QRect& frame) {
    window.resize(frame.size());
    window.move(frame.topLeft());
}

void FitClientIntoFrame(QWidget& window, const QRect& frame) {
    const QRect client = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins margins(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                           outer.bottom() - client.bottom());
    if (!margins.isNull()) window.setGeometry(frame.marginsRemoved(margins));
}

// The normal rectangle of the window's frame, as it is stored.
QRect NormalFrame(const QWidget& window) {
    const QRect client = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    if (window.isMaximized()) return client;
    const QRect now = window.geometry();
    const QRect outer = window.frameGeometry();
    return client.marginsAdded(QMargins(now.left() - outer.left(), now.top() - outer.top(), outer.right() - now.right(),
                                        outer.bottom() - now.bottom()));
}

}  // namespace

void RestorePlacement(QWidget& window, const PlacementSetting& setting) {
    const platform::IniFile file(platform::InHome(setting.file));
    const std::optional<std::string> stored = file.Get(setting.section, setting.key);
    const std::optional<WindowPlacement> parsed = stored ? ParsePlacement(setting.form, *stored) : std::nullopt;
    QScreen* screen = parsed ? ScreenHolding(parsed->normal) : QGuiApplication::primaryScreen();
    const ScreenRect available = screen ? ToScreenRect(screen->availableGeometry()) : kScreenWithoutDisplay;
    const WindowPlacement placement = parsed ? *parsed : DefaultPlacement(setting.form, available);
    const QSize hint = window.minimumSizeHint();
    const MinimumSize minimum{std::max(kSmallestUsefulWindow.width, hint.width()),
                              std::max(kSmallestUsefulWindow.height, hint.height())};
    const WindowPlacement fitted = FitToScreen(placement, available, minimum);
    const QRect frame = ToQRect(fitted.normal);
    PlaceFrame(window, frame);
    if (fitted.show == ShowCommand::Maximized) {
        window.showMaximized();
    } else {
        window.showNormal();
        FitClientIntoFrame(window, frame);
    }
}

bool SavePlacement(const QWidget& window, const PlacementSetting& setting) {
    platform::IniFile file(platform::InHome(setting.file));
    WindowPlacement placement;
    if (const auto stored = file.Get(setting.section, setting.key)) {
        if (const auto parsed = ParsePlacement(setting.form, *stored)) placement = *parsed;
    }
    placement.show = window.isMaximized() ? ShowCommand::Maximized : ShowCommand::Normal;
    placement.normal = ToScreenRect(NormalFrame(window));
    return file.Set(setting.section, setting.key, FormatPlacement(setting.form, placement));
}

}  // namespace tickvane::shared
