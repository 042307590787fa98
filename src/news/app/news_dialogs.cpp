/*
 * Builds the news program's dialogs and checks what is entered in them. A constructor fills the
 * controls from its arguments or from the communications settings file, and the caller reads the
 * answer through an accessor such as Source, Day or Request. Where accept is overridden it works
 * as a gate: on bad input or a failed write it returns early and the dialog stays open, and
 * QDialog::accept comes last. The setup dialog writes its own answers to the file, and the
 * download dialog stores just the chosen list's name there. The find dialog has no such gate, as
 * its main button runs FindNext instead of accepting.
 */
#include "news/app/news_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/token_list.h"
#include "service/settings/service_settings.h"
#include "service/ui/service_setup_dialog.h"
#include "shared/controls/box_placement.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/controls/fmt_number_edit.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/help_menu.h"

namespace tickvane::news {

namespace {

using shared::ToQString;
using shared::ToStdString;

// OK, Cancel and Help, which shows the program's help page.
QDialogButtonBox* ButtonsWithHelp(QDialog& dialog) {
    QDialogButtonBox* buttons = shared::OkCancelButtons(dialog, QDialogButtonBox::Help);
    // The lambda holds a reference to the dialog. Naming the dialog as the connection's context
    // ends the connection when the dialog is destroyed, so the reference is not used after that.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [&dialog] { shared::ShowHelpPage(&dialog, kProgramName); });
    return buttons;
}

constexpr std::string_view kConfig = "config";
// Upper ends of the ranges in the setup dialog, both of which start at 1. They bound what can be
// typed as well as what is read from the file.
constexpr int kMostRetries = 10;
constexpr int kMostTimeout = 999;
constexpr int kTickerLength = 8;

// Makes a new IniFile at each call. The setup dialog's constructor, FillNetworks and accept each
// work on their own one, so none of them depends on an object another has left behind.
[[nodiscard]] platform::IniFile Communications() {
    return platform::IniFile(service::SettingsPath());
}

// The service's key is also the fallback, so the label shows the key itself when the services
// section has no name for it.
[[nodiscard]] QString ServiceName(const platform::IniFile& file) {
    return ToQString(file.GetString(service::kServicesSection, kNewsService, kNewsService));
}

// Returns only after the box is closed, so a caller can move the focus to the field at fault right
// afterwards.
void Warn(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::Warning) {
    QMessageBox box(icon, QStringLiteral("QOR News"), text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

SetupDialog::SetupDialog(QWidget* parent)
    : QDialog(parent),
      service_(new QLabel(this)),
      network_(new QComboBox(this)),
      retries_(new shared::CFmtNumberEdit(this)),
      timeout_(new shared::CFmtNumberEdit(this)) {
    setWindowTitle(QStringLiteral("Setup"));
    shared::FitCaption(*this);
    const platform::IniFile file = Communications();
    service_->setText(ServiceName(file));
    // Has to be read before FillNetworks, which selects the network with this key. ChosenNetwork
    // also falls back on it when the box has no entries.
    current_ = file.GetString(kNewsService, "network");
    retries_->SetRange(1, kMostRetries);
    // A hand-edited file may hold values outside the range. A stored 25 becomes 10, a stored 0
    // becomes 1, and a missing entry gives 3. The timeout is treated the same way, with 60 when it
    // is missing.
    retries_->SetValue(std::clamp(file.GetInt(kConfig, "retries", 3), 1, kMostRetries));
    timeout_->SetRange(1, kMostTimeout);
    timeout_->SetValue(std::clamp(file.GetInt(kConfig, "timeout", 60), 1, kMostTimeout));
    FillNetworks();

    auto* serviceSetup = new QPushButton(QStringLiteral("Setup..."), this);
    auto* networkSetup = new QPushButton(QStringLiteral("Setup..."), this);
    connect(serviceSetup, &QPushButton::clicked, this, [this] { service::ui::SrvcSetup(this, kNewsService); });
    // ChosenNetwork is asked at the moment of the click, so the setup opens for the network now
    // selected in the box, even if that choice has not been saved.
    connect(networkSetup, &QPushButton::clicked, this,
            [this] { service::ui::Setup(this, kNewsService, ChosenNetwork()); });
    // Push buttons in a dialog are auto-default in Qt, so Enter could otherwise press one of these
    // in place of OK.
    for (QPushButton* button : {serviceSetup, networkSetup}) button->setAutoDefault(false);

    auto* form = new QFormLayout;
    auto* serviceRow = new QHBoxLayout;
    serviceRow->addWidget(service_, 1);
    serviceRow->addWidget(serviceSetup);
    auto* networkRow = new QHBoxLayout;
    networkRow->addWidget(network_, 1);
    networkRow->addWidget(networkSetup);
    form->addRow(QStringLiteral("Service:"), serviceRow);
    auto* networkLabel = new QLabel(QStringLiteral("&Network:"), this);
    networkLabel->setBuddy(network_);
    form->addRow(networkLabel, networkRow);
    form->addRow(QStringLiteral("&Retries:"), retries_);
    form->addRow(QStringLiteral("&Timeout (seconds):"), timeout_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ButtonsWithHelp(*this));
    shared::CentreOnOwner(*this, parent);
}

// Fills the box from the comma-separated keys under `networks`. The text `one, two,,three` gives
// the three entries one, two and three, since blanks are trimmed and an empty key is skipped. With
// `current_` equal to `THREE`, the entry at index 2 is selected, because case is ignored.
void SetupDialog::FillNetworks() {
    const platform::IniFile file = Communications();
    network_->clear();
    int chosen = -1;
    // Kept in a variable because the loop handles the pieces as string views, which own no text
    // themselves.
    const std::string networks = file.GetString(kNewsService, "networks");
    for (const std::string_view name : platform::Split(networks, ',')) {
        const std::string key(platform::Trim(name));
        const std::string shown = file.GetString(service::kNetworksSection, key, key);
        if (key.empty() || shown.empty()) continue;
        // The user sees the display name, while the key travels along as item data. ChosenNetwork
        // reads the data, so the key and not the name is written to the file.
        network_->addItem(ToQString(shown), ToQString(key));
        // The index is taken from the box after adding and not from the position in the file, as
        // skipped keys would make the two differ.
        if (platform::EqualsIgnoringCase(key, current_)) chosen = network_->count() - 1;
    }
    // A stored network that is no longer listed gives way to the first entry. An empty box keeps
    // its index of -1.
    if (network_->count() > 0) network_->setCurrentIndex(chosen >= 0 ? chosen : 0);
}

// With nothing in the box this returns the key read at the start, so OK writes the old network
// back instead of a blank one.
std::string SetupDialog::ChosenNetwork() const {
    return network_->currentIndex() >= 0 ? ToStdString(network_->currentData().toString()) : current_;
}

void SetupDialog::accept() {
    platform::IniFile file = Communications();
    const std::string network = ChosenNetwork();
    // The three values are set in a single edit, so one result covers them all. If it fails, the
    // dialog stays open with the user's entries still in place.
    const bool written = file.Edit([&](platform::IniText& text) {
        text.Set(kNewsService, "network", network);
        text.Set(kConfig, "retries", std::to_string(retries_->GetIntValue()));
        text.Set(kConfig, "timeout", std::to_string(timeout_->GetIntValue()));
    });
    if (!written) {
        Warn(this, QStringLiteral("The settings could not be written to %1.")
                       .arg(ToQString(service::SettingsPath().string())));
        return;
    }
    QDialog::accept();
}

// Passing tickers makes "Selected tickers" the starting choice and puts them in the edit field;
// with none, the dialog starts on the user list. The range starts at today's headlines either way.
DownloadHeadlinesDialog::DownloadHeadlinesDialog(QWidget* parent, const std::string& list, const std::string& tickers)
    : QDialog(parent),
      fromList_(new QRadioButton(QStringLiteral("&User list"), this)),
      fromTickers_(new QRadioButton(QStringLiteral("&Selected tickers"), this)),
      list_(new QComboBox(this)),
      tickers_(new QLineEdit(ToQString(tickers), this)),
      today_(new QRadioButton(QStringLiteral("&Today's Headlines"), this)),
      history_(new QRadioButton(QStringLiteral("&Reload history"), this)),
      before_(new shared::CFmtDateEdit(this)) {
    setWindowTitle(QStringLiteral("Download Headlines"));
    shared::FitCaption(*this);
    const platform::IniFile file = Communications();
    auto* service = new QLabel(ServiceName(file), this);
    const std::string networkKey = file.GetString(kNewsService, "network");
    auto* network = new QLabel(ToQString(file.GetString(service::kNetworksSection, networkKey, networkKey)), this);
    for (const std::string& name : SingleLevelLists()) list_->addItem(ToQString(name));
    // MatchFixedString ignores case, so a list passed as `tech` finds `TECH`. A name that is not
    // found selects the first list, and if there are no lists the box simply stays without a
    // selection.
    const int at = list_->findText(ToQString(list), Qt::MatchFixedString);
    list_->setCurrentIndex(at >= 0 ? at : 0);
    before_->SetDate(marketdb::GetDosDate());

    auto* source = new QGroupBox(QStringLiteral("Download for"), this);
    auto* sourceLayout = new QFormLayout(source);
    sourceLayout->addRow(fromList_, list_);
    sourceLayout->addRow(fromTickers_, tickers_);
    auto* range = new QGroupBox(QStringLiteral("Headlines"), this);
    auto* rangeLayout = new QFormLayout(range);
    rangeLayout->addRow(today_);
    auto* beforeRow = new QHBoxLayout;
    auto* beforeLabel = new QLabel(QStringLiteral("&Before:"), this);
    beforeLabel->setBuddy(before_);
    beforeRow->addWidget(beforeLabel);
    beforeRow->addWidget(before_);
    rangeLayout->addRow(history_, beforeRow);
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("Service:"), service);
    names->addRow(QStringLiteral("Network:"), network);

    auto* buttons = ButtonsWithHelp(*this);
    // Only the caption changes. The button keeps its OK role, so it still goes through accept and
    // its checks.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Start Update"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addWidget(source);
    layout->addWidget(range);
    layout->addWidget(buttons);
    // Checked once the group boxes hold them, which makes each pair exclusive.
    (tickers.empty() ? fromList_ : fromTickers_)->setChecked(true);
    today_->setChecked(true);
    // Connected after the first choices are made, so the explicit call to Enable sets the starting
    // state. Later a click toggles both buttons of a pair and runs Enable twice, which does no
    // harm because it only copies the present state.
    for (QRadioButton* button : {fromList_, fromTickers_, today_, history_})
        connect(button, &QRadioButton::toggled, this, &DownloadHeadlinesDialog::Enable);
    Enable();
    if (fromTickers_->isChecked()) tickers_->setFocus();
    shared::CentreOnOwner(*this, parent);
}

// Greys out the input that belongs to the unchosen button of a pair. Its content is kept, so
// switching back brings the earlier entry into use again.
void DownloadHeadlinesDialog::Enable() {
    list_->setEnabled(fromList_->isChecked());
    tickers_->setEnabled(fromTickers_->isChecked());
    before_->setEnabled(history_->isChecked());
}

// Fills in both the list and the tickers whatever the choice, and `fromList` tells the caller
// which of them counts. `before` is set only for "Reload history"; otherwise it keeps the value a
// new HeadlineSource starts with.
HeadlineSource DownloadHeadlinesDialog::Source() const {
    HeadlineSource source;
    source.fromList = fromList_->isChecked();
    source.list = ToStdString(list_->currentText());
    source.tickers = platform::qortokcheck(ToStdString(tickers_->text()), kTickerLength);
    if (history_->isChecked()) source.before = marketdb::cfbday(before_->GetDate());
    return source;
}

void DownloadHeadlinesDialog::accept() {
    // Tests the parsed tickers and not the raw text, so the check agrees with what the caller will
    // get from Source. Text that yields no ticker is refused like an empty field.
    if (fromTickers_->isChecked() && Source().tickers.empty()) {
        Warn(this, QStringLiteral("Please enter a ticker symbol."));
        tickers_->setFocus();
        return;
    }
    // The date matters only when history is reloaded, so an empty date field does not hold up a
    // download of today's headlines.
    if (history_->isChecked() && before_->GetDate() == marketdb::kNoDate) {
        Warn(this, QStringLiteral("Please enter the date before which headlines are reloaded."));
        before_->setFocus();
        return;
    }
    // The list is remembered even when the download is for typed tickers. The result of the write
    // is dropped, so a failure here does not keep the dialog from closing.
    if (!list_->currentText().isEmpty()) (void)Communications().Set(kConfig, "list", ToStdString(list_->currentText()));
    QDialog::accept();
}

NewsPathDialog::NewsPathDialog(QWidget* parent) : QDialog(parent), path_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("News Data Path"));
    shared::FitCaption(*this);
    path_->setText(ToQString(NewsPathText(platform::GetNewsPaths())));
    path_->setMaxLength(238);
    path_->setMinimumWidth(path_->fontMetrics().averageCharWidth() * 50);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    // Keeps Enter in the path field for OK, so that it does not open the directory chooser.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        // Browsing starts at the first directory of the field, or at Qt's default when the field
        // has none. The chosen directory replaces the whole text, so a field with two directories
        // holds one afterwards. Cancelling returns an empty string and leaves the text alone.
        const std::vector<std::string> entries = NewsPathEntries(ToStdString(path_->text()));
        const QString start =
            entries.empty() ? QString() : ToQString(platform::ResolveDirectory(entries.front()).string());
        const QString chosen =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Browse for News Data Path"), start);
        if (!chosen.isEmpty()) path_->setText(chosen);
        path_->setFocus();
        path_->selectAll();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(path_, 1);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Directories of the news data, separated by ';':"), this));
    layout->addLayout(row);
    layout->addWidget(ButtonsWithHelp(*this));
    shared::CentreOnOwner(*this, parent);
}

// Goes through the entries in order and offers to create each one that is not a directory. The
// resolved paths gather in a local vector and reach `directories_` only when the whole loop has
// passed, so a failure leaves the earlier result unchanged. Directories already made stay on disk:
// if the second of two fails, the first exists at the next OK and is not asked about again.
void NewsPathDialog::accept() {
    const std::vector<std::string> entries = NewsPathEntries(ToStdString(path_->text()));
    if (entries.empty()) {
        Warn(this, QStringLiteral("Please enter a directory name to place the news data."), QMessageBox::Critical);
        path_->setFocus();
        return;
    }
    std::vector<platform::Path> directories;
    for (const std::string& entry : entries) {
        const platform::Path directory = platform::ResolveDirectory(entry);
        const auto attributes = platform::QOR_GetFileAttr(directory);
        // A file with that name is handled like a missing path, because only a directory will do.
        if (!attributes || !attributes->isDirectory) {
            const auto answer = QMessageBox::question(
                this, QStringLiteral("QOR News"),
                QStringLiteral("News Data Path Not Found! \nCreate path %1?").arg(ToQString(entry)),
                QMessageBox::Yes | QMessageBox::No);
            // No keeps the entry, although its directory is not there. A failure is told below, in one box.
            const platform::QuietLibErrors quiet;
            // The answer is tested first, so No skips the creation and the entry is still added
            // below.
            if (answer == QMessageBox::Yes && !platform::MakeDirectory(directory)) {
                Warn(this, QStringLiteral("Unable To Make News Data Path\n%1").arg(ToQString(entry)),
                     QMessageBox::Critical);
                path_->setFocus();
                return;
            }
        }
        directories.push_back(directory);
    }
    directories_ = std::move(directories);
    QDialog::accept();
}

PurgeDialog::PurgeDialog(QWidget* parent, marketdb::BusinessDay day)
    : QDialog(parent),
      date_(new shared::CFmtDateEdit(this)),
      compact_(new QCheckBox(QStringLiteral("&Compact Database"), this)) {
    setWindowTitle(QStringLiteral("Purge Headlines"));
    shared::FitCaption(*this);
    // The field starts with the day the caller proposes. The compact box starts unchecked, as a
    // new QCheckBox does, so compacting has to be asked for.
    date_->SetDate(day);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Older than:"), date_);
    form->addRow(compact_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ButtonsWithHelp(*this));
    shared::CentreOnOwner(*this, parent);
}

marketdb::BusinessDay PurgeDialog::Day() const {
    return date_->GetDate();
}

bool PurgeDialog::Compact() const {
    return compact_->isChecked();
}

// Refuses an empty date, so after acceptance the caller can rely on Day being something other than
// kNoDate.
void PurgeDialog::accept() {
    if (Day() == marketdb::kNoDate) {
        Warn(this, QStringLiteral("Please enter the date before which headlines are purged."));
        date_->setFocus();
        return;
    }
    QDialog::accept();
}

ChartPostingDialog::ChartPostingDialog(QWidget* parent, ChartPosting posting)
    : QDialog(parent), choices_(new QButtonGroup(this)) {
    setWindowTitle(QStringLiteral("Automatic Posting to Charts"));
    shared::FitCaption(*this);
    auto* group = new QGroupBox(QStringLiteral("&Post when:"), this);
    auto* groupLayout = new QVBoxLayout(group);
    // The position of a text is its button's id, and that id is cast to and from ChartPosting. The
    // order here therefore has to follow the enum's values from 0 to 3, or a choice would be
    // stored as a different one.
    const QString texts[] = {QStringLiteral("Downloading Headlines"), QStringLiteral("Downloading Articles"),
                             QStringLiteral("Downloading Headlines and Articles"), QStringLiteral("Never")};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(texts[i], group);
        choices_->addButton(button, i);
        groupLayout->addWidget(button);
    }
    // The value has to lie between 0 and 3, since the group returns a null button for an id it
    // does not have.
    choices_->button(static_cast<int>(posting))->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(shared::OkCancelButtons(*this));
    shared::CentreOnOwner(*this, parent);
}

