/*
 * Lets the person edit a package import or export specification and saves it under a name. The
 * description in dialog_ decides which groups are built, so code that touches the widgets of one
 * kind branches on it first. Data goes one way through Show, from a loaded specification into the
 * controls, and back through Values, from the controls into a specification. The constructor must
 * build the controls before it fills the names and shows the values. OK checks the values, saves
 * them and closes the dialog, and EditPackageSpec then hands the name to the caller.
 */
#include "transfer/app/package_options_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "marketdb/lists/user_list.h"
#include "platform/token_list.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/qt_text.h"
#include "transfer/app/buddy_label.h"
#include "transfer/app/option_controls.h"
#include "transfer/engine/spec_names.h"

namespace tickvane::transfer {

using shared::ToQString;
using shared::ToStdString;

namespace {

constexpr std::string_view kNewSpec = "{new}";
// Counts separators as well as symbols. QLineEdit applies the limit to text set by code as well as
// to typed text.
constexpr int kMaxSymbolsText = 768;
constexpr int kDirectoryWidth = 40;  // characters

}  // namespace

PackageOptionsDialog::PackageOptionsDialog(PackageDialogKind kind, std::string_view specName, QWidget* parent)
    : QDialog(parent), dialog_(DescribePackageDialog(kind)), specName_(specName) {
    setWindowTitle(ToQString(dialog_.title));
    shared::FitCaption(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeDirectories());
    if (dialog_.isImport) {
        auto* row = new QHBoxLayout;
        row->addWidget(MakeSelection());
        row->addWidget(MakeRange());
        layout->addLayout(row);
    } else {
        layout->addWidget(MakeNotFound());
    }
    layout->addWidget(MakeSpecification());
    layout->addWidget(shared::OkCancelButtons(*this));
    // From here on the order matters: the names go in first, then the text shown is noted as
    // taken, so that leaving the untouched box does not count as entering a name.
    FillSpecs();
    takenText_ = specs_->currentText();
    const PackageDialogValues opening = LoadPackageDialog(dialog_, specName_);
    // The starting directory is set here and not in Show, so loading another specification later
    // leaves the directory box as the person has it.
    directory_->setText(ToQString(opening.startDirectory));
    Show(opening);
}

QWidget* PackageOptionsDialog::MakeDirectories() {
    auto* box = new QGroupBox(dialog_.isImport ? QStringLiteral("Source") : QStringLiteral("Destination"), this);
    auto* layout = new QVBoxLayout(box);
    auto* browseRow = new QHBoxLayout;
    directory_ = new QLineEdit(box);
    // Room for a usual path, so that the browsing's directory can be read whole.
    directory_->setMinimumWidth(directory_->fontMetrics().averageCharWidth() * kDirectoryWidth);
    directory_->setObjectName("directory");
    // Lets eventFilter see Enter before the line edit and the dialog do.
    directory_->installEventFilter(this);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), box);
    auto* add = new QPushButton(QStringLiteral("&Add"), box);
    auto* remove = new QPushButton(QStringLiteral("Remo&ve"), box);
    browseRow->addWidget(BuddyLabel(QStringLiteral("&Directory:"), directory_));
    browseRow->addWidget(directory_, 1);
    browseRow->addWidget(browse);
    browseRow->addWidget(add);
    browseRow->addWidget(remove);
    layout->addLayout(browseRow);

    directories_ = new QListWidget(box);
    directories_->setObjectName("directories");
    lists_ = new QStackedWidget(box);
    // The directories are page 0 and the securities, when built, page 1. ShowSecurities picks the
    // page by these numbers, so the order of the addWidget calls must stay.
    lists_->addWidget(directories_);
    listLabel_ = new QLabel(QStringLiteral("Se&lected Directories"), box);
    listLabel_->setBuddy(directories_);
    // The securities view reads and writes selection_ and symbols_, which only the import form
    // builds, so a description may set `securities` only together with isImport.
    if (dialog_.securities) {
        auto* showRow = new QHBoxLayout;
        auto* group = RadioRow(box, showRow, {QStringLiteral("D&irectories"), QStringLiteral("Securi&ties")});
        showRow->addStretch();
        layout->addLayout(showRow);
        securities_ = new QTreeWidget(box);
        securities_->setObjectName("securities");
        securities_->setSelectionMode(QAbstractItemView::MultiSelection);
        securities_->setRootIsDecorated(false);
        securities_->setHeaderLabels({QStringLiteral("Symbol"), QStringLiteral("Name"), QStringLiteral("Dates")});
        lists_->addWidget(securities_);
        connect(group, &QButtonGroup::idClicked, this, [this](int id) { ShowSecurities(id == 1); });
        connect(securities_, &QTreeWidget::itemSelectionChanged, this, &PackageOptionsDialog::TakeChosenSecurities);
    }
    layout->addWidget(listLabel_);
    layout->addWidget(lists_);
    connect(browse, &QPushButton::clicked, this,
            [this] { BrowseDirectory(directory_, QStringLiteral("Select Directory")); });
    connect(add, &QPushButton::clicked, this, &PackageOptionsDialog::AddDirectory);
    connect(remove, &QPushButton::clicked, this, &PackageOptionsDialog::RemoveDirectory);
    return box;
}

