/*
 * Collects the settings of an export in a dialog and runs the export on OK. The controls
 * themselves hold the state: Run reads them into an ExportRun, and checking, editing a
 * specification and exporting each start from such a snapshot. Radio button ids carry the meaning,
 * either as values of an enum or as indices into the tables below, so ids, enums and tables must
 * stay in step. The destination governs much of the rest, because one that is written as a package
 * takes no file name or file mode, allows another date range and uses specifications of its own.
 */
#include "transfer/app/export_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "marketdb/lists/user_list.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/text.h"
#include "platform/token_list.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/qt_text.h"
#include "transfer/app/buddy_label.h"
#include "transfer/app/export_spec_dialog.h"
#include "transfer/app/option_controls.h"
#include "transfer/app/package_options_dialog.h"
#include "transfer/app/transfer_progress_box.h"
#include "transfer/engine/date_range_check.h"
#include "transfer/engine/export_engine.h"
#include "transfer/engine/package_dialog_rules.h"
#include "transfer/engine/spec_names.h"
#include "transfer/engine/transfer_settings.h"

namespace tickvane::transfer {

using shared::ToQString;
using shared::ToStdString;

namespace {

constexpr int kMaxTickerText = 768;

// Alt and a radio button's letter chooses it only while no other control has that letter; a shared letter merely
// moves the focus between them. The letters run short here, so the file mode and the date labels have none.
constexpr std::array<std::pair<const char*, ClassFilter>, 9> kClasses{{
    {"&Stocks", ClassFilter::Stocks},
    {"&Warrants", ClassFilter::Warrants},
    {"&Indices", ClassFilter::Indices},
    {"&Futures", ClassFilter::Futures},
    {"&Mutual Funds", ClassFilter::MutualFunds},
    {"&Groups", ClassFilter::Groups},
    {"Sec&tors", ClassFilter::Sectors},
    {"Gr&oups/Sectors", ClassFilter::GroupsAndSectors},
    {"Mar&kets", ClassFilter::Markets},
}};
// The button ids index this table, so its order sets both the layout of the buttons and what
// ChosenDestination returns.
constexpr std::array<std::pair<const char*, Destination>, 6> kDestinations{{
    {"&ASCII", Destination::Ascii},
    {"&PRN", Destination::Prn},
    {"MetaSto&ck", Destination::MetaStock},
    {"SuperC&harts", Destination::SuperCharts},
    {"TeleChart &2000", Destination::TeleChart},
    {"E&xcel", Destination::Excel},
}};

// The directory that an export file is to go to, when it does not exist yet.
std::optional<platform::Path> MissingDirectory(std::string_view file) {
    const platform::Path path(Slashed(platform::Trim(file)));
    if (!path.has_parent_path() || platform::QOR_Access(path.parent_path())) return std::nullopt;
    return path.parent_path();
}

}  // namespace

ExportDialog::ExportDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export Options"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeSource());
    layout->addWidget(MakeRange());
    layout->addWidget(MakeClasses());
    layout->addWidget(MakeDestination());
    layout->addWidget(shared::OkCancelButtons(*this));
    // These calls read controls from the groups above, so they come after all four are built.
    // FillSpecs also needs a destination to be checked already. ShowDestination is not called
    // here: updateOnly_ starts disabled and wasPackage_ false, the state for a destination that is
    // not a package.
    ShowSource();
    ShowRange();
    FillSpecs();
}

QWidget* ExportDialog::MakeSource() {
    auto* box = new QGroupBox(QStringLiteral("Source"), this);
    auto* grid = new QGridLayout(box);
    sources_ = RadioGrid(
        box, grid, {QStringLiteral("Master &List"), QStringLiteral("&User List"), QStringLiteral("S&elected Tickers")},
        1);
    lists_ = new QComboBox(box);
    lists_->setObjectName("userList");
    for (const std::string& name : marketdb::AllListNames()) lists_->addItem(ToQString(name));
    tickers_ = new QLineEdit(box);
    tickers_->setObjectName("tickers");
    tickers_->setMaxLength(kMaxTickerText);
    tickers_->setPlaceholderText(QStringLiteral("IBM;MSFT"));
    grid->addWidget(lists_, 1, 1);
    grid->addWidget(tickers_, 2, 1);
    // ShowSource goes first because a disabled widget cannot take the focus. idClicked comes from
    // clicks and not from setChecked, so a change made by code does not move the focus.
    connect(sources_, &QButtonGroup::idClicked, this, [this](int source) {
        ShowSource();
        if (source == static_cast<int>(ExportSource::UserList)) lists_->setFocus();
        if (source == static_cast<int>(ExportSource::SelectedTickers)) tickers_->setFocus();
    });
    return box;
}

