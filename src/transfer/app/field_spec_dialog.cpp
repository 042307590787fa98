#include "transfer/app/field_spec_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "marketdb/tickers/sym_desc.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/qt_text.h"
#include "transfer/app/option_controls.h"
#include "transfer/engine/spec_names.h"
#include "transfer/engine/transfer_settings.h"
#include "transfer/formats/dif_reader.h"

namespace tickvane::transfer {

using shared::ToQString;
using shared::ToStdString;

namespace {

constexpr std::array kDateForms{"MM/DD/YY", "DD/MM/YY", "YY/MM/DD", "MMDDYY", "DDMMYY",
                                "YYMMDD",   "M/D/Y",    "D/M/Y",    "Y/M/D"};
constexpr std::array kScales{"{units}", "{tens}", "{hundreds}", "{thousands}"};
constexpr int kFieldColumns = 3;
constexpr std::string_view kNewSpec = "{new}";
constexpr std::string_view kNoSample = "Give the Source File in Import Options to see its records here.";

}  // namespace

FieldSpecDialog::FieldSpecDialog(SourceType type, const std::string& specName, const std::string& sampleFile,
                                 const std::string& defaultSymbol, std::optional<marketdb::CalendarDay> defaultDate,
                                 QWidget* parent)
    : QDialog(parent),
      type_(type),
      extension_(type == SourceType::Excel ? kExcelFieldSpecExtension : kTextFieldSpecExtension) {
    setWindowTitle(QStringLiteral("Analyze Import File Fields"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeSample(sampleFile));
    layout->addWidget(MakeFields());
    layout->addLayout(MakeOptions(defaultSymbol, defaultDate));

    auto* buttons = shared::OkCancelButtons(*this);
    auto* clear = buttons->addButton(QStringLiteral("C&lear"), QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    connect(clear, &QPushButton::clicked, this, &FieldSpecDialog::Clear);
    connect(names_, &QComboBox::textActivated, this, &FieldSpecDialog::LoadSpec);
    connect(names_->lineEdit(), &QLineEdit::editingFinished, this, &FieldSpecDialog::TakeTypedName);

    dateForms_->setCurrentIndex(static_cast<int>(SourceDateForm::YearMonthDay));
    if (!specName.empty() && specName != kNewSpec) {
        names_->setCurrentText(ToQString(specName));
        LoadSpec(ToQString(specName));
    } else {
        names_->setCurrentText({});
    }
    const bool sampled = !sampleFile.empty() && sample_.Open(sampleFile);
    beginning_->setEnabled(sampled);
    next_->setEnabled(sampled);
    if (sampled) ShowFirstLine();
}

// A record of the sample file, with the buttons that step through its records.
QWidget* FieldSpecDialog::MakeSample(const std::string& sampleFile) {
    const std::string sampleName = platform::Path(sampleFile).filename().string();
    auto* sampleBox = new QGroupBox(ToQString(sampleFile.empty() ? "Record" : "Record from " + sampleName), this);
    sampleBox->setObjectName("sample");
    auto* sampleLayout = new QGridLayout(sampleBox);
    sampleText_ = new QPlainTextEdit(sampleBox);
    sampleText_->setReadOnly(true);
    sampleText_->setPlaceholderText(
        ToQString(sampleFile.empty() ? std::string(kNoSample) : sampleName + " cannot be read."));
    sampleText_->setMaximumHeight(fontMetrics().height() * 4);
    beginning_ = new QPushButton(QStringLiteral("&Beginning"), sampleBox);
    next_ = new QPushButton(QStringLiteral("&Next"), sampleBox);
    sampleLayout->addWidget(sampleText_, 0, 0, 2, 1);
    sampleLayout->addWidget(beginning_, 0, 1);
    sampleLayout->addWidget(next_, 1, 1);
    connect(beginning_, &QPushButton::clicked, this, &FieldSpecDialog::ShowFirstLine);
    connect(next_, &QPushButton::clicked, this, &FieldSpecDialog::ShowNextLine);
    return sampleBox;
}

// The specification's name, and what a record that lacks a field takes.
QFormLayout* FieldSpecDialog::MakeOptions(const std::string& defaultSymbol,
                                          std::optional<marketdb::CalendarDay> defaultDate) {
    auto* form = new QFormLayout;
    names_ = MakeSpecNameBox(this);
    names_->setObjectName("specificationName");
    names_->addItem(ToQString(kNewSpec));
    for (const std::string& name : ListSpecs(extension_)) names_->addItem(ToQString(name));
    dateForms_ = new QComboBox(this);
    for (const char* item : kDateForms) dateForms_->addItem(ToQString(item));
    scales_ = new QComboBox(this);
    for (const char* item : kScales) scales_->addItem(ToQString(item));
    defaultSymbol_ = new QLineEdit(ToQString(defaultSymbol), this);
    defaultSymbol_->setMaxLength(static_cast<int>(marketdb::kMaxSymbolLength));
    defaultDate_ = new shared::CFmtDateEdit(this);
    defaultDate_->SetDate(defaultDate ? marketdb::ctbday(*defaultDate) : marketdb::kNoDate);
    form->addRow(QStringLiteral("&Specification Name:"), names_);
    form->addRow(QStringLiteral("D&ate Format:"), dateForms_);
    form->addRow(QStringLiteral("&Volume Scale:"), scales_);
    form->addRow(QStringLiteral("Default S&ymbol:"), defaultSymbol_);
    form->addRow(QStringLiteral("Default Da&te:"), defaultDate_);
    return form;
}

QWidget* FieldSpecDialog::MakeFields() {
    auto* box = new QGroupBox(QStringLiteral("Field Positions"), this);
    auto* grid = new QGridLayout(box);
    for (std::size_t field = 0; field < kFieldChoices.size(); ++field) {
        const int row = static_cast<int>(field) / kFieldColumns;
        const int column = static_cast<int>(field) % kFieldColumns * 3;
        auto* button = new QToolButton(box);
        button->setObjectName(QStringLiteral("number%1").arg(field));
        button->setText(ToQString(kFieldChoices[field].caption));
        button->setToolTip(QStringLiteral("Gives the field the next position, or takes its position away"));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("position%1").arg(field));
        edit->setMaxLength(2);
        edit->setValidator(new QIntValidator(1, FieldPositions::kMaxPosition, edit));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(fontMetrics().averageCharWidth() * 5);
        edits_[field] = edit;
        grid->addWidget(button, row, column);
        grid->addWidget(edit, row, column + 1);
        connect(button, &QToolButton::clicked, this, [this, field] { Number(field); });
        connect(edit, &QLineEdit::textEdited, this, [this, field] { Typed(field); });
    }
    return box;
}

void FieldSpecDialog::ShowFirstLine() {
    sample_.Rewind();
    if (type_ == SourceType::Dif) dif_ = std::make_unique<DifReader>(sample_);
    ShowNextLine();
}

// A tuple of a DIF file shows its values with two blanks after each.
void FieldSpecDialog::ShowNextLine() {
    if (dif_) {
        std::vector<std::string> values;
        if (!dif_->NextTuple(values)) return;
        std::string text;
        for (const std::string& value : values) text += value + "  ";
        sampleText_->setPlainText(ToQString(text));
    } else if (const auto line = sample_.Next()) {
        sampleText_->setPlainText(ToQString(*line));
    }
}

void FieldSpecDialog::Number(std::size_t field) {
    positions_.Toggle(field);
    ShowPositions();
}

void FieldSpecDialog::Typed(std::size_t field) {
    const QString text = edits_[field]->text();
    (void)positions_.Set(field, text.isEmpty() ? std::nullopt : std::optional<int>(text.toInt()));
}

void FieldSpecDialog::Clear() {
    positions_.Clear();
    ShowPositions();
}

void FieldSpecDialog::ShowPositions() {
    for (std::size_t field = 0; field < kFieldChoices.size(); ++field) {
        const auto position = positions_.Position(field);
        edits_[field]->setText(position ? QString::number(*position) : QString());
    }
}

void FieldSpecDialog::LoadSpec(const QString& name) {
    if (name == ToQString(kNewSpec)) return;
    const auto spec = ReadFieldSpec(SpecPath(ToStdString(name)));
    if (!spec || !positions_.Load(spec->letters)) return;
    dateForms_->setCurrentIndex(static_cast<int>(spec->dateForm));
    scales_->setCurrentIndex(spec->volumeZeros);
    ShowPositions();
}

// A saved specification typed by name is loaded as if chosen from the list.
void FieldSpecDialog::TakeTypedName() {
    const auto taken = TakeTypedSpecName(*names_, extension_);
    if (taken && taken->saved) LoadSpec(ToQString(taken->name));
}

std::string FieldSpecDialog::DefaultSymbol() const {
    return ToStdString(defaultSymbol_->text().trimmed());
}

std::optional<marketdb::CalendarDay> FieldSpecDialog::DefaultDate() const {
    const marketdb::BusinessDay day = defaultDate_->GetDate();
    if (day == marketdb::kNoDate) return std::nullopt;
    return marketdb::cfbday(day);
}

bool FieldSpecDialog::Refuse(const QString& text, QWidget* focus) {
    QMessageBox::critical(this, windowTitle(), text);
    focus->setFocus();
    return false;
}

void FieldSpecDialog::accept() {
    if (!positions_.HasLetter('S') && DefaultSymbol().empty()) {
        (void)Refuse(QStringLiteral("Please enter Symbol to import!"), defaultSymbol_);
        return;
    }
    if (!positions_.HasLetter('D') && !DefaultDate()) {
        (void)Refuse(QStringLiteral("Please enter Date to import!"), defaultDate_);
        return;
    }
    const SpecNameCheck name = CheckSpecName(ToStdString(names_->currentText()), extension_);
    if (!name.name || *name.name == kNewSpec) {
        (void)Refuse(
            name.message.empty() ? QStringLiteral("Specification Name is mandatory!") : ToQString(name.message),
            names_);
        return;
    }
    const FieldSpec spec{.letters = positions_.Letters(),
                         .dateForm = static_cast<SourceDateForm>(dateForms_->currentIndex()),
                         .volumeZeros = scales_->currentIndex()};
    if (spec.letters.size() > kMaxFieldLetters || !WriteFieldSpec(SpecPath(*name.name), spec)) {
        (void)Refuse(ToQString("The specification " + *name.name + " could not be saved."), names_);
        return;
    }
    specName_ = *name.name;
    QDialog::accept();
}

}  // namespace tickvane::transfer