QWidget* PackageOptionsDialog::MakeSelection() {
    auto* box = new QGroupBox(QStringLiteral("Selection"), this);
    auto* layout = new QVBoxLayout(box);
    // The order of the captions is a contract: ids 0, 1 and 2 are cast to PackageSelection in
    // Values and back in Show. Moving a caption without the enumeration would store a different
    // choice than the one shown.
    selection_ = RadioRow(
        box, layout, {ToQString(dialog_.allFiles), QStringLiteral("&User list"), QStringLiteral("Selected s&ymbols")});
    userLists_ = new QComboBox(box);
    userLists_->setObjectName("userList");
    for (const std::string& name : marketdb::AllListNames()) userLists_->addItem(ToQString(name));
    // The three radio buttons hold places 0 to 2, so inserting at 2 puts the list box right under
    // "User list" and moves "Selected symbols" to place 3.
    layout->insertWidget(2, userLists_);
    symbols_ = new QLineEdit(box);
    symbols_->setObjectName("symbols");
    symbols_->setMaxLength(kMaxSymbolsText);
    symbols_->setPlaceholderText(QStringLiteral("IBM;T"));
    layout->addWidget(symbols_);
    // idClicked comes from a click and not from setChecked, so the focus does not jump while Show
    // fills the form. Show therefore calls EnableChoices itself.
    connect(selection_, &QButtonGroup::idClicked, this, [this](int id) {
        EnableChoices();
        if (id == 1) userLists_->setFocus();
        if (id == 2) symbols_->setFocus();
    });
    return box;
}

QWidget* PackageOptionsDialog::MakeRange() {
    auto* box = new QGroupBox(QStringLiteral("Range"), this);
    auto* layout = new QVBoxLayout(box);
    // As with the selection, the ids are cast to PackageRange and back, so the captions must keep
    // the order of its values.
    range_ = RadioRow(box, layout,
                      {QStringLiteral("All Dat&es"), QStringLiteral("U&pdate Only"), QStringLiteral("Date &Range")});
    auto* form = new QFormLayout;
    from_ = new shared::CFmtDateEdit(box);
    to_ = new shared::CFmtDateEdit(box);
    // Both edits start at the date that GetDosDate gives, and Show replaces them only where the
    // specification holds a date.
    from_->SetDate(marketdb::GetDosDate());
    to_->SetDate(marketdb::GetDosDate());
    form->addRow(QStringLiteral("&From:"), from_);
    form->addRow(QStringLiteral("T&o:"), to_);
    layout->addLayout(form);
    connect(range_, &QButtonGroup::idClicked, this, [this] {
        EnableChoices();
        // EnableChoices has just run, so an enabled From means that the date range was picked. The
        // other two choices leave the focus where it is.
        if (from_->isEnabled()) from_->setFocus();
    });
    return box;
}

QWidget* PackageOptionsDialog::MakeNotFound() {
    auto* box = new QGroupBox(QStringLiteral("Symbols Not Found"), this);
    auto* layout = new QHBoxLayout(box);
    create_ = AddIgnoreCreate(box, layout);
    if (dialog_.parentDirectory) {
        parent_ = new QLineEdit(box);
        parent_->setObjectName("parent");
        auto* browse = new QPushButton(QStringLiteral("Bro&wse..."), box);
        layout->addWidget(BuddyLabel(QStringLiteral("&Parent Directory:"), parent_));
        layout->addWidget(parent_, 1);
        layout->addWidget(browse);
        connect(browse, &QPushButton::clicked, this,
                [this] { BrowseDirectory(parent_, QStringLiteral("Select Parent Directory")); });
        // Ignore is checked at first, so the button starts disabled and then follows Create
        // through its own connection. EnableChoices knows the line edit but not this local button.
        browse->setEnabled(false);
        connect(create_, &QRadioButton::toggled, browse, &QWidget::setEnabled);
    } else {
        layout->addStretch();
    }
    // toggled, unlike a click signal, also comes when Show checks Create. Loading such a
    // specification therefore enables the parent directory and puts the focus in it.
    connect(create_, &QRadioButton::toggled, this, [this](bool on) {
        EnableChoices();
        if (on && parent_) parent_->setFocus();
    });
    return box;
}

