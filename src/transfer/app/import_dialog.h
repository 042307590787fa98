#pragma once

#include <QDialog>

#include "transfer/formats/import_run.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tickvane::shared {
class CFmtDateEdit;
}

namespace tickvane::transfer {

// Import Options: what to import, with which field specification, and what to do afterwards. OK runs the import.
class ImportDialog : public QDialog {
    Q_OBJECT

public:
    explicit ImportDialog(QWidget* parent);

    // The run that the controls describe.
    [[nodiscard]] ImportRun Run() const;

    void accept() override;

private:
    QWidget* MakeSource();
    QWidget* MakeNewTickers();
    QWidget* MakeAfterUpdate();
    void FillSpecs();
    void Browse();
    void EditSpec();
    void ShowCreateChoices();
    [[nodiscard]] bool Validate();
    void SaveNewTickerSettings();
    [[nodiscard]] SourceType Type() const;

    QButtonGroup* types_;
    QLineEdit* source_;
    QWidget* browse_ = nullptr;
    QComboBox* specs_;
    QLineEdit* defaultSymbol_;
    shared::CFmtDateEdit* defaultDate_;
    QRadioButton* create_;
    QButtonGroup* storage_;
    QButtonGroup* classes_;
    std::array<QCheckBox*, 5> after_{};
};

}  // namespace tickvane::transfer
