/*
 * Builds the page's controls and carries their state to and from an OptionBlock. The constructor
 * builds the groups first and connects them last, since the connections and handlers find check
 * boxes through the list that BuildChecks fills. Load sets the controls from a block and Save
 * reads them back; the service, its networks and the chosen network come straight from qorcom.ini.
 * The radio button handlers hang on clicked, which setChecked does not emit, so Load has to set
 * the enabled states itself.
 */
#include "fetch/app/connect_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "fetch/engine/setup_values.h"
#include "marketdb/lists/list_name.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/sym_desc.h"
#include "platform/file.h"
#include "platform/log.h"
#include "service/settings/service_settings.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/controls/fmt_time_edit.h"
#include "shared/printing/qt_text.h"

namespace tickvane::fetch {

using shared::ToQString;
using shared::ToStdString;
namespace option = update_option;

namespace {

// Most characters the ticker field holds. A longer text from a loaded block is cut to this as well
// as a typed one.
constexpr int kLongestTickers = 511;

// One check box: its bit in OptionBlock::flags and its label, where & marks the letter reached
// with Alt.
struct CheckText {
    UpdateOptionFlags bit;
    const char* text;
};

// The check boxes by group, in the order they show.
constexpr std::array kRetrieve = {
    CheckText{option::kEquities, "&Equities"},        CheckText{option::kIndices, "&Indices"},
    CheckText{option::kMarkets, "&Markets"},          CheckText{option::kMutualFunds, "Mutual F&unds"},
    CheckText{option::kFutures, "Fu&tures"},          CheckText{option::kFundamentals, "Fundamentals"},
    CheckText{option::kOptionPrices, "Option Prices"}};
constexpr std::array kApply = {CheckText{option::kSplits, "Stock Splits/Dividends"},
                               CheckText{option::kDistributions, "Distributions"},
                               CheckText{option::kCheckData, "Check data and log errors"}};
// Generate Reports stands before Print Reports because Load sets the boxes in this order. On a new
// page, a block with only Print Reports first leaves Generate Reports off, and the toggled handler
// of Print Reports then ticks it; the other way round it would end off.
constexpr std::array kAfter = {
    CheckText{option::kUpdateGroups, "Update Groups/Sectors"}, CheckText{option::kComputeMarkets, "Compute Markets"},
    CheckText{option::kRankFundamentals, "Rank Fundamentals"}, CheckText{option::kGenerateReports, "Generate Reports"},
    CheckText{option::kPrintReports, "Print Reports"},         CheckText{option::kPrintMessages, "Print Messages"},
    CheckText{option::kEraseMessages, "Erase Messages"}};

// Reads the file anew on each call, so a value just written is seen. A file that cannot be read
// counts as empty, and each Get then falls to its default.
platform::IniText Settings() {
    return platform::IniText(platform::ReadWholeFile(service::SettingsPath()).value_or(""));
}

}  // namespace

CConnectPage::CConnectPage(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* checkColumn = BuildChecks();
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(BuildSource());
    rightColumn->addWidget(BuildRange());
    rightColumn->addWidget(BuildWhen());
    rightColumn->addWidget(BuildService());
    rightColumn->addStretch();
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    // BuildService creates this button but leaves placing it to the constructor, so it has to run
    // before this row is filled.
    saveRow->addWidget(saveSetup_);
    rightColumn->addLayout(saveRow);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(checkColumn);
    layout->addLayout(rightColumn, 1);
    ConnectControls();
}

// Makes a box for each table entry and records it with its bit in checks_, which Load, Save and
// BoxOf go through. An entry added to one of the tables is therefore shown, loaded and saved with
// no other change here.
QVBoxLayout* CConnectPage::BuildChecks() {
    auto* checkColumn = new QVBoxLayout;
    const auto addGroup = [&](const char* title, const auto& texts) {
        auto* group = new QGroupBox(ToQString(title));
        auto* layout = new QVBoxLayout(group);
        for (const CheckText& text : texts) {
            auto* box = new QCheckBox(ToQString(text.text));
            layout->addWidget(box);
            checks_.push_back({text.bit, box});
        }
        checkColumn->addWidget(group);
    };
    addGroup("Retrieve", kRetrieve);
    addGroup("Apply", kApply);
    addGroup("After the update", kAfter);
    checkColumn->addStretch();

    return checkColumn;
}

QGroupBox* CConnectPage::BuildSource() {
    auto* source = new QGroupBox(QStringLiteral("&Source"));
    auto* sourceLayout = new QGridLayout(source);
    masterList_ = new QRadioButton(QStringLiteral("Master list"));
    userList_ = new QRadioButton(QStringLiteral("User list"));
    selectedTickers_ = new QRadioButton(QStringLiteral("Selected tickers"));
    listName_ = new QComboBox;
    listName_->setEditable(false);
    tickers_ = new QLineEdit;
    tickers_->setMaxLength(kLongestTickers);
    tickers_->setPlaceholderText(QStringLiteral("IBM;MSFT;..."));
    sourceLayout->addWidget(masterList_, 0, 0, 1, 2);
    sourceLayout->addWidget(userList_, 1, 0);
    sourceLayout->addWidget(listName_, 1, 1);
    sourceLayout->addWidget(selectedTickers_, 2, 0);
    sourceLayout->addWidget(tickers_, 2, 1);
    sourceLayout->setColumnStretch(1, 1);
    // The group makes the three buttons exclusive. Save relies on that: it tests two of them and
    // takes Master list for the rest.
    auto* sources = new QButtonGroup(this);
    for (QRadioButton* button : {masterList_, userList_, selectedTickers_}) sources->addButton(button);

    return source;
}

QGroupBox* CConnectPage::BuildRange() {
    auto* range = new QGroupBox(QStringLiteral("&Range"));
    auto* rangeLayout = new QGridLayout(range);
    fromLastUpdate_ = new QRadioButton(QStringLiteral("From last update"));
    reloadHistory_ = new QRadioButton(QStringLiteral("Reload history"));
    from_ = new shared::CFmtDateEdit;
    to_ = new shared::CFmtDateEdit;
    rangeLayout->addWidget(fromLastUpdate_, 0, 0, 1, 4);
    rangeLayout->addWidget(reloadHistory_, 1, 0, 1, 4);
    rangeLayout->addWidget(new QLabel(QStringLiteral("From:")), 2, 0);
    rangeLayout->addWidget(from_, 2, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("To:")), 2, 2);
    rangeLayout->addWidget(to_, 2, 3);
    auto* ranges = new QButtonGroup(this);
    ranges->addButton(fromLastUpdate_);
    ranges->addButton(reloadHistory_);