QWidget* PackageOptionsDialog::MakeSpecification() {
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    specs_ = new QComboBox(box);
    specs_->setObjectName("specification");
    specs_->setEditable(true);
    specs_->setMinimumContentsLength(12);
    form->addRow(QStringLiteral("Specificatio&n Name:"), specs_);
    // A typed name is taken when the box is left or Enter is pressed; the engine decides what it stands for.
    specs_->setInsertPolicy(QComboBox::NoInsert);
    // Choosing from the list and finishing typing end in the same method, which compares with
    // takenText_, so two signals for one name take it once.
    connect(specs_, &QComboBox::activated, this, &PackageOptionsDialog::TakeSpecName);
    connect(specs_->lineEdit(), &QLineEdit::editingFinished, this, &PackageOptionsDialog::TakeSpecName);
    return box;
}

void PackageOptionsDialog::FillSpecs() {
    specs_->clear();
    specs_->addItem(ToQString(kNewSpec));
    for (const std::string& name : ListSpecs(dialog_.extension)) specs_->addItem(ToQString(name));
    const int found = specs_->findText(ToQString(specName_));
    // A name without a saved specification falls back to entry 0, "{new}".
    specs_->setCurrentIndex(found >= 0 ? found : 0);
}

// Replaces what the controls hold with one specification. Only the half of `values` that fits the
// dialog's kind is read. It serves both the opening and a later change of name, so lists are
// cleared before they are filled.
void PackageOptionsDialog::Show(const PackageDialogValues& values) {
    directories_->clear();
    const auto& directories = dialog_.isImport ? values.import.directories : values.exportSpec.directories;
    for (const std::string& directory : directories) directories_->addItem(ToQString(directory));
    if (dialog_.isImport) {
        const PackageImportSpec& spec = values.import;
        // The stored value must be one of the button ids, since button() gives null for an unknown
        // id.
        selection_->button(static_cast<int>(spec.selection))->setChecked(true);
        range_->button(static_cast<int>(spec.range))->setChecked(true);
        if (spec.selection == PackageSelection::UserList) {
            const int list = userLists_->findText(ToQString(spec.listName));
            // A specification can outlive the user list that it names. The index is then -1, which
            // leaves the box without a choice instead of quietly showing some other list.
            if (list < 0) {
                QMessageBox::critical(this, windowTitle(), QStringLiteral("List no longer exists!\nSelect another."));
            }
            userLists_->setCurrentIndex(list);
        }
        std::string symbols;
        // IBM and T become "IBM;T;". The separator at the end does no harm, because Values skips
        // empty pieces.
        for (const std::string& symbol : spec.symbols) symbols += symbol + ';';
        symbols_->setText(ToQString(symbols));
        // Without a stored date the edit keeps the one it shows, so the person still has a
        // starting point on switching to the date range.
        if (spec.from) from_->SetDate(*spec.from);
        if (spec.to) to_->SetDate(*spec.to);
    } else {
        create_->setChecked(values.exportSpec.notFound == NotFoundAction::Create);
        if (parent_) parent_->setText(ToQString(values.exportSpec.parentDirectory));
    }
    EnableChoices();
}

// Enables just the inputs that belong to the checked choices. It has to run after any change made
// with setChecked, which raises no idClicked; Show and TakeChosenSecurities do so. In an export
// only the parent directory depends on a choice, and only some kinds have that box.
void PackageOptionsDialog::EnableChoices() {
    if (dialog_.isImport) {
        userLists_->setEnabled(selection_->checkedId() == static_cast<int>(PackageSelection::UserList));
        symbols_->setEnabled(selection_->checkedId() == static_cast<int>(PackageSelection::SelectedSymbols));
        const bool range = range_->checkedId() == static_cast<int>(PackageRange::DateRange);
        from_->setEnabled(range);
        to_->setEnabled(range);
    } else if (parent_) {
        parent_->setEnabled(create_->isChecked());
    }
}

