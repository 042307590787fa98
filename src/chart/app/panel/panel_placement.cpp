/*
 * Carries the control panel's place between the settings file, a PanelPlacement value and the live
 * dock widget. ReadPanelPlacement fills the value from text and PlacePanel applies it to the
 * frame; PanelPlacementOf takes it back from the widgets and WritePanelPlacement stores it.
 * Rectangles travel as left, right, top, bottom with right and bottom one past the last pixel, so
 * a width is right minus left. A panel that should float cannot be raised before its frame shows,
 * so an event filter on the frame puts that step off.
 */
#include "chart/app/panel/panel_placement.h"

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <charconv>

#include "chart/app/panel/control_panel.h"

namespace tickvane::chart {
namespace {

// Reads the decimal number at the start of the text and ignores what follows it, so "12x" gives
// 12. Empty text, a leading blank or plus sign, and a number too large for long long give nothing.
std::optional<long long> Number(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    return value;
}

// Floats the panel once, just after the frame first shows, then goes.
class FloatWhenShown : public QObject {
public:
    // The frame is the parent, so it deletes the filter if it is destroyed without ever being
    // shown.
    FloatWhenShown(QMainWindow& frame, CCtrlPanel& panel) : QObject(&frame), panel_(&panel) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            // A delay of 0 lets the frame finish handling its Show event first. The panel is also
            // the timer's context object, so the call is dropped if the panel is destroyed in
            // between.
            QTimer::singleShot(0, panel_, [panel = panel_] {
                if (panel != nullptr) panel->Float();
            });
            // Deletion waits for the event loop, because this object is still running its own
            // eventFilter.
            deleteLater();
        }
        // The base class returns false, so the frame still receives the event.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<CCtrlPanel> panel_;
};

}  // namespace

// Takes exactly four numbers from the front of the text: "100,300,50,450" becomes a rectangle at
// 100,50 that is 200 wide and 400 high. With fewer than four, the rest is empty, Number fails and
// there is no rectangle; text after the fourth number is not looked at.
std::optional<QRect> ReadWindowRect(const platform::IniText& file, std::string_view section, std::string_view key) {
    const auto text = file.Get(section, key);
    if (!text) return std::nullopt;
    std::array<int, 4> sides{};
    std::string_view rest = *text;
    for (int& side : sides) {
        // Without a comma, find gives npos and substr takes the whole rest.
        const std::size_t comma = rest.find(',');
        const auto value = Number(rest.substr(0, comma));
        if (!value) return std::nullopt;
        side = static_cast<int>(*value);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    const auto [left, right, top, bottom] = sides;
    // Also turns away the "0,0,0,0" that WriteWindowRect stores for no rectangle.
    if (right <= left || bottom <= top) return std::nullopt;
    return QRect(left, top, right - left, bottom - top);
}

void WriteWindowRect(const std::optional<QRect>& rect, platform::IniText& file, std::string_view section,
                     std::string_view key) {
    const QRect r = rect.value_or(QRect());
    // QRect::right() is left + width - 1, so the edge is worked out from the width to match what
    // ReadWindowRect subtracts.
    const int right = rect ? r.left() + r.width() : 0;
    const int bottom = rect ? r.top() + r.height() : 0;
    file.Set(section, key,
             std::to_string(r.left()) + "," + std::to_string(right) + "," + std::to_string(r.top()) + "," +
                 std::to_string(bottom));
}

// Each key is read on its own: a damaged one leaves its default in place and does not spoil the
// others.
PanelPlacement ReadPanelPlacement(const platform::IniText& file, std::string_view section) {
    PanelPlacement placement;
    // Only the visible bit is tested; other style bits in the stored number have no effect.
    if (const auto style = file.Get(section, kPanelShownKey); style && Number(*style))
        placement.shown = (*Number(*style) & kVisibleStyle) != 0;
    if (const auto align = file.Get(section, kPanelAlignKey)) {
        const auto mode = Number(*align);
        // An optional without a value equals none of these numbers, so unreadable text keeps the
        // default dock as well. The check also keeps the cast within the enum's values.
        if (mode == 1 || mode == 2 || mode == 4) placement.dock = static_cast<PanelDock>(*mode);
    }
    if (const auto rect = ReadWindowRect(file, section, kPanelRectKey))
        std::tie(placement.left, placement.right, placement.top, placement.bottom) =
            std::tuple(rect->left(), rect->left() + rect->width(), rect->top(), rect->top() + rect->height());
    return placement;
}

// Stores the visible bit alone or 0, so other style bits that the key held before are not kept.
void WritePanelPlacement(const PanelPlacement& placement, platform::IniText& file, std::string_view section) {
    file.SetInt(section, kPanelShownKey, placement.shown ? kVisibleStyle : 0);
    file.SetInt(section, kPanelAlignKey, static_cast<int>(placement.dock));
    file.Set(section, kPanelRectKey,
             std::to_string(placement.left) + "," + std::to_string(placement.right) + "," +
                 std::to_string(placement.top) + "," + std::to_string(placement.bottom));
}

// The panel is added to a dock area in every mode, since the frame must own it before it can
// float; a floating one goes to the right area. The floating rectangle is handed over before the
// mode is acted on, so a docked panel has it too.
void PlacePanel(QMainWindow& frame, CCtrlPanel& panel, const PanelPlacement& placement) {
    frame.addDockWidget(placement.dock == PanelDock::Left ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, &panel);
    if (placement.right > placement.left)
        panel.SetFloatingRect(
            QRect(placement.left, placement.top, placement.right - placement.left, placement.bottom - placement.top));
    if (placement.dock != PanelDock::Floating) {
        panel.setVisible(placement.shown);
        return;
    }
    if (!placement.shown) {
        // Hidden, it still floats: shown again it comes back where it stood, and the next save keeps the mode.
        panel.hide();
        panel.setFloating(true);
        // An empty rectangle means no floating place is known yet; size and position then stay as
        // they are.
        if (const QRect rect = panel.FloatingRect(); rect.isValid()) {
            panel.setFixedWidth(rect.width());
            panel.setGeometry(rect);
        }
        return;
    }
    if (frame.isVisible()) return panel.Float();
    // A window made before the frame shows ends up behind it: float once the frame is on the screen.
    panel.hide();
    frame.installEventFilter(new FloatWhenShown(frame, panel));
}

PanelPlacement PanelPlacementOf(const QMainWindow& frame, const CCtrlPanel& panel) {
    // isVisibleTo asks whether the panel would show if the frame did, so a frame that is itself
    // hidden does not make the panel count as hidden.
    PanelPlacement placement{.shown = panel.isVisibleTo(&frame)};
    if (panel.isFloating())
        placement.dock = PanelDock::Floating;
    else if (frame.dockWidgetArea(const_cast<CCtrlPanel*>(&panel)) == Qt::LeftDockWidgetArea)
        placement.dock = PanelDock::Left;
    // A docked panel's own geometry is its place in the frame, so the remembered floating
    // rectangle is taken instead. If neither is valid, the four sides stay 0.
    const QRect where = panel.isFloating() ? panel.geometry() : panel.FloatingRect();
    if (where.isValid()) {
        placement.left = where.left();
        placement.right = where.left() + where.width();
        placement.top = where.top();
        placement.bottom = where.top() + where.height();
    }
    return placement;
}

}  // namespace tickvane::chart
