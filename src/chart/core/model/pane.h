#pragma once

#include <optional>
#include <span>
#include <vector>

#include "indicators/indicator_keys.h"

// The panes of a historical chart: the price pane on top, one pane for each indicator below it, and indicators that
// are drawn over the price pane sharing its rectangles. All rectangles are in pixels of the chart's area.
namespace tickvane::chart {

using indicators::IndId;
using indicators::IndNumber;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    [[nodiscard]] int Width() const { return right - left; }
    [[nodiscard]] int Height() const { return bottom - top; }
    [[nodiscard]] bool IsEmpty() const { return right <= left || bottom <= top; }
    [[nodiscard]] bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The price pane shows no indicator.
inline constexpr IndId kPricePaneId{-1};

enum class PaneKind { Own = 0, OverPrice = 1 };

// How values of one ticker map to the pane's height. Values are scaled by `factor` before they are compared with
// minimum and maximum, so labels and log levels keep their steps.
struct ValueScale {
    double maximum = 0;
    double minimum = 0;
    double factor = 100.0;
    double logMultiplier = 0;
    double logOffset = 0;

    friend bool operator==(const ValueScale&, const ValueScale&) = default;
};

// The log scale spans this many units from bottom to top.
inline constexpr double kLogUnits = 16384.0;

struct PaneRects {
    Rect title;
    Rect rightScale;
    Rect bottomStrip;
    Rect plot;
    Rect leftScale;
    Rect eventStrip;
    Rect readout;

    // From the left scale's left to the right scale's right, the title's top to the bottom strip's bottom.
    [[nodiscard]] Rect Bounds() const;

    friend bool operator==(const PaneRects&, const PaneRects&) = default;
};

struct Pane {
    IndId indicatorId = kPricePaneId;
    PaneKind kind = PaneKind::Own;
    bool zoomed = false;
    PaneRects rects;
    ValueScale main;
    ValueScale overlay;

    [[nodiscard]] bool IsPrice() const { return indicatorId == kPricePaneId; }
    [[nodiscard]] ValueScale& Scale(bool mainSlot) { return mainSlot ? main : overlay; }
    [[nodiscard]] const ValueScale& Scale(bool mainSlot) const { return mainSlot ? main : overlay; }
};

// Font sizes that the rectangles are made of: X the width of "XXXXXXX", D the width of "XX/XX/XXXXXXX.XX".
struct TextMetrics {
    int height = 12;
    int wideX = 49;
    int dateWidth = 96;
    int charWidth = 7;
};

struct LayoutFlags {
    bool vScale = true;
    bool hScale = true;
    bool eventBar = false;
    bool leftScale = false;       // an overlay on separate scales
    bool dateAxisAlways = false;  // when printing
    bool zoomMode = false;
    std::optional<IndId> pointAndFigureId;  // the id of the point-and-figure pane, which has its own date axis
    // The widest labels of the right and left scales, in characters; a scale is wide enough for its label with a
    // character's margin on each side, and never narrower than the X width.
    int rightLabelChars = 0;
    int leftLabelChars = 0;

    [[nodiscard]] bool IsPointAndFigure(IndId indicatorId) const { return pointAndFigureId == indicatorId; }
};

// Shares the height among the panes of kind Own: two shares and the remainder for the price pane, one for each
// indicator pane; panes over the price pane get its bounds, and in zoom mode only the zoomed pane has room.
void LayoutPanes(std::span<Pane> panes, Rect client, const TextMetrics& text, const LayoutFlags& flags);

// The rectangles inside one pane's bounds.
[[nodiscard]] PaneRects LayoutPane(const Pane& pane, Rect bounds, const TextMetrics& text, const LayoutFlags& flags);

// The width of a vertical scale whose widest label has `labelChars` characters.
[[nodiscard]] int ScaleWidth(int labelChars, const TextMetrics& text);

// Moves the right scale's left edge `pixels` further left, and with it the right edges of the plot, the title, the
// readout and the strips, as LayoutPane places them for a scale that much wider. A pane without room is left alone.
void WidenRightScale(PaneRects& rects, int pixels, const TextMetrics& text);

}  // namespace tickvane::chart
