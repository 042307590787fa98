#pragma once

#include <QCursor>

#include "drawings/attribute.h"

// The mouse cursors of the drawing tools, drawn at the screen's scale.
namespace tickvane::chart {

[[nodiscard]] QCursor PencilCursor();
[[nodiscard]] QCursor ArrowToolCursor(drawings::ArrowDirection direction);
// Over the date strip, and over a price scale whose click brings the other ticker's panes up.
[[nodiscard]] QCursor DateScaleCursor();
[[nodiscard]] QCursor ScaleSwitchCursor(bool left);

}  // namespace tickvane::chart
