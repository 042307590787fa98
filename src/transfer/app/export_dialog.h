#pragma once

#include <QDialog>

#include "platform/home.h"
#include "transfer/formats/export_run.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tickvane::shared {
class CFmtDateEdit;
}

namespace tickvane::transfer {

// Export Options: which tickers, which days, to which file and in which form. OK runs the export.
class ExportDialog : public QDialog {
    Q_OBJECT

public:
    explicit ExportDialog(QWidget* parent);

    [[nodiscard]] ExportRun Run() const;

    void accept() override;

private:
    QWidget* MakeSource();
    QWidget* MakeRange();
    QWidget* MakeClasses();
    QWidget* MakeDestination();
    void ShowSource();
    void ShowRange();
    void FillSpecs();
    void ShowDestination();
    [[nodiscard]] Destination ChosenDestination() const;
    void Browse();
    void EditSpec();
    [[nodiscard]] bool Validate();
    // Asks whether to make the missing directory of the export file, and makes it; false when it is not there.
    [[nodiscard]] bool MadeDirectory(const platform::Path& directory);

    QButtonGroup* sources_;
    QComboBox* lists_;
    QLineEdit* tickers_;
    QButtonGroup* ranges_;
    shared::CFmtDateEdit* from_;
    shared::CFmtDateEdit* to_;
    QButtonGroup* classes_;
    QButtonGroup* destinations_;
    QButtonGroup* modes_;
    QLineEdit* file_;
    QWidget* browse_ = nullptr;
    QRadioButton* updateOnly_ = nullptr;
    bool wasPackage_ = false;
    QComboBox* specs_;
};

}  // namespace tickvane::transfer
