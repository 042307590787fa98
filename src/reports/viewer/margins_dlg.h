#pragma once

#include <QDialog>

class QLineEdit;

namespace tickvane::reports::viewer {

// The printed margins in inches, stored in hundredths: top and bottom up to 3, left and right up to 2.
class CMarginsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CMarginsDlg(QWidget* parent = nullptr);
    void accept() override;

private:
    QLineEdit* top_;
    QLineEdit* bottom_;
    QLineEdit* left_;
    QLineEdit* right_;
};

}  // namespace tickvane::reports::viewer
