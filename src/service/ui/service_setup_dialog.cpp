/*
 * Lets the user edit the stored login of one network and writes it back to the settings. The two
 * entry functions check that a driver is built in, settle which network is meant and run the
 * dialog modally. The constructor fills the fields from the settings, and accept hands the edited
 * copy to the save function, whose answer decides whether the dialog closes.
 */
#include "service/ui/service_setup_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "platform/file.h"
#include "service/drivers.h"
#include "service/settings/service_settings.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::service::ui {

using shared::ToQString;

namespace {

// Reads the file afresh on each call, so a dialog shows what is stored now and not what an earlier
// one saw.
[[nodiscard]] platform::IniText CurrentSettings() {
    return platform::IniText(platform::ReadWholeFile(SettingsPath()).value_or(""));
}

}  // namespace

// login_ is read through the members service_ and network_, as the parameters have been moved from
// by then, and the fields are filled from login_. The members must therefore stay declared in this
// order.
ServiceSetupDialog::ServiceSetupDialog(std::string service, std::string network, QWidget* parent)
    : QDialog(parent),
      service_(std::move(service)),
      network_(std::move(network)),
      login_(ReadNetworkLogin(CurrentSettings(), service_, network_)),
      address_(new QLineEdit(ToQString(login_.address))),
      userId_(new QLineEdit(ToQString(login_.userId))),
      password_(new QLineEdit(ToQString(login_.password))) {
    const platform::IniText settings = CurrentSettings();
    // A service or network without an entry in its section is shown under its key.
    const std::string serviceName = settings.Get(kServicesSection, service_).value_or(service_);
    const std::string networkName = settings.Get(kNetworksSection, network_).value_or(network_);
    setWindowTitle(QStringLiteral("Setup: %1").arg(ToQString(serviceName)));

    address_->setPlaceholderText(QStringLiteral("a folder, or https://host/path/"));
    address_->setToolTip(
        QStringLiteral("Where the feed's files lie: a folder (relative to the home unless it begins with /), "
                       "or a web address. docs/data-feed.md describes the files."));
    address_->setMinimumWidth(address_->fontMetrics().horizontalAdvance(QString(48, 'x')));
    password_->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Network:"), new QLabel(ToQString(networkName)));
    form->addRow(QStringLiteral("&Address:"), address_);
    form->addRow(QStringLiteral("&User ID:"), userId_);
    form->addRow(QStringLiteral("&Password:"), password_);
    // A network without an address key has no address to set; a field that is not required is not asked for.
    for (const auto& [field, enabled] :
         {std::pair{address_, login_.hasAddress}, std::pair{userId_, login_.userIdRequired},
          std::pair{password_, login_.passwordRequired}}) {
        field->setEnabled(enabled);
        form->labelForField(field)->setEnabled(enabled);
    }
    auto* buttons = shared::OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void ServiceSetupDialog::accept() {
    // Starting from the login as read keeps the parts that have no field here, such as which
    // fields are required.
    NetworkLogin edited = login_;
    edited.address = shared::ToStdString(address_->text().trimmed());
    edited.userId = shared::ToStdString(userId_->text().trimmed());
    // Unlike the address and user ID, the password is not trimmed: blanks at its ends count.
    edited.password = shared::ToStdString(password_->text());
    const LoginSaved saved = SaveNetworkLogin(service_, network_, edited);
    if (saved.refused != LoginField::None) {
        QMessageBox::critical(this, windowTitle(), ToQString(saved.message));
        // A refusal that names neither the user ID nor the password leads to the address field.
        QLineEdit* field = saved.refused == LoginField::UserId     ? userId_
                           : saved.refused == LoginField::Password ? password_
                                                                   : address_;
        field->setFocus();
        field->selectAll();
        return;
    }
    QDialog::accept();
}

void SrvcSetup(QWidget* parent, std::string_view service) {
    if (FindServiceDriver(ServiceDriverFileName(service)) == nullptr) return;
    const platform::IniText settings = CurrentSettings();
    const std::string network = settings.Get(service, "network").value_or("");
    ServiceSetupDialog dialog(std::string(service), network, parent);
    dialog.exec();
}

void Setup(QWidget* parent, std::string_view service, std::string_view network) {
    const platform::IniText settings = CurrentSettings();
    std::string driver = settings.Get(network, "driver").value_or("");
    // A network that names no driver is checked against the default one.
    if (driver.empty()) driver = kDefaultNetworkDriver;
    if (FindNetworkDriver(driver) == nullptr) return;
    ServiceSetupDialog dialog(std::string(service), std::string(network), parent);
    dialog.exec();
}

}  // namespace tickvane::service::ui