    return range;
}

QGroupBox* CConnectPage::BuildWhen() {
    auto* when = new QGroupBox(QStringLiteral("&When"));
    auto* whenLayout = new QGridLayout(when);
    immediately_ = new QRadioButton(QStringLiteral("Immediately"));
    at_ = new QRadioButton(QStringLiteral("At:"));
    time_ = new shared::CFmtTimeEdit;
    whenLayout->addWidget(immediately_, 0, 0, 1, 2);
    whenLayout->addWidget(at_, 1, 0);
    whenLayout->addWidget(time_, 1, 1);
    whenLayout->setColumnStretch(2, 1);
    auto* whens = new QButtonGroup(this);
    whens->addButton(immediately_);
    whens->addButton(at_);

    return when;
}

QGroupBox* CConnectPage::BuildService() {
    auto* service = new QGroupBox(QStringLiteral("Data service"));
    auto* serviceLayout = new QGridLayout(service);
    serviceName_ = new QLabel;
    network_ = new QComboBox;
    auto* networkLabel = new QLabel(QStringLiteral("&Network:"));
    // A label cannot take the focus, so its Alt+N goes to the network box.
    networkLabel->setBuddy(network_);
    saveSetup_ = new QPushButton(QStringLiteral("Sa&ve Setup"));
    saveSetup_->setToolTip(QStringLiteral("Keep these options and the start time for the next updates"));
    // Enter on this page asks for a start, so the button is kept from acting as a default button.
    saveSetup_->setAutoDefault(false);
    serviceLayout->addWidget(new QLabel(QStringLiteral("Service:")), 0, 0);
    serviceLayout->addWidget(serviceName_, 0, 1);
    serviceLayout->addWidget(networkLabel, 1, 0);
    serviceLayout->addWidget(network_, 1, 1);
    serviceLayout->setColumnStretch(1, 1);

    return service;
}

