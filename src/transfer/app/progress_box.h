#pragma once

#include <QDialog>
#include <chrono>

#include "platform/progress.h"

class QLabel;

namespace tickvane::shared {
class CQORGauge;
}

namespace tickvane::transfer {

// The box that an import or export shows while it runs: a line of text, a gauge and Cancel. The other windows take
// no input while it lives; the program stays alive whenever the work asks whether to stop.
class ProgressBox : public QDialog, public platform::Progress {
    Q_OBJECT

public:
    explicit ProgressBox(QWidget* owner);
    ~ProgressBox() override;

    void SetTitle(std::string_view title) override;
    void SetLine(int line, std::string_view text) override;
    void SetPosition(std::int64_t done, std::int64_t total) override;
    [[nodiscard]] bool Canceled() override;
    void ResetCancel() override { canceled_ = false; }
    [[nodiscard]] bool Ask(std::string_view question, bool unattended) override;
    void Message(std::string_view text) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Pump();

    QLabel* text_;
    shared::CQORGauge* gauge_;
    bool canceled_ = false;
    std::chrono::steady_clock::time_point pumped_;
};

}  // namespace tickvane::transfer
