#pragma once

#include <memory>
#include <string_view>

#include "platform/progress.h"

namespace tickvane::install {

struct ConverterState;

enum class BoxIcon { Exclamation, Stop, Question };

// What the installer asks of whoever runs it: boxes, progress and the copy-or-move wizard. A window shows them to the
// person at the machine; an unattended run writes the messages to standard error and takes the wizard as cancelled.
class Frontend {
public:
    virtual ~Frontend() = default;

    virtual void Message(std::string_view text, BoxIcon icon) = 0;
    [[nodiscard]] virtual bool AskYesNo(std::string_view question) = 0;

    // A progress box with this caption, shown while the object lives. Its Ask is the Yes/No box of the work.
    [[nodiscard]] virtual std::unique_ptr<platform::Progress> OpenProgress(std::string_view caption) = 0;

    // Lets the person choose what to copy or move into `state`; true only for Finish.
    [[nodiscard]] virtual bool RunWizard(ConverterState& state) = 0;
};

}  // namespace tickvane::install
