#pragma once

#include <string>

#include "shared/shell/window_placement.h"

class QWidget;

namespace tickvane::shared {

// Where a program keeps its window's placement: a key of a settings file in the home.
struct PlacementSetting {
    std::string file;
    std::string section;
    std::string key;
    PlacementForm form = PlacementForm::ShowLeftRightTopBottom;
};

// Places and shows `window` as it was stored, fitted to the screen that holds most of the stored rectangle (the
// primary one if none does). The rectangle is the window's frame. A missing or damaged entry gives the form's
// default.
void RestorePlacement(QWidget& window, const PlacementSetting& setting);

// Stores where `window` is now. False if the file could not be written.
[[nodiscard]] bool SavePlacement(const QWidget& window, const PlacementSetting& setting);

}  // namespace tickvane::shared
