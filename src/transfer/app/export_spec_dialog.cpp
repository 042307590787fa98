#include "transfer/app/export_spec_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"
#include "transfer/app/option_controls.h"
#include "transfer/engine/export_spec_defaults.h"
#include "transfer/engine/spec_names.h"
#include "transfer/engine/transfer_settings.h"
#include "transfer/formats/response_record.h"

namespace tickvane::transfer {

using shared::ToQString;
using shared::ToStdString;

namespace {

constexpr std::string_view kNewSpec = "{new}";
constexpr int kLetterColumns = 4;

QComboBox* Choices(QWidget* parent, std::initializer_list<const char*> items) {
    auto* combo = new QComboBox(parent);
    for (const char* item : items) combo->addItem(ToQString(item));
    return combo;
}

}  // namespace

ExportSpecDialog::ExportSpecDialog(Destination destination, ClassFilter filter, const std::string& specName,
                                   QWidget* parent)
    : QDialog(parent),
      extension_(destination == Destination::Excel ? kExcelExportSpecExtension : kTextExportSpecExtension) {
    setWindowTitle(ToQString(SpecCaption(filter)));
    shared::FitCaption(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(NameRows());
    layout->addWidget(FieldBoxes(filter));
    layout->addLayout(FormatRows());
    auto* buttons = shared::OkCancelButtons(*this);
    layout->addWidget(buttons);
    connect(order_, &QLineEdit::textEdited, this, &ExportSpecDialog::OrderEdited);
    connect(names_, &QComboBox::textActivated, this, &ExportSpecDialog::LoadSpec);
    connect(names_->lineEdit(), &QLineEdit::editingFinished, this, &ExportSpecDialog::TakeTypedName);

    Show(DefaultExportSpec(destination, filter));
    if (!specName.empty() && specName != kNewSpec) {
        names_->setCurrentText(ToQString(specName));
        LoadSpec(ToQString(specName));
    } else {
        names_->setCurrentText({});
    }
}

// The specification's name and its order of fields.
QFormLayout* ExportSpecDialog::NameRows() {
    auto* form = new QFormLayout;
    names_ = MakeSpecNameBox(this);
    names_->setObjectName("specificationName");
    names_->addItem(ToQString(kNewSpec));
    for (const std::string& name : ListSpecs(extension_)) names_->addItem(ToQString(name));
    order_ = new QLineEdit(this);
    order_->setObjectName("order");
    order_->setMaxLength(static_cast<int>(kMaxExportOrder));
    form->addRow(QStringLiteral("&Specification Name:"), names_);
    form->addRow(QStringLiteral("Export &Order:"), order_);
    return form;
}

// A box for each field the filter offers, in rows of four.
QGroupBox* ExportSpecDialog::FieldBoxes(ClassFilter filter) {
    auto* fields = new QGroupBox(QStringLiteral("Fields"), this);
    auto* grid = new QGridLayout(fields);
    int index = 0;
    for (const OfferedField& field : OfferedFields(filter)) {
        auto* box = new QCheckBox(ToQString(field.caption), fields);
        box->setObjectName(QStringLiteral("letter") + QChar(field.letter));
        letters_.emplace_back(field.letter, box);
        grid->addWidget(box, index / kLetterColumns, index % kLetterColumns);
        connect(box, &QCheckBox::clicked, this, [this, letter = field.letter](bool on) { LetterToggled(letter, on); });
        ++index;
    }
    return fields;
}

// How the rows are written.
QFormLayout* ExportSpecDialog::FormatRows() {
    auto* format = new QFormLayout;
    length_ = new QSpinBox(this);
    length_->setRange(0, static_cast<int>(kMaxDescriptionLength));
    units_ = Choices(this, {"{units}", "{tens}", "{hundreds}", "{thousands}"});
    header_ = new QCheckBox(QStringLiteral("&Header"), this);
    separator_ = Choices(this, {"{tab}", "{space}", "{comma}"});
    decimal_ = Choices(this, {".", ","});
    textDelimiter_ = Choices(this, {"{none}", "\"", "'"});
    dateDelimiter_ = Choices(this, {"{none}", "/", "-"});
    terminator_ = Choices(this, {"{crlf}", "{cr}", "{lf}"});
    dateOrder_ = Choices(this, {"MDY", "DMY", "YMD"});
    zeros_ = new QCheckBox(QStringLiteral("Leading &Zeros in Dates"), this);
    fourDigits_ = new QCheckBox(QStringLiteral("&Four Digit Years"), this);
    format->addRow(QStringLiteral("Description &Length:"), length_);
    format->addRow(QStringLiteral("&Volume Units:"), units_);
    format->addRow(QStringLiteral(""), header_);
    format->addRow(QStringLiteral("Field Se&parator:"), separator_);
    format->addRow(QStringLiteral("De&cimal Separator:"), decimal_);
    format->addRow(QStringLiteral("&Text Delimiter:"), textDelimiter_);
    format->addRow(QStringLiteral("Date &Delimiter:"), dateDelimiter_);
    format->addRow(QStringLiteral("&Record Terminator:"), terminator_);
    format->addRow(QStringLiteral("Date Ord&er:"), dateOrder_);
    format->addRow(QStringLiteral(""), zeros_);
    format->addRow(QStringLiteral(""), fourDigits_);
    return format;
}

void ExportSpecDialog::Show(const ExportSpec& spec) {
    order_->setText(ToQString(spec.order));
    OrderEdited();
    length_->setValue(spec.descriptionLength);
    units_->setCurrentIndex(static_cast<int>(spec.units));
    header_->setChecked(spec.header);
    separator_->setCurrentIndex(static_cast<int>(spec.separator));
    decimal_->setCurrentIndex(spec.decimalComma ? 1 : 0);
    textDelimiter_->setCurrentIndex(static_cast<int>(spec.textDelimiter));
    dateDelimiter_->setCurrentIndex(static_cast<int>(spec.dateDelimiter));
    terminator_->setCurrentIndex(static_cast<int>(spec.terminator));
    dateOrder_->setCurrentIndex(std::min(static_cast<int>(spec.dateOrder), 2));
    zeros_->setChecked(spec.leadingZeros);
    fourDigits_->setChecked(spec.fourDigitYears);
}

ExportSpec ExportSpecDialog::Spec() const {
    return {.order = ToStdString(order_->text().trimmed()),
            .units = static_cast<VolumeUnits>(units_->currentIndex()),
            .descriptionLength = length_->value(),
            .header = header_->isChecked(),
            .separator = static_cast<FieldSeparator>(separator_->currentIndex()),
            .decimalComma = decimal_->currentIndex() == 1,
            .textDelimiter = static_cast<TextDelimiter>(textDelimiter_->currentIndex()),
            .terminator = static_cast<RecordTerminator>(terminator_->currentIndex()),
            .dateDelimiter = static_cast<DateDelimiter>(dateDelimiter_->currentIndex()),
            .dateOrder = static_cast<DateOrder>(dateOrder_->currentIndex()),
            .leadingZeros = zeros_->isChecked(),
            .fourDigitYears = fourDigits_->isChecked()};
}

void ExportSpecDialog::LoadSpec(const QString& name) {
    if (name == ToQString(kNewSpec)) return;
    if (const auto spec = ReadExportSpec(SpecPath(ToStdString(name)))) Show(*spec);
}

// A saved specification typed by name is loaded as if chosen from the list.
void ExportSpecDialog::TakeTypedName() {
    const auto taken = TakeTypedSpecName(*names_, extension_);
    if (taken && taken->saved) LoadSpec(ToQString(taken->name));
}

// The order is the order in which the boxes were checked; it may be typed as well.
void ExportSpecDialog::LetterToggled(char letter, bool on) {
    order_->setText(ToQString(ToggledOrder(ToStdString(order_->text()), letter, on)));
    OrderEdited();
}

void ExportSpecDialog::OrderEdited() {
    const std::string order = ToStdString(order_->text());
    for (const auto& [letter, box] : letters_) box->setChecked(order.find(letter) != std::string::npos);
    length_->setEnabled(order.find('N') != std::string::npos);
    units_->setEnabled(order.find_first_of("V5678") != std::string::npos);
}

void ExportSpecDialog::accept() {
    const SpecNameCheck name = CheckSpecName(ToStdString(names_->currentText()), extension_);
    if (!name.name || *name.name == kNewSpec) {
        QMessageBox::critical(
            this, windowTitle(),
            name.message.empty() ? QStringLiteral("Specification Name is mandatory!") : ToQString(name.message));
        names_->setFocus();
        return;
    }
    if (!WriteExportSpec(SpecPath(*name.name), Spec())) {
        QMessageBox::critical(this, windowTitle(),
                              ToQString("The specification " + *name.name + " could not be saved."));
        return;
    }
    specName_ = *name.name;
    QDialog::accept();
}

}  // namespace tickvane::transfer
