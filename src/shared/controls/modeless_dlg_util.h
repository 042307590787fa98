#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "platform/progress.h"

namespace tickvane::shared {

// The progress box of long work: a title, four lines, a gauge that shows once a total is known, and Cancel. While
// it shows, its owner takes no input. Each box has its own Cancel flag, which Cancel, Escape, closing the box and
// a request to quit the program set.
//
// Canceled lets the program's events run at most every 50 ms, however often it is polled.
class ModelessDlgUtil : public platform::Progress {
public:
    static constexpr std::chrono::milliseconds kPumpInterval{50};

    ModelessDlgUtil();
    ~ModelessDlgUtil() override;
    ModelessDlgUtil(const ModelessDlgUtil&) = delete;
    ModelessDlgUtil& operator=(const ModelessDlgUtil&) = delete;

    // Clears the Cancel flag and shows the box, centred on `owner` (or the screen) and wholly on the screen.
    void Create(QWidget* owner = nullptr);
    void Destroy();
    [[nodiscard]] bool IsCreated() const { return box_ != nullptr; }

    void SetTitle(std::string_view title) override;
    // An empty text clears the line.
    void SetLine(int line, std::string_view text) override;
    void SetPosition(std::int64_t done, std::int64_t total) override;
    [[nodiscard]] bool Canceled() override;
    void ResetCancel() override { canceled_ = false; }
    // Always asks, with Yes and No: the box serves runs with a person at the screen. Unattended runs report through
    // platform::QuietProgress, which answers `unattended`.
    [[nodiscard]] bool Ask(std::string_view question, bool unattended) override;
    void Message(std::string_view text) override;

    // The box, for tests and screenshots; null unless created.
    [[nodiscard]] QWidget* Box() const;

private:
    class Window;

    // Null unless created.
    [[nodiscard]] Window* Shown() const;

    // The box's Qt parent is the owner's window, which may delete it first.
    QPointer<QDialog> box_;
    QPointer<QWidget> owner_;
    bool canceled_ = false;
    std::chrono::steady_clock::time_point pumped_;
};

}  // namespace tickvane::shared
