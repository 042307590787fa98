#pragma once

#include <memory>

#include "install/engine/frontend.h"

namespace tickvane::install {

// The installer's frontend for a person at the screen: message boxes, progress boxes with Cancel, and the wizard.
// The installer has no main window, so every box stands alone.
class WidgetFrontend : public Frontend {
public:
    void Message(std::string_view text, BoxIcon icon) override;
    [[nodiscard]] bool AskYesNo(std::string_view question) override;
    [[nodiscard]] std::unique_ptr<platform::Progress> OpenProgress(std::string_view caption) override;
    // The wizard works on a copy of `state`, which only Finish hands back.
    [[nodiscard]] bool RunWizard(ConverterState& state) override;
};

}  // namespace tickvane::install