// Reads the controls without changing them. Inputs of a choice that is not checked are left out:
// symbols typed before a switch to "User list" stay in the box but do not reach the specification.
// The name is trimmed and put in upper case here, whether or not TakeSpecName has taken it.
PackageDialogValues PackageOptionsDialog::Values() const {
    PackageDialogValues values;
    values.specName = ToStdString(specs_->currentText().trimmed().toUpper());
    std::vector<std::string> directories;
    for (int i = 0; i < directories_->count(); ++i) directories.push_back(ToStdString(directories_->item(i)->text()));
    if (dialog_.isImport) {
        PackageImportSpec& spec = values.import;
        spec.selection = static_cast<PackageSelection>(selection_->checkedId());
        if (spec.selection == PackageSelection::UserList) spec.listName = ToStdString(userLists_->currentText());
        if (spec.selection == PackageSelection::SelectedSymbols) {
            for (std::string& symbol : platform::qortok(ToStdString(symbols_->text().toUpper()))) {
                // Repeated or trailing separators can give empty pieces, which must not become
                // symbols.
                if (!symbol.empty()) spec.symbols.push_back(std::move(symbol));
            }
        }
        spec.range = static_cast<PackageRange>(range_->checkedId());
        if (spec.range == PackageRange::DateRange) {
            spec.from = from_->GetDate();
            spec.to = to_->GetDate();
        }
        spec.directories = std::move(directories);
    } else {
        values.exportSpec.notFound = create_->isChecked() ? NotFoundAction::Create : NotFoundAction::Ignore;
        // Taken even while Ignore is checked, so the directory is not lost from the specification
        // when Create is off.
        if (parent_) values.exportSpec.parentDirectory = ToStdString(parent_->text().trimmed());
        values.exportSpec.directories = std::move(directories);
    }
    return values;
}

// Copies the list out, lets AddPackageDirectory decide how the new entry goes in, and rebuilds the
// widget from the result.
void PackageOptionsDialog::AddDirectory() {
    std::vector<std::string> directories;
    for (int i = 0; i < directories_->count(); ++i) directories.push_back(ToStdString(directories_->item(i)->text()));
    const std::string directory = ToStdString(directory_->text().trimmed());
    AddPackageDirectory(directories, directory);
    directories_->clear();
    for (const std::string& entry : directories) directories_->addItem(ToQString(entry));
    const auto matches = directories_->findItems(ToQString(directory), Qt::MatchExactly);
    // clear() dropped the current row, so the entry is looked up by its text. If the list holds no
    // entry spelled exactly like that, no row is made current here.
    if (!matches.isEmpty()) directories_->setCurrentItem(matches.front());
}

// Enter in the directory box adds what was typed there, as Add does, rather than closing the dialog on a list that
// lacks it.
bool PackageOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    // With an empty directory box Enter passes on and acts as it does elsewhere in the dialog.
    if (watched == directory_ && event->type() == QEvent::KeyPress && !directory_->text().trimmed().isEmpty()) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddDirectory();
            // Returning true ends the key press here, so it does not travel on to the dialog's
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PackageOptionsDialog::RemoveDirectory() {
    // takeItem hands the item over to the caller, who must delete it. Without a current row,
    // currentRow() is -1, takeItem gives null, and deleting null does nothing.
    delete directories_->takeItem(directories_->currentRow());
}

void PackageOptionsDialog::BrowseDirectory(QLineEdit* edit, const QString& title) {
    const QString chosen = QFileDialog::getExistingDirectory(this, title, edit->text());
    // Canceling gives an empty string, and the text then stays. The choice goes into the box
    // alone; a source or destination still has to be added to the list.
    if (!chosen.isEmpty()) edit->setText(chosen);
}

