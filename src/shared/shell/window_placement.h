#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tickvane::shared {

// How a program stores where its main window was. Most keep the show command and the normal rectangle as
// "show,left,right,top,bottom" (default "3,0,200,0,200"); some keep "show,left,top,right,bottom" with the whole
// screen as the default; two keep ten numbers: flags, show command, minimised x and y, maximised x and y, then the
// normal left, top, right and bottom.
enum class PlacementForm { ShowLeftRightTopBottom, ShowLeftTopRightBottom, TenNumbers };

enum class ShowCommand { Hidden = 0, Normal = 1, Minimized = 2, Maximized = 3 };

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;  // one past the last column, as Windows keeps it
    int bottom = 0;

    [[nodiscard]] int Width() const { return right - left; }
    [[nodiscard]] int Height() const { return bottom - top; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct WindowPlacement {
    ShowCommand show = ShowCommand::Maximized;
    ScreenRect normal;
    int flags = 0;  // kept for the ten-number form
    int minimizedX = 0, minimizedY = 0, maximizedX = 0, maximizedY = 0;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The default of a form on a screen of that size.
[[nodiscard]] WindowPlacement DefaultPlacement(PlacementForm form, ScreenRect screen);

// Nothing if the text does not hold the form's numbers; extra blanks are allowed.
[[nodiscard]] std::optional<WindowPlacement> ParsePlacement(PlacementForm form, std::string_view text);
[[nodiscard]] std::string FormatPlacement(PlacementForm form, const WindowPlacement& placement);

// The placement made usable on `screen`: a window is never shown hidden or minimised at start, never smaller than
// `minimum` (nor larger than the screen), and always wholly on the screen.
struct MinimumSize {
    int width = 0;
    int height = 0;
};
[[nodiscard]] WindowPlacement FitToScreen(WindowPlacement placement, ScreenRect screen, MinimumSize minimum);

}  // namespace tickvane::shared