QWidget* ExportDialog::MakeRange() {
    auto* box = new QGroupBox(QStringLiteral("Dates"), this);
    auto* grid = new QGridLayout(box);
    ranges_ = new QButtonGroup(box);
    auto* all = new QRadioButton(QStringLiteral("All &Dates"), box);
    auto* range = new QRadioButton(QStringLiteral("Date &Range"), box);
    updateOnly_ = new QRadioButton(QStringLiteral("Update Onl&y"), box);
    // ShowDestination enables it once a package is chosen.
    updateOnly_->setEnabled(false);
    // The ids are given as enum values because Run casts the checked id straight back to
    // ExportRange; the order of the buttons on screen does not matter.
    ranges_->addButton(all, static_cast<int>(ExportRange::AllDates));
    ranges_->addButton(updateOnly_, static_cast<int>(ExportRange::UpdateOnly));
    ranges_->addButton(range, static_cast<int>(ExportRange::DateRange));
    all->setChecked(true);
    from_ = new shared::CFmtDateEdit(box);
    from_->setObjectName("from");
    to_ = new shared::CFmtDateEdit(box);
    to_->setObjectName("to");
    from_->SetDate(marketdb::GetDosDate());
    to_->SetDate(marketdb::GetDosDate());
    grid->addWidget(all, 0, 0);
    grid->addWidget(updateOnly_, 1, 0);
    grid->addWidget(range, 2, 0);
    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From:"), from_);
    dates->addRow(QStringLiteral("To:"), to_);
    grid->addLayout(dates, 0, 1, 3, 1);
    connect(ranges_, &QButtonGroup::idClicked, this, [this](int chosen) {
        ShowRange();
        // The other ranges leave the date fields disabled, so the focus stays on the button.
        if (chosen != static_cast<int>(ExportRange::DateRange)) return;
        from_->setFocus();
        from_->selectAll();
    });
    return box;
}

QWidget* ExportDialog::MakeClasses() {
    auto* box = new QGroupBox(QStringLiteral("Tickers"), this);
    auto* grid = new QGridLayout(box);
    // The ids follow kClasses: Run uses the checked one as an index, and ShowDestination counts on
    // Markets being the last entry.
    classes_ = RadioGrid(box, grid, CaptionsOf(kClasses), 3);
    return box;
}

QWidget* ExportDialog::MakeDestination() {
    auto* box = new QGroupBox(QStringLiteral("Destination"), this);
    auto* layout = new QVBoxLayout(box);
    auto* row = new QGridLayout;
    destinations_ = RadioGrid(box, row, CaptionsOf(kDestinations), 3);
    layout->addLayout(row);
    auto* modeRow = new QHBoxLayout;
    modes_ = RadioRow(box, modeRow, {QStringLiteral("Append"), QStringLiteral("Replace")});
    // Id 1 is Replace, the id that Run tests for.
    modes_->button(1)->setObjectName("replace");
    layout->addLayout(modeRow);
    auto* form = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    file_ = new QLineEdit(box);
    file_->setObjectName("exportFile");
    file_->setPlaceholderText(QStringLiteral("out/*.csv"));
    file_->setToolTip(QStringLiteral("A * stands for each ticker, which then gets a file of its own"));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), box);
    // The member is a plain QWidget, which is enough for enabling it; the connection to clicked
    // below needs the QPushButton.
    browse_ = browse;
    fileRow->addWidget(file_);
    fileRow->addWidget(browse);
    form->addRow(BuddyLabel(QStringLiteral("File &Name:"), file_), fileRow);
    const SpecChooser chooser = AddSpecChooser(box, form);
    specs_ = chooser.box;
    layout->addLayout(form);
    // The id that the signal carries is dropped, since ShowDestination asks the group for the
    // checked button.
    connect(destinations_, &QButtonGroup::idClicked, this, &ExportDialog::ShowDestination);
    connect(browse, &QPushButton::clicked, this, &ExportDialog::Browse);
    connect(chooser.edit, &QPushButton::clicked, this, &ExportDialog::EditSpec);
    return box;
}

