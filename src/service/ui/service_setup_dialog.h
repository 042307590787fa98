#pragma once

#include <QDialog>
#include <string>

#include "service/settings/network_login.h"

class QLabel;
class QLineEdit;

namespace tickvane::service::ui {

// The address and login of one network of a service: what both the service's and the network's "Setup..." open,
// since the news program has no address field of its own. OK saves, or keeps the dialog open on the field that is
// refused.
class ServiceSetupDialog : public QDialog {
public:
    ServiceSetupDialog(std::string service, std::string network, QWidget* parent = nullptr);

    void accept() override;

private:
    std::string service_;
    std::string network_;
    NetworkLogin login_;
    QLineEdit* address_;
    QLineEdit* userId_;
    QLineEdit* password_;
};

// The setup entries of the drivers: nothing happens for a service or network without a built-in driver.
void SrvcSetup(QWidget* parent, std::string_view service);
void Setup(QWidget* parent, std::string_view service, std::string_view network);

}  // namespace tickvane::service::ui
