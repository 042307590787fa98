#pragma once

#include "install/engine/frontend.h"

namespace tickvane::install {

// The frontend of a run without a display: boxes go to standard error, questions get their unattended answer (No),
// progress shows on standard error when that is a terminal, and the wizard counts as cancelled.
class UnattendedFrontend : public Frontend {
public:
    void Message(std::string_view text, BoxIcon icon) override;
    [[nodiscard]] bool AskYesNo(std::string_view question) override;
    [[nodiscard]] std::unique_ptr<platform::Progress> OpenProgress(std::string_view caption) override;
    [[nodiscard]] bool RunWizard(ConverterState& state) override;
};

}  // namespace tickvane::install
