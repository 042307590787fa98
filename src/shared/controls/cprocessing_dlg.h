#pragma once

#include <QDialog>
#include <string_view>

class QLabel;

namespace tickvane::shared {

class CQORGauge;

// A small modeless box with the program's icon, one line of text and a gauge. It shows as it is made, centred on
// `parent`; the caller sets the gauge and destroys the box.
class CProcessingDlg : public QDialog {
    Q_OBJECT

public:
    CProcessingDlg(std::string_view title, QWidget* parent);

    void SetText(std::string_view text);
    [[nodiscard]] CQORGauge& Gauge() { return *gauge_; }

private:
    QLabel* text_;
    CQORGauge* gauge_;
};

}  // namespace tickvane::shared
