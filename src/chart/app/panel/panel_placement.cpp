#include "chart/app/panel/panel_placement.h"

#include <QMainWindow>
#include <array>
#include <charconv>

#include "chart/app/panel/control_panel.h"

namespace tickvane::chart {
namespace {

std::optional<long long> Number(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    return value;
}

}  // namespace

PanelPlacement ReadPanelPlacement(const platform::IniText& file, std::string_view section) {
    PanelPlacement placement;
    if (const auto style = file.Get(section, kPanelShownKey); style && Number(*style))
        placement.shown = (*Number(*style) & kVisibleStyle) != 0;
    if (const auto align = file.Get(section, kPanelAlignKey)) {
        const auto mode = Number(*align);
        if (mode == 1 || mode == 2 || mode == 4) placement.dock = static_cast<PanelDock>(*mode);
    }
    if (const auto rect = file.Get(section, kPanelRectKey)) {
        std::array<int, 4> sides{};
        std::string_view rest = *rect;
        std::size_t found = 0;
        for (int& side : sides) {
            const std::size_t comma = rest.find(',');
            const auto value = Number(rest.substr(0, comma));
            if (!value) break;
            side = static_cast<int>(*value);
            ++found;
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
        if (found == sides.size() && sides[1] > sides[0] && sides[3] > sides[2])
            std::tie(placement.left, placement.right, placement.top, placement.bottom) =
                std::tuple(sides[0], sides[1], sides[2], sides[3]);
    }
    return placement;
}

void WritePanelPlacement(const PanelPlacement& placement, platform::IniText& file, std::string_view section) {
    file.SetInt(section, kPanelShownKey, placement.shown ? kVisibleStyle : 0);
    file.SetInt(section, kPanelAlignKey, static_cast<int>(placement.dock));
    file.Set(section, kPanelRectKey,
             std::to_string(placement.left) + "," + std::to_string(placement.right) + "," +
                 std::to_string(placement.top) + "," + std::to_string(placement.bottom));
}

void PlacePanel(QMainWindow& frame, CCtrlPanel& panel, const PanelPlacement& placement) {
    const bool floating = placement.dock == PanelDock::Floating;
    frame.addDockWidget(placement.dock == PanelDock::Left ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, &panel);
    panel.setFloating(floating);
    if (floating && placement.right > placement.left)
        panel.setGeometry(placement.left, placement.top, placement.right - placement.left,
                          placement.bottom - placement.top);
    panel.setVisible(placement.shown);
}

PanelPlacement PanelPlacementOf(const QMainWindow& frame, const CCtrlPanel& panel) {
    PanelPlacement placement{.shown = panel.isVisibleTo(&frame)};
    if (panel.isFloating())
        placement.dock = PanelDock::Floating;
    else if (frame.dockWidgetArea(const_cast<CCtrlPanel*>(&panel)) == Qt::LeftDockWidgetArea)
        placement.dock = PanelDock::Left;
    const QRect where = panel.isFloating() ? panel.geometry() : QRect();
    if (where.isValid()) {
        placement.left = where.left();
        placement.right = where.left() + where.width();
        placement.top = where.top();
        placement.bottom = where.top() + where.height();
    }
    return placement;
}

}  // namespace tickvane::chart
