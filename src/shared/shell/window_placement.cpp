/*
 * Turns the stored text of a window placement into a WindowPlacement and back, and makes a
 * placement fit the current screen. The form chosen by the program fixes how many numbers the text
 * has and their order, so reading and writing must use the same form. Parsing checks the count and
 * the digits but not the geometry; odd rectangles pass through it and are put right by
 * FitToScreen.
 */
#include "shared/shell/window_placement.h"

#include <algorithm>
#include <array>
#include <vector>

#include <fmt/format.h>

#include "platform/text.h"
#include "shared/controls/box_placement.h"

namespace tickvane::shared {
namespace {

constexpr int kTenNumbers = 10;
constexpr int kFiveNumbers = 5;
constexpr int kOldDefaultExtent = 200;

// All or nothing: a wrong count or one piece that is no number gives nothing, so ParsePlacement
// can index the result without checking.
std::optional<std::vector<int>> Numbers(std::string_view text, std::size_t count) {
    const std::vector<std::string_view> pieces = platform::Split(text, ',');
    if (pieces.size() != count) return std::nullopt;
    std::vector<int> numbers;
    for (const std::string_view piece : pieces) {
        const std::optional<int> number = platform::ParseNumber<int>(piece);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

// Several stored values fold into one command: 6 is read as Minimized and written back as 2. An
// unknown number, such as 9, becomes Normal rather than an error.
ShowCommand ToShowCommand(int value) {
    switch (value) {
        case 0:
            return ShowCommand::Hidden;
        case 2:
        case 6:
        case 7:
            return ShowCommand::Minimized;
        case 3:
            return ShowCommand::Maximized;
        default:
            return ShowCommand::Normal;
    }
}

// Keeps a span within [low, high) by moving it, after it was made to fit.
void Confine(int& first, int& last, int low, int high) {
    // Taken before `first` moves, since `last` is rebuilt from it.
    const int extent = last - first;
    first = KeepSpanWithin(first, extent, low, high);
    last = first + extent;
}

}  // namespace

WindowPlacement DefaultPlacement(PlacementForm form, ScreenRect screen) {
    if (form == PlacementForm::ShowLeftTopRightBottom) return {.show = ShowCommand::Maximized, .normal = screen};
    // The screen plays no part in this default.
    return {.show = ShowCommand::Maximized, .normal = {0, 0, kOldDefaultExtent, kOldDefaultExtent}};
}

std::optional<WindowPlacement> ParsePlacement(PlacementForm form, std::string_view text) {
    const std::optional<std::vector<int>> n =
        Numbers(text, form == PlacementForm::TenNumbers ? kTenNumbers : kFiveNumbers);
    if (!n) return std::nullopt;
    const std::vector<int>& v = *n;
    switch (form) {
        case PlacementForm::ShowLeftRightTopBottom:
            // ScreenRect lists left, top, right, bottom, hence the crossed indices:
            // "1,10,210,20,120" gives left 10, top 20, right 210, bottom 120.
            return WindowPlacement{.show = ToShowCommand(v[0]), .normal = {v[1], v[3], v[2], v[4]}};
        case PlacementForm::ShowLeftTopRightBottom:
            return WindowPlacement{.show = ToShowCommand(v[0]), .normal = {v[1], v[2], v[3], v[4]}};
        case PlacementForm::TenNumbers:
            return WindowPlacement{.show = ToShowCommand(v[1]),
                                   .normal = {v[6], v[7], v[8], v[9]},
                                   .flags = v[0],
                                   .minimizedX = v[2],
                                   .minimizedY = v[3],
                                   .maximizedX = v[4],
                                   .maximizedY = v[5]};
    }
    return std::nullopt;
}

std::string FormatPlacement(PlacementForm form, const WindowPlacement& p) {
    const int show = static_cast<int>(p.show);
    const ScreenRect& r = p.normal;
    switch (form) {
        case PlacementForm::ShowLeftRightTopBottom:
            return fmt::format("{},{},{},{},{}", show, r.left, r.right, r.top, r.bottom);
        case PlacementForm::ShowLeftTopRightBottom:
            return fmt::format("{},{},{},{},{}", show, r.left, r.top, r.right, r.bottom);
        case PlacementForm::TenNumbers:
            return fmt::format("{},{},{},{},{},{},{},{},{},{}", p.flags, show, p.minimizedX, p.minimizedY, p.maximizedX,
                               p.maximizedY, r.left, r.top, r.right, r.bottom);
    }
    return {};
}

WindowPlacement FitToScreen(WindowPlacement placement, ScreenRect screen, MinimumSize minimum) {
    if (placement.show == ShowCommand::Hidden || placement.show == ShowCommand::Minimized) {
        placement.show = ShowCommand::Normal;
    }
    ScreenRect& r = placement.normal;
    // Reversed edges are swapped first, so that the widths and heights below are not negative.
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    // The lower bound is capped at the screen because std::clamp needs low <= high: a minimum of
    // 400 on a screen 300 wide gives 300.
    const int width = std::clamp(r.Width(), std::min(minimum.width, screen.Width()), screen.Width());
    const int height = std::clamp(r.Height(), std::min(minimum.height, screen.Height()), screen.Height());
    // A window that was too small to use opens in the middle of the screen.
    if (width != r.Width() || height != r.Height()) {
        // One short side is enough to centre both axes: with a minimum of 300 x 200 on a 1000 x
        // 800 screen, a 100 x 300 window becomes 300 x 300 at left 350, top 250. A window that was
        // merely too large keeps its corner until Confine moves it.
        if (r.Width() < minimum.width || r.Height() < minimum.height) {
            r.left = screen.left + (screen.Width() - width) / 2;
            r.top = screen.top + (screen.Height() - height) / 2;
        }
        r.right = r.left + width;
        r.bottom = r.top + height;
    }
    // The extents no longer exceed the screen's, so moving the window is enough.
    Confine(r.left, r.right, screen.left, screen.right);
    Confine(r.top, r.bottom, screen.top, screen.bottom);
    return placement;
}

}  // namespace tickvane::shared
