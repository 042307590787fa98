#pragma once

#include <QWidget>

#include "fetch/engine/setup_values.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tickvane::shared {
class CFmtTimeEdit;
}

namespace tickvane::fetch {

// The "Setup Options" page: the data service and its network, with the network's address and login, the market
// hours, the retries and the timeout.
class CSetupPage : public QWidget {
    Q_OBJECT

public:
    explicit CSetupPage(QWidget* parent = nullptr);

    void Load();
    // False, with the reason shown and the field focused, when a value is refused; the rest is kept all the same.
    bool Save();

private:
    void CreateControls();
    void LayOutControls();
    void ConnectControls();
    void FillNetworks();
    void LoadNetworkFields();
    void OnServiceChanged();
    void OnNetworkChanged();
    [[nodiscard]] SetupValues FromControls() const;

    SetupValues values_;
    QListWidget* services_;
    QListWidget* networks_;
    QPushButton* serviceSetup_;
    QPushButton* networkSetup_;
    QLabel* addressLabel_;
    QLineEdit* address_;
    QLabel* userIdLabel_;
    QLineEdit* userId_;
    QLabel* passwordLabel_;
    QLineEdit* password_;
    shared::CFmtTimeEdit* open_;
    shared::CFmtTimeEdit* close_;
    QCheckBox* intraday_;
    QSpinBox* retries_;
    QSpinBox* timeout_;
    bool loading_ = false;
};

}  // namespace tickvane::fetch
