#pragma once

#include <QDialog>
#include <QPointer>
#include <chrono>

#include "platform/progress.h"

class QLabel;

// The small progress dialog of one long command: a caption, a label with the item in hand beneath it, a percent
// gauge and Cancel. Cancel, Escape and closing the dialog only set the cancel flag; the work that polls it ends and
// then closes the dialog. Canceled lets the program's events run at most every 50 ms, however often it is polled.
// A dialog that was not opened opens at the first position it is given: work that finds nothing to do shows none.
namespace tickvane::shared {

class CQORGauge;

class CGaugeProgressDlg : public QDialog, public platform::Progress {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPumpInterval{50};

    // `label` stands above the item's text ("Copying Headline:"); without one the text stands alone.
    CGaugeProgressDlg(QWidget* owner, const QString& caption, const QString& label = {});
    ~CGaugeProgressDlg() override;

    // Clears the cancel flag and shows the dialog, modeless, centred on its owner.
    void Open();

    void SetTitle(std::string_view title) override;
    // Line 1 is the item in hand; the dialog has no other lines.
    void SetLine(int line, std::string_view text) override;
    void SetPosition(std::int64_t done, std::int64_t total) override;
    [[nodiscard]] bool Canceled() override;
    void ResetCancel() override { canceled_ = false; }
    [[nodiscard]] bool Ask(std::string_view question, bool unattended) override;
    void Message(std::string_view text) override;

    [[nodiscard]] CQORGauge& Gauge() { return *gauge_; }
    [[nodiscard]] QString ItemText() const;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* item_;
    CQORGauge* gauge_;
    bool canceled_ = false;
    bool opened_ = false;
    std::chrono::steady_clock::time_point pumped_;
};

}  // namespace tickvane::shared
