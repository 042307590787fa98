#include "transfer/app/import_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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

#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/qt_text.h"
#include "transfer/app/buddy_label.h"
#include "transfer/app/field_spec_dialog.h"
#include "transfer/app/import_progress_box.h"
#include "transfer/app/option_controls.h"
#include "transfer/app/package_options_dialog.h"
#include "transfer/engine/import_engine.h"
#include "transfer/engine/import_run_check.h"
#include "transfer/engine/package_dialog_rules.h"
#include "transfer/engine/spec_names.h"
#include "transfer/engine/text_import.h"
#include "transfer/engine/transfer_settings.h"
#include "transfer/formats/field_spec.h"

namespace tickvane::transfer {

using shared::ToQString;
using shared::ToStdString;

namespace {

struct Choice {
    const char* caption;
    const char* setting;
};

constexpr std::array<std::pair<const char*, SourceType>, 7> kTypes{{{"&ASCII", SourceType::Ascii},
                                                                    {"&PRN", SourceType::Prn},
                                                                    {"DI&F", SourceType::Dif},
                                                                    {"MetaStoc&k", SourceType::MetaStock},
                                                                    {"S&uperCharts", SourceType::SuperCharts},
                                                                    {"TeleC&hart 2000", SourceType::TeleChart},
                                                                    {"E&xcel", SourceType::Excel}}};
constexpr std::array<Choice, 4> kStorage{
    {{"nnnnn.nn", "D"}, {"nnnnn.nnnn", "4"}, {"nnn nn/32", "F"}, {"nnnnnnnn", "I"}}};
constexpr std::array<Choice, 5> kClasses{{{"Stock", "StockClass"},
                                          {"Index", "IndexClass"},
                                          {"Mutual Fund", "MutualFundClass"},
                                          {"Warrant", "WarrantClass"},
                                          {"Future", "FuturesClass"}}};
constexpr std::array kAfterUpdate{"Update &Groups/Sectors", "Generate &Reports", "Print Rep&orts", "Print &Messages",
                                  "&Erase Messages"};

}  // namespace

ImportDialog::ImportDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Import Options"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeSource());
    layout->addWidget(MakeNewTickers());
    layout->addWidget(MakeAfterUpdate());
    layout->addWidget(shared::OkCancelButtons(*this));
    FillSpecs();
    ShowCreateChoices();
}

QWidget* ImportDialog::MakeSource() {
    auto* box = new QGroupBox(QStringLiteral("Source"), this);
    auto* form = new QFormLayout(box);
    auto* typeRow = new QHBoxLayout;
    types_ = RadioRow(box, typeRow, CaptionsOf(kTypes));
    form->addRow(QStringLiteral("Type:"), typeRow);

    auto* sourceRow = new QHBoxLayout;
    source_ = new QLineEdit(box);
    source_->setObjectName("source");
    source_->setPlaceholderText(QStringLiteral("prices/*.csv"));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), box);
    sourceRow->addWidget(source_);
    sourceRow->addWidget(browse);
    form->addRow(BuddyLabel(QStringLiteral("&Source File:"), source_), sourceRow);

    const SpecChooser chooser = AddSpecChooser(box, form);
    specs_ = chooser.box;

    defaultSymbol_ = new QLineEdit(box);
    defaultSymbol_->setObjectName("defaultSymbol");
    defaultSymbol_->setMaxLength(8);
    defaultSymbol_->setToolTip(QStringLiteral("The symbol of files without a symbol field; * takes each file's name"));
    form->addRow(QStringLiteral("Default S&ymbol:"), defaultSymbol_);
    defaultDate_ = new shared::CFmtDateEdit(box);
    defaultDate_->SetDate(marketdb::kNoDate);
    form->addRow(QStringLiteral("Default Da&te:"), defaultDate_);

    // Each type starts from a new specification.
    connect(types_, &QButtonGroup::idClicked, this, [this] {
        specs_->setCurrentIndex(0);
        FillSpecs();
    });
    browse_ = browse;
    connect(browse, &QPushButton::clicked, this, &ImportDialog::Browse);
    connect(chooser.edit, &QPushButton::clicked, this, &ImportDialog::EditSpec);
    return box;
}

QWidget* ImportDialog::MakeNewTickers() {
    auto* box = new QGroupBox(QStringLiteral("Symbols Not Found"), this);
    auto* layout = new QVBoxLayout(box);
    auto* modeRow = new QHBoxLayout;
    create_ = AddIgnoreCreate(box, modeRow);
    modeRow->addStretch();
    layout->addLayout(modeRow);

    const platform::IniFile settings = TransferSettings();
    const NewTickerDefaults defaults = ReadNewTickerDefaults(settings);
    auto* storageRow = new QHBoxLayout;
    storage_ = RadioRow(box, storageRow, CaptionsOf(kStorage));
    for (int i = 0; i < static_cast<int>(kStorage.size()); ++i) {
        if (StorageFromSetting(kStorage[i].setting) == defaults.storage) storage_->button(i)->setChecked(true);
    }
    layout->addWidget(new QLabel(QStringLiteral("Store As:"), box));
    layout->addLayout(storageRow);
    auto* classRow = new QHBoxLayout;
    classes_ = RadioRow(box, classRow, CaptionsOf(kClasses));
    for (int i = 0; i < static_cast<int>(kClasses.size()); ++i) {
        if (ClassFromSetting(kClasses[i].setting) == defaults.type) classes_->button(i)->setChecked(true);
    }
    layout->addWidget(new QLabel(QStringLiteral("Type:"), box));
    layout->addLayout(classRow);
    connect(create_, &QRadioButton::toggled, this, &ImportDialog::ShowCreateChoices);
    return box;
}