void CConnectPage::ConnectControls() {
    connect(fromLastUpdate_, &QRadioButton::clicked, this, &CConnectPage::OnFromLastUpdate);
    connect(reloadHistory_, &QRadioButton::clicked, this, &CConnectPage::OnReloadHistory);
    for (QRadioButton* button : {masterList_, userList_, selectedTickers_}) {
        connect(button, &QRadioButton::clicked, this, &CConnectPage::OnSource);
    }
    connect(immediately_, &QRadioButton::clicked, this, [this] { time_->setEnabled(false); });
    connect(at_, &QRadioButton::clicked, this, [this] {
        time_->setEnabled(true);
        time_->setFocus();
        time_->selectAll();
    });
    // toggled fires for setChecked too, so this also works while Load runs. It goes one way:
    // unticking Print Reports leaves Generate Reports as it is.
    connect(BoxOf(option::kPrintReports), &QCheckBox::toggled, this, [this](bool on) {
        if (on) BoxOf(option::kGenerateReports)->setChecked(true);
    });
    for (const UpdateOptionFlags bit : {option::kEquities, option::kMutualFunds}) {
        connect(BoxOf(bit), &QCheckBox::toggled, this, &CConnectPage::OnPricesChecked);
    }
    connect(saveSetup_, &QPushButton::clicked, this, [this] {
        // A block of its own, so saving does not touch the caller's options; fields that Save does
        // not fill keep their OptionBlock defaults. Save stores the list name and network itself,
        // and a failure of SaveUpdateSetup does not take those back.
        OptionBlock block;
        Save(block);
        if (!SaveUpdateSetup(block)) {
            platform::LogMessage(platform::Show::Yes, "qorcom.ini could not be written.");
            return;
        }
        // Saving changes nothing on the screen, so the window says that it was done and what it is for.
        if (auto* sheet = qobject_cast<QMainWindow*>(window())) {
            // The text goes away after 8000 ms, that is 8 seconds. In a window that is not a
            // QMainWindow the cast gives null and nothing is shown.
            sheet->statusBar()->showMessage(
                QStringLiteral("Setup saved: fetchline /c now downloads with these options."), 8000);
        }
    });
}

// Gives null for a bit that is in none of the three tables. The handlers use the result unchecked,
// so the bits they name must keep their table entries.
QCheckBox* CConnectPage::BoxOf(UpdateOptionFlags bit) const {
    for (const Check& check : checks_) {
        if (check.bit == bit) return check.box;
    }
    return nullptr;
}

// Key_Return is the main key and Key_Enter the one on the keypad. They arrive here when the
// focused control has not used them up. The page only emits the signal; starting is left to
// whoever is connected.
void CConnectPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit StartRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The service key is used twice: as an entry in the services section, which gives the name to
// show, and as the name of the section that holds the chosen network. A service without a name is
// shown by its key.
void CConnectPage::FillNetworks() {
    const platform::IniText settings = Settings();
    const std::string service = settings.Get(service::kConfigSection, "service").value_or("");
    const std::string name = settings.Get(service::kServicesSection, service).value_or(service);
    serviceName_->setText(name.empty() ? QStringLiteral("(none chosen on Setup Options)") : ToQString(name));
    network_->clear();
    const std::string chosen = settings.Get(service, "network").value_or("");
    int selected = 0;
    for (const NamedKey& network : NetworksOf(settings, service)) {
        // count() before addItem is the index this entry is about to get: if the second network is
        // the chosen one, count() is 1 and so is its index. With no match the first entry is
        // selected. The key travels as item data, which Save reads back.
        if (network.key == chosen) selected = network_->count();
        network_->addItem(ToQString(network.name), ToQString(network.key));
    }
    if (network_->count() > 0) network_->setCurrentIndex(selected);
}

void CConnectPage::Load(const OptionBlock& block) {
    FillNetworks();
    // A block without dates fills both fields from GetDosDate, so they hold a range when Reload
    // history is clicked later. Save writes kNoDate again as long as From last update is checked.
    from_->SetDate(block.from == marketdb::kNoDate ? marketdb::GetDosDate() : block.from);
    to_->SetDate(block.to == marketdb::kNoDate ? marketdb::GetDosDate() : block.to);
    if (!block.IsReload()) {
        fromLastUpdate_->setChecked(true);
        OnFromLastUpdate();
    } else {
        reloadHistory_->setChecked(true);
        // Set before the call, so that OnReloadHistory does not treat a loaded reload as the first
        // switch to one.
        firstClearingDone_ = true;
        OnReloadHistory();
    }
    immediately_->setChecked(block.immediate);
    at_->setChecked(!block.immediate);
    time_->setEnabled(!block.immediate);
    time_->SetTime(block.startTime);
    // Has to follow the range part: OnReloadHistory unticks Stock Splits/Dividends and
    // Distributions, and this loop puts back what the block says. In the same way Update Groups
    // comes after the price boxes, so a clearing by OnPricesChecked is overwritten.
    for (const Check& check : checks_) {
        check.box->setEnabled(true);
        check.box->setChecked(block.Has(check.bit));
    }
    listName_->clear();
    int selected = 0;
    for (const std::string& name : marketdb::AllListNames()) {
        if (selected == 0 && !block.listName.empty() && name.starts_with(block.listName)) selected = listName_->count();
        listName_->addItem(ToQString(name));
    }
    if (listName_->count() > 0) listName_->setCurrentIndex(selected);
    tickers_->setText(ToQString(block.selectedTickers));
    masterList_->setChecked(block.source == RangeSource::MasterList);
    userList_->setChecked(block.source == RangeSource::UserList);
    // A block that already names selected tickers carries its own after-update choices, so a later
    // click on a source or on Reload history must not clear them.
    if (block.source == RangeSource::SelectedTickers) firstClearingDone_ = true;
    selectedTickers_->setChecked(block.source == RangeSource::SelectedTickers);
    listName_->setEnabled(block.source == RangeSource::UserList);
    tickers_->setEnabled(block.source == RangeSource::SelectedTickers);
}

