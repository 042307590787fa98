#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "transfer/formats/export_run.h"
#include "transfer/formats/export_spec.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace tickvane::transfer {

// Specification Parameters: the fields of an export's rows, in order, and how they are written.
class ExportSpecDialog : public QDialog {
    Q_OBJECT

public:
    ExportSpecDialog(Destination destination, ClassFilter filter, const std::string& specName, QWidget* parent);

    [[nodiscard]] std::string SpecName() const { return specName_; }

    void accept() override;

private:
    QFormLayout* NameRows();
    QGroupBox* FieldBoxes(ClassFilter filter);
    QFormLayout* FormatRows();
    void Show(const ExportSpec& spec);
    [[nodiscard]] ExportSpec Spec() const;
    void LoadSpec(const QString& name);
    void TakeTypedName();
    void LetterToggled(char letter, bool on);
    void OrderEdited();

    std::string extension_;
    std::string specName_;
    QComboBox* names_;
    QLineEdit* order_;
    std::vector<std::pair<char, QCheckBox*>> letters_;
    QSpinBox* length_;
    QComboBox* units_;
    QCheckBox* header_;
    QComboBox* separator_;
    QComboBox* decimal_;
    QComboBox* textDelimiter_;
    QComboBox* dateDelimiter_;
    QComboBox* terminator_;
    QComboBox* dateOrder_;
    QCheckBox* zeros_;
    QCheckBox* fourDigits_;
};

}  // namespace tickvane::transfer
