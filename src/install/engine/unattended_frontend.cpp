#include "install/engine/unattended_frontend.h"

#include <string>

#include "platform/system.h"

namespace tickvane::install {

namespace {

// A box's text on one line of its own: its line breaks become blanks.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

}  // namespace

void UnattendedFrontend::Message(std::string_view text, BoxIcon) {
    platform::WriteToStandardError("install: " + OneLine(text));
}

bool UnattendedFrontend::AskYesNo(std::string_view question) {
    platform::WriteToStandardError("install: " + OneLine(question) + " No.");
    return false;
}

std::unique_ptr<platform::Progress> UnattendedFrontend::OpenProgress(std::string_view caption) {
    auto progress = std::make_unique<platform::QuietProgress>();
    progress->SetTitle(caption);
    return progress;
}

bool UnattendedFrontend::RunWizard(ConverterState&) {
    platform::WriteToStandardError(
        "install: no display for the wizard: the data of the earlier version is neither copied nor moved");
    return false;
}

}  // namespace tickvane::install
