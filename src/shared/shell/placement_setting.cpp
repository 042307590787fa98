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

QScreen* ScreenOf(const QWidget& window) {
    QScreen* screen = window.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

void RestorePlacement(QWidget& window, const PlacementSetting& setting) {
    QScreen* screen = ScreenOf(window);
    const ScreenRect available = screen ? ToScreenRect(screen->availableGeometry()) : ScreenRect{0, 0, 1024, 768};
    const platform::IniFile file(platform::InHome(setting.file));
    const std::optional<std::string> stored = file.Get(setting.section, setting.key);
    const WindowPlacement placement = [&] {
        if (stored) {
            if (const auto parsed = ParsePlacement(setting.form, *stored)) return *parsed;
        }
        return DefaultPlacement(setting.form, available);
    }();
    const QSize hint = window.minimumSizeHint();
    const MinimumSize minimum{std::max(kSmallestUsefulWindow.width, hint.width()),
                              std::max(kSmallestUsefulWindow.height, hint.height())};
    const WindowPlacement fitted = FitToScreen(placement, available, minimum);
    window.setGeometry(ToQRect(fitted.normal));
    if (fitted.show == ShowCommand::Maximized) {
        window.showMaximized();
    } else {
        window.showNormal();
    }
}

bool SavePlacement(const QWidget& window, const PlacementSetting& setting) {
    platform::IniFile file(platform::InHome(setting.file));
    WindowPlacement placement;
    if (const auto stored = file.Get(setting.section, setting.key)) {
        if (const auto parsed = ParsePlacement(setting.form, *stored)) placement = *parsed;
    }
    placement.show = window.isMaximized() ? ShowCommand::Maximized : ShowCommand::Normal;
    placement.normal = ToScreenRect(window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry());
    return file.Set(setting.section, setting.key, FormatPlacement(setting.form, placement));
}

}  // namespace tickvane::shared
