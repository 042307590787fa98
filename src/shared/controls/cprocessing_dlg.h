#pragma once

#include <QDialog>
#include <string_view>

class QCloseEvent;
class QLabel;

namespace tickvane::shared {

class CQORGauge;

// A small modeless box with the program's icon, one line of text and a gauge. It shows as it is made, centred on
// `parent`; the caller sets the gauge and destroys the box. The work it shows cannot be stopped from it, so Escape
// and closing leave it showing.
class CProcessingDlg : public QDialog {
    Q_OBJECT

public:
    CProcessingDlg(std::string_view title, QWidget* parent);

    void SetText(std::string_view text);
    [[nodiscard]] CQORGauge& Gauge() { return *gauge_; }

    // Escape does not end the box.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* text_;
    CQORGauge* gauge_;
};

}  // namespace tickvane::shared
