/*
 * Holds the dialogs around a scan file: choosing the file and the tasks to run on it, the
 * questions that come up during the run, and the import of its fields. Both file dialogs use
 * ScanFilePicker, which starts from the file name kept in the settings, so a name accepted in one
 * is proposed in the other. Their accept methods check the input first and keep the dialog open on
 * a refusal. ScanFileDialogs turns the user's replies into plain answers, so the run itself needs
 * no knowledge of widgets.
 */
#include "fundamentals/app/scan_file_dlgs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include <fmt/format.h>

#include "fundamentals/app/boxes.h"
#include "fundamentals/app/small_dialogs.h"
#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/engine/scan_file_job_check.h"
#include "marketdb/lists/user_list.h"
#include "platform/home.h"
#include "platform/text.h"
#include "shared/controls/box_placement.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_number_edit.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/help_menu.h"

namespace tickvane::fundamentals {
namespace {

using shared::ToQString;
using shared::ToStdString;

// The limit applies however the text arrives, whether by typing, through SetFile or from Browse.
constexpr int kPathLength = 79;

// Writes the same key that ScanFilePicker reads when it is built. Callers ignore the result, since
// a name that could not be remembered is no reason to stop them.
bool SaveFileName(const platform::Path& file) {
    platform::IniFile settings(SettingsPath());
    return settings.Set("ScanFile", "FileName", file.string());
}

}  // namespace

// The field loads the remembered file name by itself, so dialogs using it need not set one. The
// width is estimated from the font: at an average of 7 pixels a character the minimum is 7 * 48 =
// 336 pixels. The stretch factor of 1 gives any extra width to the edit and none to the button.
ScanFilePicker::ScanFilePicker(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this)) {
    edit_->setMaxLength(kPathLength);
    edit_->setMinimumWidth(edit_->fontMetrics().averageCharWidth() * 48);
    const platform::IniFile settings(SettingsPath());
    edit_->setText(ToQString(settings.GetString("ScanFile", "FileName")));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    connect(browse, &QPushButton::clicked, this, &ScanFilePicker::Browse);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_, 1);
    layout->addWidget(browse);
}

// Spaces around the name are cut off, and an empty field gives an empty path.
platform::Path ScanFilePicker::File() const {
    return platform::Path(ToStdString(edit_->text().trimmed()));
}

void ScanFilePicker::SetFile(const platform::Path& file) {
    edit_->setText(ToQString(file.string()));
}

void ScanFilePicker::Browse() {
    const platform::Path typed = File();
    // Browsing starts beside the file already entered: "scans/today.txt" opens in "scans", while
    // "today.txt" alone or an empty field opens in the project path.
    const platform::Path directory = typed.has_parent_path() ? typed.parent_path() : platform::GetProjectPath();
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Browse for ProSearch Scan File"), ToQString(directory.string()),
        QStringLiteral("*.txt (Text File - Standard ProSearch Format) (*.txt *.TXT);;All files (*)"));
    // A cancelled file dialog returns an empty string, and the field then keeps what it had.
    if (!chosen.isEmpty()) edit_->setText(chosen);
}

