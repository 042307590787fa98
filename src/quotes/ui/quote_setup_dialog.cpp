/*
 * Lets the user edit the host, port and time-out, starting from the service's setup or the
 * defaults. On OK the steps run in a fixed order: CheckServiceSetup, WriteServiceSetup, then
 * SetSetup, so the service is handed a setup only once it has been written. A failure at either of
 * the first two steps leaves the dialog open.
 */
#include "quotes/ui/quote_setup_dialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::quotes::ui {

namespace {

// These repeat the limits in service_setup.cpp. The spin boxes hold their numbers within them, so
// while both agree only the host can be refused.
constexpr int kLargestPort = 65535;
constexpr int kLongestConnect = 300;

}  // namespace

// The fields are made without a parent; adding the form to the dialog's layout hands them to the
// dialog, which deletes them.
QuoteSetupDialog::QuoteSetupDialog(QuoteService& service, QWidget* parent)
    : QDialog(parent), service_(service), host_(new QLineEdit), port_(new QSpinBox), connectSeconds_(new QSpinBox) {
    setWindowTitle(QStringLiteral("Realtime Quote Service"));
    const ServiceSetup setup = service_.Setup().value_or(ServiceSetup{});
    host_->setText(shared::ToQString(setup.host));
    host_->setToolTip(
        QStringLiteral("The name or address of the computer that serves quotes, such as 127.0.0.1 for this one"));
    host_->setMinimumWidth(host_->fontMetrics().horizontalAdvance(QString(32, 'x')));
    // The range must come before the value: a new spin box ends at 99 and would cut 7370 down to
    // that.
    port_->setRange(1, kLargestPort);
    port_->setValue(setup.port);
    port_->setAlignment(Qt::AlignRight);
    port_->setToolTip(QStringLiteral("The port the quote server listens on (tickcast: 7370 unless told otherwise)"));
    connectSeconds_->setRange(1, kLongestConnect);
    connectSeconds_->setValue(setup.connectSeconds);
    connectSeconds_->setSuffix(QStringLiteral(" s"));
    connectSeconds_->setAlignment(Qt::AlignRight);
    connectSeconds_->setToolTip(QStringLiteral("How long a connection may take before it counts as failed"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Host:"), host_);
    form->addRow(QStringLiteral("&Port:"), port_);
    form->addRow(QStringLiteral("&Connect time-out:"), connectSeconds_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(shared::OkCancelButtons(*this));
}

ServiceSetup QuoteSetupDialog::Edited() const {
    // Blanks around a pasted host are dropped here, since CheckServiceSetup refuses a host that
    // holds any.
    return {.host = shared::ToStdString(host_->text().trimmed()),
            .port = port_->value(),
            .connectSeconds = connectSeconds_->value()};
}

void QuoteSetupDialog::accept() {
    const ServiceSetup edited = Edited();
    const auto refused = CheckServiceSetup(edited);
    if (refused || !WriteServiceSetup(edited)) {
        const QString field = refused ? shared::ToQString(*refused) : QStringLiteral("Host");
        QMessageBox::warning(this, windowTitle(),
                             refused ? QStringLiteral("%1 is not valid.").arg(field)
                                     : QStringLiteral("quotes.ini could not be written."));
        // A failed write belongs to no field, so the focus then goes to the host.
        const std::string named = refused.value_or("Host");
        QWidget* focus = named == "Port"               ? static_cast<QWidget*>(port_)
                         : named == "Connect time-out" ? static_cast<QWidget*>(connectSeconds_)
                                                       : static_cast<QWidget*>(host_);
        focus->setFocus();
        return;
    }
    service_.SetSetup(edited);
    QDialog::accept();
}

bool RTServiceSetup(QWidget* parent, QuoteService& service) {
    QuoteSetupDialog dialog(service, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace tickvane::quotes::ui
