#pragma once

#include <functional>
#include <string>
#include <vector>

#include "install/engine/converter_state.h"
#include "install/engine/frontend.h"
#include "support/recording_progress.h"

namespace tickvane::install::test {

// A frontend that shows nothing: it remembers the boxes and questions, answers every question with `answer`, and
// lets `wizard` choose (none: the wizard is cancelled). Each progress box it opens may be told to cancel.
class ScriptedFrontend : public Frontend {
public:
    bool answer = true;
    int cancelAfter = -1;  // polls before the progress boxes report a cancel
    std::function<bool(ConverterState&)> wizard;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> captions;
    std::vector<PriorVersion> wizardVersions;

    void Message(std::string_view text, BoxIcon) override { messages.emplace_back(text); }
    bool AskYesNo(std::string_view question) override {
        questions.emplace_back(question);
        return answer;
    }
    std::unique_ptr<platform::Progress> OpenProgress(std::string_view caption) override {
        captions.emplace_back(caption);
        auto progress = std::make_unique<Box>(*this);
        progress->cancelAfter = cancelAfter;
        return progress;
    }
    bool RunWizard(ConverterState& state) override {
        wizardVersions.push_back(state.version);
        return wizard && wizard(state);
    }

private:
    class Box : public tickvane::test::RecordingProgress {
    public:
        explicit Box(ScriptedFrontend& owner) : owner_(owner) {}
        bool Ask(std::string_view question, bool) override {
            owner_.questions.emplace_back(question);
            return owner_.answer;
        }

    private:
        ScriptedFrontend& owner_;
    };
};

}  // namespace tickvane::install::test
