#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tickvane::platform {

// What long work tells whoever waits for it, and asks of them. Every call is cheap enough for an inner loop.
class Progress {
public:
    virtual ~Progress() = default;

    virtual void SetTitle(std::string_view title) = 0;

    // Lines 1 to 4, from the top.
    virtual void SetLine(int line, std::string_view text) = 0;
    void SetLine1(std::string_view text) { SetLine(1, text); }
    void SetLine2(std::string_view text) { SetLine(2, text); }
    void SetLine3(std::string_view text) { SetLine(3, text); }
    void SetLine4(std::string_view text) { SetLine(4, text); }

    // A total of 0 means that the amount of work is not known.
    virtual void SetPosition(std::int64_t done, std::int64_t total) = 0;

    // Whether the work should stop. Polling it is what keeps windows alive.
    [[nodiscard]] virtual bool Canceled() = 0;
    virtual void ResetCancel() = 0;

    // A question for yes or no; `unattended` is the answer when nobody can be asked.
    [[nodiscard]] virtual bool Ask(std::string_view question, bool unattended) = 0;

    // Something that the person should read before the work goes on. It is not logged.
    virtual void Message(std::string_view text) = 0;
};

// The Progress of unattended runs. It never waits and never cancels, and keeps one line of standard error up to date
// if that is a terminal.
class QuietProgress : public Progress {
public:
    QuietProgress();
    ~QuietProgress() override;

    void SetTitle(std::string_view title) override;
    void SetLine(int line, std::string_view text) override;
    void SetPosition(std::int64_t done, std::int64_t total) override;
    [[nodiscard]] bool Canceled() override { return false; }
    void ResetCancel() override {}
    [[nodiscard]] bool Ask(std::string_view, bool unattended) override { return unattended; }
    void Message(std::string_view text) override;

private:
    void Redraw();

    bool onTerminal_;
    std::string title_;
    std::string line_;
    int percent_ = -1;
    std::chrono::steady_clock::time_point drawn_;
};

}  // namespace tickvane::platform
