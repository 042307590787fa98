/*
 * Shows the stored setup in widgets and writes edits back, with values_ holding the last loaded
 * state and the keys of the chosen service and network. Load reads the settings text and fills the
 * controls; FromControls goes the other way, laying what the widgets hold over a copy of values_.
 * A new choice in either list moves the matching key in values_, refills what depends on it and
 * saves at once without messages. Save does the same write but shows why a value was refused.
 * While code rather than the user changes the lists, loading_ keeps their signals from starting
 * this cycle.
 */
#include "fetch/app/setup_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/file.h"
#include "service/settings/service_settings.h"
#include "service/ui/service_setup_dialog.h"
#include "shared/controls/fmt_time_edit.h"
#include "shared/printing/qt_text.h"

namespace tickvane::fetch {

using shared::ToQString;
using shared::ToStdString;

namespace {

// Reads the file anew on each call, so that what SaveSetupValues or a setup dialog has just
// written is seen by the next caller. A failed read falls back to a fixed text instead of an
// error.
platform::IniText Settings() {
    return platform::IniText(platform::ReadWholeFile(service::SettingsPath()).value_or(""));
}

// The buddy is what makes the & letter in the text work: Alt with that letter moves the focus to
// the widget. The widget must therefore exist before its label.
QLabel* BuddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// The order matters: the pointers have no value until CreateControls has run, and the other two
// steps use them. No settings are read here, so the page shows none until Load is called.
CSetupPage::CSetupPage(QWidget* parent) : QWidget(parent) {
    CreateControls();
    LayOutControls();
    ConnectControls();
}

void CSetupPage::CreateControls() {
    services_ = new QListWidget;
    networks_ = new QListWidget;
    serviceSetup_ = new QPushButton(QStringLiteral("Setup..."));
    serviceSetup_->setToolTip(QStringLiteral("The service's own settings"));
    networkSetup_ = new QPushButton(QStringLiteral("Setup..."));
    networkSetup_->setToolTip(QStringLiteral("The network's own settings"));
    // Inside a dialog Qt makes push buttons auto-default, and Enter in a text field could then
    // press one of these Setup buttons.
    for (QPushButton* button : {serviceSetup_, networkSetup_}) button->setAutoDefault(false);
    address_ = new QLineEdit;
    address_->setPlaceholderText(QStringLiteral("a folder, or http:// or https:// ..."));
    userId_ = new QLineEdit;
    password_ = new QLineEdit;
    password_->setEchoMode(QLineEdit::Password);
    // These three labels are kept as members because LoadNetworkFields greys them together with
    // their fields. The other labels stay enabled, so LayOutControls makes them on the spot.
    addressLabel_ = BuddyLabel(QStringLiteral("&Address:"), address_);
    userIdLabel_ = BuddyLabel(QStringLiteral("&User ID:"), userId_);
    passwordLabel_ = BuddyLabel(QStringLiteral("&Password:"), password_);
    open_ = new shared::CFmtTimeEdit;
    close_ = new shared::CFmtTimeEdit;
    intraday_ = new QCheckBox(QStringLiteral("&Intraday updates"));
    retries_ = new QSpinBox;
    // A spin box clamps what setValue gives it: a stored 0 is shown as 1, and FromControls then
    // returns 1.
    retries_->setRange(1, kMostRetries);
    timeout_ = new QSpinBox;
    timeout_->setRange(1, kMostTimeout);
    for (QSpinBox* box : {retries_, timeout_}) box->setAlignment(Qt::AlignRight);
}

// The widgets were made without a parent. Nesting these layouts under the one set on the page
// makes the page their parent, directly or through the group box, and so the one that deletes
// them.
void CSetupPage::LayOutControls() {
    auto* lists = new QGridLayout;
    lists->addWidget(BuddyLabel(QStringLiteral("&Service:"), services_), 0, 0);
    lists->addWidget(BuddyLabel(QStringLiteral("&Network:"), networks_), 0, 1);
    lists->addWidget(services_, 1, 0);
    lists->addWidget(networks_, 1, 1);
    auto* serviceRow = new QHBoxLayout;
    serviceRow->addStretch();
    serviceRow->addWidget(serviceSetup_);
    auto* networkRow = new QHBoxLayout;
    networkRow->addStretch();
    networkRow->addWidget(networkSetup_);
    lists->addLayout(serviceRow, 2, 0);
    lists->addLayout(networkRow, 2, 1);

    auto* login = new QGridLayout;
    login->addWidget(addressLabel_, 0, 0);
    login->addWidget(address_, 0, 1);
    login->addWidget(userIdLabel_, 1, 0);
    login->addWidget(userId_, 1, 1);
    login->addWidget(passwordLabel_, 2, 0);
    login->addWidget(password_, 2, 1);

    auto* times = new QGroupBox(QStringLiteral("Market Times"));
    auto* timesLayout = new QGridLayout(times);
    timesLayout->addWidget(BuddyLabel(QStringLiteral("&Open:"), open_), 0, 0);
    timesLayout->addWidget(open_, 0, 1);
    timesLayout->addWidget(BuddyLabel(QStringLiteral("&Close:"), close_), 1, 0);
    timesLayout->addWidget(close_, 1, 1);
    timesLayout->addWidget(intraday_, 2, 0, 1, 2);

    auto* tries = new QGridLayout;
    tries->addWidget(BuddyLabel(QStringLiteral("&Retries:"), retries_), 0, 0);
    tries->addWidget(retries_, 0, 1);
    tries->addWidget(BuddyLabel(QStringLiteral("&Timeout (seconds):"), timeout_), 1, 0);
    tries->addWidget(timeout_, 1, 1);
    // An empty third row takes the spare height, which keeps the two spin boxes together at the
    // top beside the taller group box.
    tries->setRowStretch(2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(times);
    bottom->addLayout(tries);
    bottom->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(login);
    layout->addLayout(bottom);
}

// currentRowChanged is also emitted when code clears a list or sets its current item, hence the
// test of loading_ in both list handlers.
void CSetupPage::ConnectControls() {
    connect(services_, &QListWidget::currentRowChanged, this, [this] {
        if (!loading_) OnServiceChanged();
    });
    connect(networks_, &QListWidget::currentRowChanged, this, [this] {
        if (!loading_) OnNetworkChanged();
    });
    // Both Setup buttons save before the dialog opens, because the Load after it refills the page
    // from the file and would otherwise discard what was typed. That Load also picks up what the
    // dialog changed.
    connect(serviceSetup_, &QPushButton::clicked, this, [this] {
        (void)Save();
        service::ui::SrvcSetup(this, values_.service);
        Load();
    });
    connect(networkSetup_, &QPushButton::clicked, this, [this] {
        (void)Save();
        service::ui::Setup(this, values_.service, values_.network);
        Load();
    });
}

void CSetupPage::Load() {
    loading_ = true;
    const platform::IniText settings = Settings();
    values_ = LoadSetupValues(settings);
    intraday_->setChecked(values_.intraday);
    retries_->setValue(values_.retries);
    timeout_->setValue(values_.timeoutSeconds);
    open_->SetTime(values_.marketOpen);
    close_->SetTime(values_.marketClose);
    services_->clear();
    for (const NamedKey& service : ServicesOf(settings)) {
        auto* item = new QListWidgetItem(ToQString(service.name), services_);
        // The row shows the name while the key travels in UserRole; the change handlers read the
        // key back from there.
        item->setData(Qt::UserRole, ToQString(service.key));
        if (service.key == values_.service) services_->setCurrentItem(item);
    }
    FillNetworks();
    LoadNetworkFields();
    loading_ = false;
}

// Needs values_.service to be set already, since it looks up both the chosen network and the list
// under that key. The flag is put back rather than cleared: under Load it stays true until Load
// ends, while after OnServiceChanged it returns to false.
void CSetupPage::FillNetworks() {
    const bool wasLoading = loading_;
    loading_ = true;
    const platform::IniText settings = Settings();
    values_.network = ChosenNetwork(settings, values_.service);
    networks_->clear();
    for (const NamedKey& network : NetworksOf(settings, values_.service)) {
        auto* item = new QListWidgetItem(ToQString(network.name), networks_);
        item->setData(Qt::UserRole, ToQString(network.key));
        if (network.key == values_.network) networks_->setCurrentItem(item);
    }
    loading_ = wasLoading;
}

// Both keys in values_ must be current. A field that the network does not use is blanked as well
// as greyed, so that nothing from the previous network stays visible in it.
void CSetupPage::LoadNetworkFields() {
    values_.login = service::ReadNetworkLogin(Settings(), values_.service, values_.network);
    const service::NetworkLogin& login = values_.login;
    address_->setText(login.hasAddress ? ToQString(login.address) : QString());
    userId_->setText(login.userIdRequired ? ToQString(login.userId) : QString());
    password_->setText(login.passwordRequired ? ToQString(login.password) : QString());
    addressLabel_->setEnabled(login.hasAddress);
    address_->setEnabled(login.hasAddress);
    userIdLabel_->setEnabled(login.userIdRequired);
    userId_->setEnabled(login.userIdRequired);
    passwordLabel_->setEnabled(login.passwordRequired);
    password_->setEnabled(login.passwordRequired);
}

// The choice is kept at once. A login the new choice still lacks is asked for when the page is left, not before
// the person had a chance to type it.
void CSetupPage::OnServiceChanged() {
    (void)SaveSetupValues(FromControls());
    // The save above still carried the old keys, so the text typed so far went with the old
    // service. The key moves after that, then the networks are refilled, then the login, as each
    // step reads what the one before it set. With no current row the key stays as it was.
    if (QListWidgetItem* item = services_->currentItem())
        values_.service = ToStdString(item->data(Qt::UserRole).toString());
    FillNetworks();
    LoadNetworkFields();
    (void)SaveSetupValues(FromControls());
}

void CSetupPage::OnNetworkChanged() {
    if (QListWidgetItem* item = networks_->currentItem())
        values_.network = ToStdString(item->data(Qt::UserRole).toString());
    LoadNetworkFields();
    (void)SaveSetupValues(FromControls());
}

SetupValues CSetupPage::FromControls() const {
    // Starting from values_ carries along what has no control to read from: the two keys and the
    // flags saying which login fields the network uses.
    SetupValues values = values_;
    values.retries = retries_->value();
    values.timeoutSeconds = timeout_->value();
    values.marketOpen = open_->GetTime();
    values.marketClose = close_->GetTime();
    values.intraday = intraday_->isChecked();
    values.login.address = ToStdString(address_->text());
    values.login.userId = ToStdString(userId_->text());
    values.login.password = ToStdString(password_->text());
    return values;
}

bool CSetupPage::Save() {
    const SetupSaved saved = SaveSetupValues(FromControls());
    // An empty message means that nothing was refused. Otherwise the refused field gets the focus
    // once the message box is closed, and None leaves the focus where it was.
    if (saved.message.empty()) return true;
    QMessageBox::critical(this, QString(), ToQString(saved.message));
    switch (saved.refused) {
        case SetupField::Retries:
            retries_->setFocus();
            break;
        case SetupField::Timeout:
            timeout_->setFocus();
            break;
        case SetupField::Address:
            address_->setFocus();
            break;
        case SetupField::UserId:
            userId_->setFocus();
            break;
        case SetupField::Password:
            password_->setFocus();
            break;
        case SetupField::None:
            break;
    }
    return false;
}

}  // namespace tickvane::fetch