ChartPosting ChartPostingDialog::Posting() const {
    // A button group reports -1 when nothing is checked, and the clamp turns that into 0, the
    // first choice.
    return static_cast<ChartPosting>(std::clamp(choices_->checkedId(), 0, 3));
}

InsertTickerDialog::InsertTickerDialog(QWidget* parent, const std::string& listName)
    : QDialog(parent), tickers_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Insert Ticker Into List"));
    shared::FitCaption(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Insert the following tickers under %1:").arg(ToQString(listName)), this));
    layout->addWidget(tickers_);
    layout->addWidget(ButtonsWithHelp(*this));
    shared::CentreOnOwner(*this, parent);
}

// Parses the field afresh at each call, so accept and the caller work from the same rules. Empty
// tokens are dropped and the rest put in upper case, so `abc` comes back as `ABC`. The loop keeps
// the order of the tokens and does not look for repeats.
std::vector<std::string> InsertTickerDialog::Tickers() const {
    std::vector<std::string> tickers;
    for (std::string& token : platform::qortok(ToStdString(tickers_->text())))
        if (!token.empty()) tickers.push_back(platform::ToUpper(token));
    return tickers;
}

void InsertTickerDialog::accept() {
    const std::vector<std::string> tickers = Tickers();
    if (tickers.empty()) {
        Warn(this, QStringLiteral("Please enter a ticker symbol."));
        tickers_->setFocus();
        return;
    }
    // Opened for reading only, as the tickers are just looked up. If the list is bad nothing can
    // be checked, so the dialog is not accepted.
    marketdb::MasterList master(platform::OpenMode::Read);
    if (master.isBad()) return;
    for (const std::string& ticker : tickers) {
        // All tickers have to be known before the dialog closes. The first unknown one is named
        // and ends the check, so of three tickers with a bad second one, the third is not looked
        // at.
        if (!master.FindTicker(ticker)) {
            Warn(this, QStringLiteral("Ticker %1 is not in the Master Ticker List.  You may add the ticker to the "
                                      "master ticker list by running the Data Manager.")
                           .arg(ToQString(ticker)));
            tickers_->setFocus();
            return;
        }
    }
    QDialog::accept();
}

