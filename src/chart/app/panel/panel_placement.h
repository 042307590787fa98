#pragma once

#include <QRect>
#include <optional>
#include <string_view>

#include "platform/ini_file.h"

class QMainWindow;

// Where the control panel is, as the settings file keeps it between runs.
namespace tickvane::chart {

class CCtrlPanel;

enum class PanelDock { Left = 1, Right = 2, Floating = 4 };

struct PanelPlacement {
    bool shown = true;
    PanelDock dock = PanelDock::Right;
    // The floating panel's rectangle on the screen; all 0 for none yet.
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    friend bool operator==(const PanelPlacement&, const PanelPlacement&) = default;
};

inline constexpr std::string_view kPanelShownKey = "SHOWCTRLPANEL";
inline constexpr std::string_view kPanelAlignKey = "CTRLPANELALIGN";
inline constexpr std::string_view kPanelRectKey = "CTRLPANELPOS";
// The bit of the stored window style that says the panel is visible.
inline constexpr long long kVisibleStyle = 0x10000000;

// A window's rectangle on the screen as the settings file keeps it, "left,right,top,bottom". None when the key is
// missing, damaged or empty.
[[nodiscard]] std::optional<QRect> ReadWindowRect(const platform::IniText& file, std::string_view section,
                                                  std::string_view key);
void WriteWindowRect(const std::optional<QRect>& rect, platform::IniText& file, std::string_view section,
                     std::string_view key);

// Keys that are missing or damaged give the defaults: shown, docked right.
[[nodiscard]] PanelPlacement ReadPanelPlacement(const platform::IniText& file, std::string_view section);
void WritePanelPlacement(const PanelPlacement& placement, platform::IniText& file, std::string_view section);

void PlacePanel(QMainWindow& frame, CCtrlPanel& panel, const PanelPlacement& placement);
[[nodiscard]] PanelPlacement PanelPlacementOf(const QMainWindow& frame, const CCtrlPanel& panel);

}  // namespace tickvane::chart