// A disabled field keeps its content, so returning to a source brings back what was entered. Run
// copies the list name and the tickers whatever the source is.
void ExportDialog::ShowSource() {
    lists_->setEnabled(sources_->checkedId() == static_cast<int>(ExportSource::UserList));
    tickers_->setEnabled(sources_->checkedId() == static_cast<int>(ExportSource::SelectedTickers));
}

void ExportDialog::ShowRange() {
    const bool range = ranges_->checkedId() == static_cast<int>(ExportRange::DateRange);
    from_->setEnabled(range);
    to_->setEnabled(range);
}

// A package's directories stand in for the file, and it is brought up to date rather than written anew. Each
// destination starts from a new specification.
void ExportDialog::ShowDestination() {
    const bool package = PackageDialogFor(ChosenDestination()).has_value();
    for (QAbstractButton* button : modes_->buttons()) button->setEnabled(!package);
    file_->setEnabled(!package);
    browse_->setEnabled(!package);
    const int updateOnly = static_cast<int>(ExportRange::UpdateOnly);
    updateOnly_->setEnabled(package);
    // The packages keep no breadth.
    const bool breadth = !package && ChosenDestination() != Destination::SuperCharts;
    // The last entry of kClasses, Markets.
    QAbstractButton* markets = classes_->button(static_cast<int>(kClasses.size()) - 1);
    markets->setEnabled(breadth);
    // Disabling a button does not uncheck it, and Run would still report Markets. With Markets
    // checked, a click on SuperCharts therefore moves the choice to Stocks, the first entry.
    if (!breadth && markets->isChecked()) classes_->button(0)->setChecked(true);
    // The range changes just when the kind of destination does. Going from a plain file to a
    // package picks Update Only, and going back turns that into All Dates; moving between two
    // packages keeps the user's range, and a Date Range chosen for a package survives the way
    // back.
    if (package && !wasPackage_) updateOnly_->setChecked(true);
    if (!package && wasPackage_ && ranges_->checkedId() == updateOnly) {
        ranges_->button(static_cast<int>(ExportRange::AllDates))->setChecked(true);
    }
    // Run reads index 0 as no specification name.
    specs_->setCurrentIndex(0);
    wasPackage_ = package;
    // The setChecked calls above emit no idClicked, so the date fields are brought into line here.
    ShowRange();
    FillSpecs();
}

// Needs a checked button: without one the id is -1, which is no index into the table.
Destination ExportDialog::ChosenDestination() const {
    return kDestinations[static_cast<std::size_t>(destinations_->checkedId())].second;
}

void ExportDialog::FillSpecs() {
    // A package brings its own extension, Excel has one, and the remaining destinations share the
    // text extension. The list therefore has to be filled again when the destination changes.
    const auto package = PackageDialogFor(ChosenDestination());
    const auto extension = package                                     ? DescribePackageDialog(*package).extension
                           : ChosenDestination() == Destination::Excel ? kExcelExportSpecExtension
                                                                       : kTextExportSpecExtension;
    FillSpecBox(specs_, extension);
}