// The securities of the chosen directory, or of the one in the directory box.
void PackageOptionsDialog::ShowSecurities(bool securities) {
    lists_->setCurrentIndex(securities ? 1 : 0);
    listLabel_->setText(securities ? QStringLiteral("Se&lected Securities") : QStringLiteral("Se&lected Directories"));
    // The label's shortcut has to lead to the page now shown, so the buddy changes with it.
    listLabel_->setBuddy(lists_->currentWidget());
    if (!securities) return;
    // Remembers the text as it is before any choice in the new list. TakeChosenSecurities starts
    // from it on each change, so a security that is deselected disappears again while symbols
    // typed earlier remain.
    keptSymbols_ = symbols_->text();
    const QListWidgetItem* chosen = directories_->currentItem();
    const std::string directory = ToStdString(chosen ? chosen->text() : directory_->text().trimmed());
    // Holds back itemSelectionChanged until the method ends. Otherwise replacing the rows could
    // count as a choice and check "Selected symbols" although the person picked nothing.
    const QSignalBlocker quiet(securities_);
    securities_->clear();
    for (const ListedSecurity& security : ListMetaStockSecurities(directory)) {
        // Constructed with the tree as parent, the item adds itself and belongs to the tree, so
        // clear() deletes it on the next refill.
        new QTreeWidgetItem(securities_,
                            {ToQString(security.symbol), ToQString(security.name), ToQString(security.dates)});
    }
    for (int column = 0; column < securities_->columnCount(); ++column) securities_->resizeColumnToContents(column);
}

// Rebuilds the symbols text from the whole selection rather than from the last click. The rows are
// walked from top to bottom, so symbols are passed on in the order of the list and not in the
// order of clicking.
void PackageOptionsDialog::TakeChosenSecurities() {
    std::vector<std::string> chosen;
    for (int row = 0; row < securities_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = securities_->topLevelItem(row);
        if (item->isSelected()) chosen.push_back(ToStdString(item->text(0)));
    }
    // Values reads the symbols box only under this choice, so picking a security has to check it
    // as well.
    selection_->button(static_cast<int>(PackageSelection::SelectedSymbols))->setChecked(true);
    symbols_->setText(ToQString(AppendSymbols(ToStdString(keptSymbols_), chosen)));
    EnableChoices();
}

// A new name joins the box; an existing one is loaded. Each text is taken once, so leaving the box after Enter, or
// after the refusal's box, does nothing more.
void PackageOptionsDialog::TakeSpecName() {
    const QString typed = specs_->currentText().trimmed();
    if (typed == takenText_) return;
    // Noted before the name is checked, because the message box takes the focus from the line
    // edit, which can raise editingFinished again while this call is still running.
    takenText_ = typed;
    if (typed.isEmpty() || ToStdString(typed) == kNewSpec) return;
    const TypedSpecName chosen = ReadTypedSpecName(dialog_, ToStdString(typed));
    if (!chosen.name) {
        QMessageBox::critical(this, windowTitle(), ToQString(chosen.message));
        specs_->setFocus();
        return;
    }
    const QString name = ToQString(*chosen.name);
    if (specs_->findText(name) < 0) specs_->addItem(name);
    specs_->setCurrentIndex(specs_->findText(name));
    // The name taken can differ from the text typed, and the box now shows the former. Without
    // this line, leaving the box would load the specification again and overwrite changes made
    // since.
    takenText_ = name;
    specName_ = *chosen.name;
    // A new name leaves the controls alone, so the settings shown can be saved as a copy under
    // that name.
    if (chosen.exists) Show(LoadPackageDialog(dialog_, specName_));
}

// Replaces the dialog's plain OK: it closes only after the values have passed the check and been
// written. Either failure returns early, with the dialog open and the entries kept.
void PackageOptionsDialog::accept() {
    PackageDialogValues values = Values();
    if (const auto refusal = CheckPackageDialog(dialog_, values)) {
        QMessageBox::critical(this, windowTitle(), ToQString(refusal->message));
        // parent_ is null in the kinds that have no parent directory, and FocusOn passes over a
        // null control.
        FocusOn(refusal->field, {{PackageField::Directories, directory_},
                                 {PackageField::SpecName, specs_},
                                 {PackageField::From, from_},
                                 {PackageField::Symbols, symbols_},
                                 {PackageField::Parent, parent_}});
        return;
    }
    if (!SavePackageDialog(dialog_, values)) {
        QMessageBox::critical(this, windowTitle(),
                              ToQString("The specification " + values.specName + " could not be written."));
        return;
    }
    // Set after the write has succeeded, so a failed save does not change the name held.
    specName_ = values.specName;
    QDialog::accept();
}

std::optional<std::string> EditPackageSpec(PackageDialogKind kind, std::string_view specName, QWidget* parent) {
    PackageOptionsDialog dialog(kind, specName, parent);
    // A canceled dialog may already have taken another name through TakeSpecName, so the name is
    // handed on only after OK.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.SpecName();
}

}  // namespace tickvane::transfer