void CConnectPage::Save(OptionBlock& block) {
    block.source = userList_->isChecked()          ? RangeSource::UserList
                   : selectedTickers_->isChecked() ? RangeSource::SelectedTickers
                                                   : RangeSource::MasterList;
    if (fromLastUpdate_->isChecked()) {
        // Dates left in the disabled fields are not taken over; kNoDate in both is what marks an
        // update from the last one.
        block.from = block.to = marketdb::kNoDate;
    } else {
        block.from = from_->GetDate();
        block.to = to_->GetDate();
    }
    block.immediate = immediately_->isChecked();
    // Read even when Immediately is checked, so the time stays in the block for a later timed
    // start.
    block.startTime = time_->GetTime();
    // Built up from zero, so a bit that has no check box on this page does not survive a Save.
    block.flags = 0;
    for (const Check& check : checks_) {
        if (check.box->isChecked()) block.flags |= check.bit;
    }
    // Generate Reports can be unticked again after Print Reports has ticked it. Printing needs the
    // reports, so the bit is added here whatever its box shows.
    if (block.Has(option::kPrintReports)) block.flags |= option::kGenerateReports;
    // The name may be cut short here, which is why Load compares by prefix and not for equality.
    block.listName = ToStdString(listName_->currentText()).substr(0, marketdb::kLongestListName);
    block.selectedTickers = CheckTypedTickers(ToStdString(tickers_->text()));
    if (!SaveListName(block.listName)) platform::LogStringMessage("qorcom.ini could not be written.");
    const platform::IniText settings = Settings();
    const std::string service = settings.Get(service::kConfigSection, "service").value_or("");
    const QString key = network_->currentData().toString();
    // With no service there is no section to write to, and an empty network box gives an empty
    // key; in both cases the stored network is left alone.
    if (!service.empty() && !key.isEmpty()) {
        platform::IniFile file(service::SettingsPath());
        if (!file.Set(service, "network", ToStdString(key)))
            platform::LogStringMessage("qorcom.ini could not be written.");
    }
}

// Takes effect only while Reload history has the fields enabled, since a disabled widget does not
// accept the focus.
void CConnectPage::FocusRangeField(RangeField field) {
    shared::CFmtDateEdit* edit = field == RangeField::To ? to_ : from_;
    edit->setFocus();
    edit->selectAll();
}

void CConnectPage::OnFromLastUpdate() {
    from_->setEnabled(false);
    to_->setEnabled(false);
}

// A reload of history leaves out what would run over the whole database; that is undone by hand if wanted.
void CConnectPage::ClearAfterUpdateChecksOnce() {
    if (firstClearingDone_) return;
    // One flag serves both Reload history and Selected tickers. After the first of them has
    // cleared the boxes, those ticked again by hand stay ticked through later switches.
    firstClearingDone_ = true;
    for (const UpdateOptionFlags bit : {option::kUpdateGroups, option::kPrintMessages, option::kEraseMessages,
                                        option::kGenerateReports, option::kPrintReports, option::kComputeMarkets}) {
        BoxOf(bit)->setChecked(false);
    }
}

void CConnectPage::OnReloadHistory() {
    ClearAfterUpdateChecksOnce();
    // Unlike the after-update boxes, these two are unticked at each click on Reload history.
    BoxOf(option::kSplits)->setChecked(false);
    BoxOf(option::kDistributions)->setChecked(false);
    // Enabled before setFocus, which does nothing on a disabled field.
    from_->setEnabled(true);
    to_->setEnabled(true);
    from_->setFocus();
    from_->selectAll();
}

void CConnectPage::OnSource() {
    if (selectedTickers_->isChecked()) {
        ClearAfterUpdateChecksOnce();
        listName_->setEnabled(false);
        tickers_->setEnabled(true);
        tickers_->setFocus();
    } else if (userList_->isChecked()) {
        tickers_->setEnabled(false);
        listName_->setEnabled(true);
        listName_->setFocus();
    } else {
        tickers_->setEnabled(false);
        listName_->setEnabled(false);
    }
}

// Composites need the prices of stocks or funds.
void CConnectPage::OnPricesChecked() {
    // Either kind of price is enough: with Equities off and Mutual Funds on, Update Groups stays.
    // Ticking a price box again does not bring it back.
    if (!BoxOf(option::kEquities)->isChecked() && !BoxOf(option::kMutualFunds)->isChecked()) {
        BoxOf(option::kUpdateGroups)->setChecked(false);
    }
}

}  // namespace tickvane::fetch
