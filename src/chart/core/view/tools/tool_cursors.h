#pragma once

#include <QCursor>

#include "drawings/attribute.h"

// The mouse cursors of the drawing tools, drawn at the screen's scale.
namespace tickvane::chart {

[[nodiscard]] QCursor PencilCursor();
[[nodiscard]] QCursor ArrowToolCursor(drawings::ArrowDirection direction);

}  // namespace tickvane::chart