void ExportDialog::Browse() {
    // An export may append to the file chosen, so choosing one that exists asks nothing.
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export File"), file_->text(),
        QStringLiteral("CSV Files (*.csv);;ASCII Files (*.asc);;PRN Files (*.prn);;All Files (*)"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    // An empty name means that the user cancelled; the old text stays.
    if (file.isEmpty()) return;
    file_->setText(file);
    specs_->setFocus();
}

void ExportDialog::EditSpec() {
    // The editors start from the destination, class and specification chosen at this moment.
    const ExportRun run = Run();
    std::optional<std::string> saved;
    if (const auto package = PackageDialogFor(run.destination)) {
        // Each branch leaves `saved` empty when its editor gives no name. The dialog of the other
        // branch is created just for a destination that is no package, and lives long enough for
        // its name to be read after exec.
        saved = EditPackageSpec(*package, run.specName, this);
    } else if (ExportSpecDialog dialog(run.destination, run.classFilter, run.specName, this);
               dialog.exec() == QDialog::Accepted) {
        saved = dialog.SpecName();
    }
    if (!saved) return;
    // The box is filled before the selection, because a specification saved under a new name is
    // not in the old list.
    FillSpecs();
    SelectSpec(specs_, *saved);
}

// Reads the controls without judging them, so the result may be incomplete; Validate decides
// whether it can be exported.
ExportRun ExportDialog::Run() const {
    ExportRun run;
    run.source = static_cast<ExportSource>(sources_->checkedId());
    run.listName = ToStdString(lists_->currentText());
    run.tickers = platform::qortok(platform::qortokcheck(ToStdString(tickers_->text()), 8));
    // Empty pieces go, so a field with nothing but separators gives an empty list, which Validate
    // refuses for Selected Tickers.
    std::erase_if(run.tickers, [](const std::string& ticker) { return ticker.empty(); });
    run.range = static_cast<ExportRange>(ranges_->checkedId());
    // For other ranges the dates in the disabled fields are left out of the run.
    if (run.range == ExportRange::DateRange) {
        run.first = from_->GetDate();
        run.last = to_->GetDate();
    }
    run.classFilter = kClasses[static_cast<std::size_t>(classes_->checkedId())].second;
    run.destination = ChosenDestination();
    run.replace = modes_->checkedId() == 1;
    // Text left in the disabled file field is ignored for a package, and the empty name makes
    // Validate pass over the file checks.
    if (!PackageDialogFor(run.destination)) run.exportFile = ToStdString(file_->text().trimmed());
    run.specName = specs_->currentIndex() > 0 ? ToStdString(specs_->currentText()) : std::string();
    return run;
}

// Stops at the first problem, so the user sees one message at a time with the focus on the field
// to correct. The order follows what later checks need: a name before its directory, a
// specification name before its file, both dates before their order.
bool ExportDialog::Validate() {
    const ExportRun run = Run();
    // Returns false so that a check can report and leave in one statement.
    const auto refuse = [this](const QString& text, QWidget* focus) {
        QMessageBox::critical(this, windowTitle(), text);
        focus->setFocus();
        return false;
    };
    const bool package = PackageDialogFor(run.destination).has_value();
    if (run.exportFile.empty() && !package) return refuse(QStringLiteral("Export File Name is mandatory!"), file_);
    // No message is added here, as MadeDirectory has already spoken to the user. A directory made
    // at this point stays even if a later check refuses the run.
    if (const auto missing = MissingDirectory(run.exportFile); missing && !MadeDirectory(*missing)) {
        file_->setFocus();
        return false;
    }
    if (!run.exportFile.empty()) {
        if (const auto problem = CheckFileName(run.exportFile, FilePurpose::ExportFile)) {
            return refuse(ToQString(*problem), file_);
        }
    }
    if (run.specName.empty()) return refuse(QStringLiteral("Specification is mandatory!"), specs_);
    // The list was read earlier, so the file behind a listed name may be gone by now.
    if (!platform::QOR_Access(SpecPath(run.specName)))
        return refuse(QStringLiteral("Specification does not exist!"), specs_);
    if (run.source == ExportSource::SelectedTickers && run.tickers.empty()) {
        return refuse(QStringLiteral("Name the tickers to export, separated by ;."), tickers_);
    }
    if (run.range == ExportRange::DateRange && (run.first == marketdb::kNoDate || run.last == marketdb::kNoDate)) {
        return refuse(QStringLiteral("Give both dates of the range."), from_);
    }
    if (run.range == ExportRange::DateRange) {
        // Run fills both dates for this range, and kNoDate was refused above, before they are
        // dereferenced here.
        if (const auto problem = CheckDateRange(*run.first, *run.last)) return refuse(ToQString(*problem), from_);
    }
    return true;
}

bool ExportDialog::MadeDirectory(const platform::Path& directory) {
    const QString question = ToQString("Path Not Found! \nCreate " + directory.string() + " path?");
    if (QMessageBox::question(this, windowTitle(), question) != QMessageBox::Yes) return false;
    {
        // The failure is told below, in one box.
        const platform::QuietLibErrors quiet;
        if (platform::MakeDirectory(directory)) return true;
    }
    QMessageBox::critical(this, windowTitle(), QStringLiteral("Unable to create path!"));
    return false;
}

void ExportDialog::accept() {
    // A refused run leaves the dialog open with its entries intact.
    if (!Validate()) return;
    const ExportRun run = Run();
    // The dialog is out of sight during the export, so the progress box gets the dialog's parent
    // as its own.
    hide();
    // The lambda refers to the local `run`, which must outlive the export.
    RunBehindProgressBox<TransferProgressBox>(parentWidget(), QStringLiteral("Export"),
                                              [&](TransferProgressBox& progress) { return Export(run, progress); });
    // Comes last, so that the dialog reports Accepted after the export and not before it.
    QDialog::accept();
}

}  // namespace tickvane::transfer