// The controls show the job stored in the settings, except the file name, which the picker reads
// itself. The three order buttons take order_ as their parent in the initialiser list, so order_
// must be declared before them in the class, as members are initialised in order of declaration.
// An order other than rating or alphabetical selects the scan file's own order.
CProcessScanFileDlg::CProcessScanFileDlg(const ScanFileJob& job, QWidget* parent)
    : QDialog(parent),
      job_(job),
      file_(new ScanFilePicker(this)),
      import_(new QCheckBox(QStringLiteral("&Import Fundamental Information"), this)),
      rank_(new QCheckBox(QStringLiteral("&Rank Fundamental Information"), this)),
      addTickers_(new QCheckBox(QStringLiteral("&Add tickers to Master Ticker List"), this)),
      reportList_(new QCheckBox(QStringLiteral("&Place Scan File Tickers in a Report List"), this)),
      listName_(new QComboBox(this)),
      clearList_(new QCheckBox(QStringLiteral("&Clear Report List prior to adding symbols"), this)),
      order_(new QGroupBox(QStringLiteral("Report List Order"), this)),
      scanOrder_(new QRadioButton(QStringLiteral("&Scan File Order"), order_)),
      ratingOrder_(new QRadioButton(QStringLiteral("&Overall Fundamental Rating Order"), order_)),
      alphabetical_(new QRadioButton(QStringLiteral("Alpha&betical Order"), order_)),
      limit_(new shared::CFmtNumberEdit(this)) {
    setWindowTitle(QStringLiteral("Process Scan File"));
    const platform::IniFile settings(SettingsPath());
    job_ = ReadScanFileJob(settings);
    import_->setChecked(job_.import);
    rank_->setChecked(job_.rank);
    addTickers_->setChecked(job_.addTickers);
    reportList_->setChecked(job_.createReportList);
    clearList_->setChecked(job_.clearReportList);
    // This has to come first: a combo box that is not editable has no line edit, and the next line
    // would use a null pointer.
    listName_->setEditable(true);
    listName_->lineEdit()->setMaxLength(8);
    listName_->addItems(UserListNames());
    // The stored name is shown only if it still names a tagged list. Otherwise the text is cleared
    // on purpose, because filling an empty combo box makes its first entry current, and that list
    // would look like the user's choice.
    const bool tagged = !job_.reportList.empty() && marketdb::ListIsATaggedList(job_.reportList);
    listName_->setCurrentText(tagged ? ToQString(job_.reportList) : QString());
    (job_.order == ReportListOrder::Rating         ? ratingOrder_
     : job_.order == ReportListOrder::Alphabetical ? alphabetical_
                                                   : scanOrder_)
        ->setChecked(true);
    limit_->SetFormat(marketdb::PriceFormat::Whole);
    limit_->SetRange(1, 10000);
    limit_->SetValue(job_.limit);

    auto* layout = new QVBoxLayout(this);
    auto* fileForm = new QFormLayout;
    fileForm->addRow(QStringLiteral("Scan &File:"), file_);
    layout->addLayout(fileForm);
    auto* tasks = new QGroupBox(QStringLiteral("Tasks"), this);
    auto* inTasks = new QVBoxLayout(tasks);
    for (QCheckBox* box : {import_, rank_, addTickers_, reportList_}) inTasks->addWidget(box);
    layout->addWidget(tasks);
    auto* list = new QGroupBox(QStringLiteral("Report List"), this);
    auto* inList = new QFormLayout(list);
    inList->addRow(QStringLiteral("Report &List:"), listName_);
    inList->addRow(clearList_);
    auto* inOrder = new QVBoxLayout(order_);
    for (QRadioButton* radio : {scanOrder_, ratingOrder_, alphabetical_}) inOrder->addWidget(radio);
    inList->addRow(order_);
    inList->addRow(QStringLiteral("&Maximum Tickers in Report List:"), limit_);
    layout->addWidget(list);
    layout->addWidget(shared::OkCancelButtons(*this));
    connect(reportList_, &QCheckBox::toggled, this, &CProcessScanFileDlg::EnableReportList);
    // The stored state was set before the signal was connected, so the controls need this one
    // direct call to start out right.
    EnableReportList();
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

// Disabling the order box also disables the radio buttons inside it. The controls keep their
// values while disabled, and accept still reads them. The element type of the list is spelled out
// because pointers to different widget classes give the compiler no common type to deduce.
void CProcessScanFileDlg::EnableReportList() {
    const bool on = reportList_->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{listName_, clearList_, order_, limit_}) {
        control->setEnabled(on);
    }
}