FindDialog::FindDialog(QWidget* parent, const FindRequest& start)
    : QDialog(parent),
      text_(new QLineEdit(start.text, this)),
      up_(new QRadioButton(QStringLiteral("&Up"), this)),
      matchCase_(new QCheckBox(QStringLiteral("Match &Case"), this)),
      articles_(new QCheckBox(QStringLiteral("&Search Article Files"), this)) {
    setWindowTitle(QStringLiteral("Find"));
    shared::FitCaption(*this);
    // Only the Up button is a member. The two exclude each other, so Request can read the
    // direction from Up alone.
    auto* down = new QRadioButton(QStringLiteral("&Down"), this);
    matchCase_->setChecked(start.matchCase);
    articles_->setChecked(start.articles);
    auto* findNext = new QPushButton(QStringLiteral("&Find Next"), this);
    // Makes Enter in the text field start a search. The click is wired to FindNext and not to
    // accept, so the click itself does not close the dialog and the search can be repeated.
    findNext->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(findNext, &QPushButton::clicked, this, &FindDialog::FindNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    connect(help, &QPushButton::clicked, this, [this] { shared::ShowHelpPage(this, kProgramName); });

    auto* what = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Fi&nd What:"), this);
    label->setBuddy(text_);
    what->addWidget(label);
    what->addWidget(text_, 1);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(up_);
    directionLayout->addWidget(down);
    auto* options = new QVBoxLayout;
    options->addWidget(matchCase_);
    options->addWidget(articles_);
    auto* lower = new QHBoxLayout;
    lower->addLayout(options);
    lower->addWidget(direction);
    auto* left = new QVBoxLayout;
    left->addLayout(what);
    left->addLayout(lower);
    auto* right = new QVBoxLayout;
    right->addWidget(findNext);
    right->addWidget(cancel);
    right->addWidget(help);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    (start.down ? down : up_)->setChecked(true);
    shared::CentreOnOwner(*this, parent);
}

// Reads the controls as they stand now, so a caller gets later edits too. The second value is the
// downward flag: with Down checked, `up_` is off and the flag is true.
FindRequest FindDialog::Request() const {
    return {text_->text(), !up_->isChecked(), matchCase_->isChecked(), articles_->isChecked()};
}

}  // namespace tickvane::news
