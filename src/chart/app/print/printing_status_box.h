#pragma once

#include <QDialog>
#include <QLabel>
#include <chrono>
#include <string_view>

#include "platform/progress.h"

// The box that shows while a chart prints: the document, the printer, the port and the page, with Cancel; while
// every open chart or a list is printed also "Cancel All Remaining", which stops the charts still to come. Polling
// Canceled lets the program's events run, at most every 50 ms, so the buttons stay live.
namespace tickvane::chart {

class CQORPrintingDialog : public QDialog, public platform::Progress {
    Q_OBJECT

public:
    CQORPrintingDialog(QWidget* parent, bool loop);

    void SetDocument(std::string_view title, std::string_view printer, std::string_view port);
    [[nodiscard]] bool CancelAllRemaining() const { return cancelAll_; }

    // platform::Progress; line 2 is the page.
    void SetTitle(std::string_view) override {}
    void SetLine(int line, std::string_view text) override;
    void SetPosition(std::int64_t, std::int64_t) override {}
    [[nodiscard]] bool Canceled() override;
    void ResetCancel() override { abort_ = false; }
    [[nodiscard]] bool Ask(std::string_view, bool unattended) override { return unattended; }
    void Message(std::string_view) override {}

    // Cancel: this job stops at its next page.
    void reject() override;

private:
    QLabel* document_;
    QLabel* printer_;
    QLabel* port_;
    QLabel* page_ = nullptr;
    bool abort_ = false;
    bool cancelAll_ = false;
    std::chrono::steady_clock::time_point pumped_;
};

}  // namespace tickvane::chart
