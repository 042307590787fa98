#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/progress.h"

namespace tickvane::test {

// A box that shows nothing and remembers what it was told. It answers questions as an unattended run does, and
// reports a cancel while `cancel` is set, or once it has been asked `cancelAfter` times (never while that is negative).
// `polled`, when set, is called with the number of each poll before it is answered, as a window's events would run.
class RecordingProgress : public platform::Progress {
public:
    bool cancel = false;
    int cancelAfter = -1;
    std::function<void(int poll)> polled;
    std::string title;
    std::vector<std::string> messages;

    void SetTitle(std::string_view text) override { title = text; }
    void SetLine(int, std::string_view) override {}
    void SetPosition(std::int64_t, std::int64_t) override {}
    bool Canceled() override {
        if (polled) polled(polledCount_++);
        return cancel || (cancelAfter >= 0 && polls_++ >= cancelAfter);
    }
    void ResetCancel() override {}
    bool Ask(std::string_view, bool unattended) override { return unattended; }
    void Message(std::string_view text) override { messages.emplace_back(text); }

private:
    int polls_ = 0;
    int polledCount_ = 0;
};

}  // namespace tickvane::test