// Works on a copy, and job_ is replaced only after the check and the saving have both succeeded. A
// refusal therefore leaves the dialog open and the former job untouched. Starting from job_ keeps
// the value of any field that no control sets.
void CProcessScanFileDlg::accept() {
    ScanFileJob job = job_;
    job.file = file_->File();
    job.import = import_->isChecked();
    job.rank = rank_->isChecked();
    job.addTickers = addTickers_->isChecked();
    job.createReportList = reportList_->isChecked();
    // The list name is trimmed and put in capitals, then written back, so the user sees the name
    // that is checked and saved: " mylist " becomes "MYLIST".
    job.reportList = platform::ToUpper(ToStdString(listName_->currentText().trimmed()));
    listName_->setCurrentText(ToQString(job.reportList));
    job.clearReportList = clearList_->isChecked();
    job.order = ratingOrder_->isChecked()    ? ReportListOrder::Rating
                : alphabetical_->isChecked() ? ReportListOrder::Alphabetical
                                             : ReportListOrder::ScanFile;
    job.limit = limit_->GetIntValue();
    if (const auto refusal = CheckScanFileJob(job)) {
        // A refused ranking is switched off at once, so that pressing OK again submits the job
        // without it.
        if (refusal->field == ScanFileJobField::Rank) rank_->setChecked(false);
        QWidget* focus = nullptr;
        switch (refusal->field) {
            case ScanFileJobField::File:
                focus = file_->Edit();
                break;
            case ScanFileJobField::Rank:
                focus = rank_;
                break;
            case ScanFileJobField::Tasks:
                focus = import_;
                break;
            case ScanFileJobField::ReportList:
                focus = listName_;
                break;
            case ScanFileJobField::Order:
                focus = ratingOrder_;
                break;
        }
        // A refusal over another field still remembers the file name, sparing the user from
        // entering it again next time. A refused file name is not kept.
        if (refusal->field != ScanFileJobField::File) (void)SaveFileName(job.file);
        return Refuse(focus, refusal->message);
    }
    platform::IniFile settings(SettingsPath());
    if (!SaveScanFileJob(settings, job))
        return Refuse(file_->Edit(), "Unable to save the scan-file settings in balsheet.ini.");
    job_ = job;
    QDialog::accept();
}

namespace {

// What the count of missing tickers means and what the user can do about them.
std::string MissingTickersNote(MissingTickersCase kind) {
    // The two texts for all tickers missing begin in lower case because they continue the count in
    // one sentence; the others begin a sentence of their own, under the count. A new case needs
    // its text here, or the note comes out empty.
    switch (kind) {
        case MissingTickersCase::SomeMissing:
            return "They are not in your Master Ticker List.  Choose OK to go on with the other tickers.";
        case MissingTickersCase::SomeMissingNoExchange:
            return "They are not in your Master Ticker List, and your Scan File has no exchange field, so they cannot "
                   "be added.  Choose OK to go on with the other tickers, without adding any.";
        case MissingTickersCase::SomeMissingCanAdd:
            return "They are not in your Master Ticker List.";
        case MissingTickersCase::AllMissingNoExchange:
            return "are missing from your Master Ticker List, and your Scan File has no exchange field to add them "
                   "with.  Unable to proceed.";
        case MissingTickersCase::AllMissingCanAdd:
            return "are missing from your Master Ticker List.  Add them, or cancel the run.";
    }
    return {};
}

}  // namespace