QWidget* ImportDialog::MakeAfterUpdate() {
    auto* box = new QGroupBox(QStringLiteral("After Update"), this);
    auto* layout = new QHBoxLayout(box);
    for (std::size_t i = 0; i < kAfterUpdate.size(); ++i) {
        after_[i] = new QCheckBox(ToQString(kAfterUpdate[i]), box);
        layout->addWidget(after_[i]);
    }
    return box;
}

SourceType ImportDialog::Type() const {
    return kTypes[static_cast<std::size_t>(std::max(0, types_->checkedId()))].second;
}

// The text fields apply to the text types only; the packages' own dialogs say what they read.
void ImportDialog::FillSpecs() {
    const bool text = IsTextFamily(Type());
    for (QWidget* field : std::initializer_list<QWidget*>{source_, browse_, defaultSymbol_, defaultDate_}) {
        field->setEnabled(text);
    }
    const auto package = PackageDialogFor(Type());
    const std::string_view extension = package                       ? DescribePackageDialog(*package).extension
                                       : Type() == SourceType::Excel ? kExcelFieldSpecExtension
                                                                     : kTextFieldSpecExtension;
    FillSpecBox(specs_, extension);
}

void ImportDialog::ShowCreateChoices() {
    for (QAbstractButton* button : storage_->buttons()) button->setEnabled(create_->isChecked());
    for (QAbstractButton* button : classes_->buttons()) button->setEnabled(create_->isChecked());
}

void ImportDialog::Browse() {
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Import File"), source_->text(),
                                     QStringLiteral("Price Files (*.csv *.asc *.prn *.dif *.txt);;All Files (*)"));
    if (file.isEmpty()) return;
    source_->setText(file);
    source_->setFocus();
}

// The sample is the source, or for a pattern its first match.
void ImportDialog::EditSpec() {
    if (const auto package = PackageDialogFor(Type())) {
        const auto saved = EditPackageSpec(*package, Run().specName, this);
        if (!saved) return;
        FillSpecs();
        SelectSpec(specs_, *saved);
        specs_->setFocus();
        return;
    }
    const std::vector<platform::Path> files = SourceFiles(ToStdString(source_->text().trimmed()));
    const std::string sample = files.empty() ? std::string() : files.front().string();
    const ImportRun run = Run();
    FieldSpecDialog dialog(Type(), run.specName, sample, run.defaultSymbol, run.defaultDate, this);
    if (dialog.exec() != QDialog::Accepted) return;
    FillSpecs();
    SelectSpec(specs_, dialog.SpecName());
    defaultSymbol_->setText(ToQString(dialog.DefaultSymbol()));
    const auto date = dialog.DefaultDate();
    defaultDate_->SetDate(date ? marketdb::ctbday(*date) : marketdb::kNoDate);
    specs_->setFocus();
}

ImportRun ImportDialog::Run() const {
    ImportRun run;
    run.type = Type();
    run.createMissing = create_->isChecked();
    run.source = ToStdString(source_->text().trimmed());
    run.specName = specs_->currentIndex() > 0 ? ToStdString(specs_->currentText()) : std::string();
    run.defaultSymbol = ToStdString(defaultSymbol_->text().trimmed());
    const marketdb::BusinessDay date = defaultDate_->GetDate();
    if (date != marketdb::kNoDate) run.defaultDate = marketdb::cfbday(date);
    run.after = {.updateComposites = after_[0]->isChecked(),
                 .generateReports = after_[1]->isChecked(),
                 .printReports = after_[2]->isChecked(),
                 .printMessages = after_[3]->isChecked(),
                 .eraseMessages = after_[4]->isChecked()};
    return run;
}

bool ImportDialog::Validate() {
    const auto refusal = CheckImportRun(Run());
    if (!refusal) return true;
    QMessageBox::critical(this, windowTitle(), ToQString(refusal->message));
    FocusOn(refusal->field, {{ImportRunField::Specification, specs_},
                             {ImportRunField::DefaultSymbol, defaultSymbol_},
                             {ImportRunField::DefaultDate, defaultDate_},
                             {ImportRunField::Source, source_}});
    return false;
}

void ImportDialog::SaveNewTickerSettings() {
    const auto& storage = kStorage[static_cast<std::size_t>(storage_->checkedId())];
    const auto& type = kClasses[static_cast<std::size_t>(classes_->checkedId())];
    platform::IniFile settings = TransferSettings();
    const bool saved = settings.Edit([&](platform::IniText& text) {
        text.Set(kNewFileSection, "StorageType", storage.setting);
        text.Set(kNewFileSection, "DisplayType", storage.setting);
        text.Set(kNewFileSection, "Class", type.setting);
    });
    if (!saved)
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The settings for new tickers could not be saved."));
}

void ImportDialog::accept() {
    if (!Validate()) return;
    const ImportRun run = Run();
    if (run.createMissing) SaveNewTickerSettings();
    hide();
    RunBehindProgressBox<ImportProgressBox>(parentWidget(), QStringLiteral("Import"),
                                            [&](ImportProgressBox& progress) { return Import(run, progress); });
    QDialog::accept();
}

}  // namespace tickvane::transfer
