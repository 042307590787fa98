#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "transfer/engine/package_dialog_rules.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QRadioButton;
class QStackedWidget;
class QLabel;

namespace tickvane::shared {
class CFmtDateEdit;
}

namespace tickvane::transfer {

// The options of an import from, or an export to, one of the charting packages: its directories, and for an import
// what to take and over which dates. OK saves the specification under its name, which SpecName then gives.
class PackageOptionsDialog : public QDialog {
    Q_OBJECT

public:
    PackageOptionsDialog(PackageDialogKind kind, std::string_view specName, QWidget* parent = nullptr);

    [[nodiscard]] std::string SpecName() const { return specName_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QWidget* MakeDirectories();
    [[nodiscard]] QWidget* MakeSelection();
    [[nodiscard]] QWidget* MakeRange();
    [[nodiscard]] QWidget* MakeNotFound();
    [[nodiscard]] QWidget* MakeSpecification();
    void FillSpecs();
    void Show(const PackageDialogValues& values);
    [[nodiscard]] PackageDialogValues Values() const;
    void AddDirectory();
    void RemoveDirectory();
    void BrowseDirectory(QLineEdit* edit, const QString& title);
    void ShowSecurities(bool securities);
    void TakeChosenSecurities();
    void TakeSpecName();
    void EnableChoices();

    const PackageDialogDescription& dialog_;
    std::string specName_;
    QString takenText_;    // of the specification box, when it was last taken
    QString keptSymbols_;  // the symbols text when the securities were shown, which the chosen ones join
    QLineEdit* directory_ = nullptr;
    QListWidget* directories_ = nullptr;
    QTreeWidget* securities_ = nullptr;
    QStackedWidget* lists_ = nullptr;
    QLabel* listLabel_ = nullptr;
    QButtonGroup* selection_ = nullptr;
    QComboBox* userLists_ = nullptr;
    QLineEdit* symbols_ = nullptr;
    QButtonGroup* range_ = nullptr;
    shared::CFmtDateEdit* from_ = nullptr;
    shared::CFmtDateEdit* to_ = nullptr;
    QRadioButton* create_ = nullptr;
    QLineEdit* parent_ = nullptr;
    QComboBox* specs_ = nullptr;
};

// Opens the package's options dialog on the named specification: the name it was saved under, or nothing when the
// dialog was canceled.
[[nodiscard]] std::optional<std::string> EditPackageSpec(PackageDialogKind kind, std::string_view specName,
                                                         QWidget* parent);

}  // namespace tickvane::transfer