// The kind of case decides the layout, the buttons and the meaning of OK. With some tickers
// missing, the user may go on without them; with all missing, the run can continue only by adding
// them. Closing the box by Cancel or Escape always counts as Cancel.
MissingTickersAnswer ScanFileDialogs::AskMissingTickers(const MissingTickers& missing) {
    QDialog dialog(parent_);
    dialog.setWindowTitle(QStringLiteral("Tickers not found in Scan File"));
    auto* layout = new QVBoxLayout(&dialog);
    const bool all = missing.kind == MissingTickersCase::AllMissingCanAdd ||
                     missing.kind == MissingTickersCase::AllMissingNoExchange;
    if (!all) {
        // The count stands out; the note says what it means.
        auto* count = new QLabel(ToQString(MissingTickersCount(missing)), &dialog);
        QFont bold = count->font();
        bold.setBold(true);
        count->setFont(bold);
        layout->addWidget(count);
    }
    const std::string text =
        all ? MissingTickersCount(missing) + ' ' + MissingTickersNote(missing.kind) : MissingTickersNote(missing.kind);
    auto* note = new QLabel(ToQString(text), &dialog);
    note->setWordWrap(true);
    layout->addWidget(note);
    // Stays null except in the one case that offers the choice, and the switch at the end reads it
    // only in that same case.
    QRadioButton* add = nullptr;
    if (missing.kind == MissingTickersCase::SomeMissingCanAdd) {
        add = new QRadioButton(QStringLiteral("&Add them to your Master Ticker List"), &dialog);
        auto* skip = new QRadioButton(QStringLiteral("&Do not add them"), &dialog);
        // Not adding is the default, so merely confirming the box leaves the Master Ticker List as
        // it is.
        skip->setChecked(true);
        layout->addWidget(add);
        layout->addWidget(skip);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    if (missing.kind == MissingTickersCase::AllMissingNoExchange) {
        // Nothing can go on from here: beside OK the box offers the program's help page.
        buttons->addButton(QDialogButtonBox::Ok);
        buttons->addButton(QDialogButtonBox::Help);
        QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                         [&dialog] { shared::ShowHelpPage(&dialog, kProgramName); });
    } else if (missing.kind == MissingTickersCase::AllMissingCanAdd) {
        // The accept role makes this button send the accepted signal, just as a standard OK button
        // does, so the connections below serve all three sets of buttons.
        buttons->addButton(QStringLiteral("Add &Symbols"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QDialogButtonBox::Cancel);
    } else {
        buttons->addButton(QDialogButtonBox::Ok);
        buttons->addButton(QDialogButtonBox::Cancel);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(dialog.fontMetrics().averageCharWidth() * 60);
    shared::FitCaption(dialog);
    shared::CentreOnOwner(dialog, parent_);
    QApplication::beep();
    if (dialog.exec() != QDialog::Accepted) return MissingTickersAnswer::Cancel;
    // Only an accepted box gets here. With all tickers missing and no exchange field, even OK
    // means Cancel, as no ticker is left to process. The default covers the cases that merely
    // inform the user that some tickers are skipped.
    switch (missing.kind) {
        case MissingTickersCase::SomeMissingCanAdd:
            return add->isChecked() ? MissingTickersAnswer::Add : MissingTickersAnswer::GoOn;
        case MissingTickersCase::AllMissingCanAdd:
            return MissingTickersAnswer::Add;
        case MissingTickersCase::AllMissingNoExchange:
            return MissingTickersAnswer::Cancel;
        default:
            return MissingTickersAnswer::GoOn;
    }
}

// An empty result means the user cancelled, which the caller must tell apart from a chosen date.
std::optional<marketdb::BusinessDay> ScanFileDialogs::AskStartDate() {
    CAddTickersDlg date(parent_);
    if (date.exec() != QDialog::Accepted) return std::nullopt;
    return date.StartDate();
}

// Clearing the selected fields first is preset on each opening; the box is not read from the
// settings, unlike the file name.
CImportScanFieldsDlg::CImportScanFieldsDlg(QWidget* parent)
    : QDialog(parent),
      file_(new ScanFilePicker(this)),
      clear_(new QCheckBox(QStringLiteral("&Clear Selected Fields prior to importing fields."), this)) {
    setWindowTitle(QStringLiteral("Import ProSearch Scan File Fields"));
    clear_->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Scan &File:"), file_);
    layout->addLayout(form);
    layout->addWidget(clear_);
    layout->addWidget(shared::OkCancelButtons(*this));
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

bool CImportScanFieldsDlg::ClearFirst() const {
    return clear_->isChecked();
}

// The error_code overload reports a failure as false instead of throwing, so an empty name, a
// folder or an unreadable path all end in the same refusal. The name is remembered only after the
// file was found, and a failure to remember it does not hold up the import.
void CImportScanFieldsDlg::accept() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(File(), error)) {
        return Refuse(file_->Edit(), fmt::format("Scan File:\n{}\nnot found!", File().string()));
    }
    (void)SaveFileName(File());
    QDialog::accept();
}

}  // namespace tickvane::fundamentals
