#pragma once

#include <QDialog>

#include "correlation/engine/settings.h"
#include "correlation/engine/strategies.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tickvane::correlation {

// The first of the guided dialogs: group/sector strategies or surrogate groups. Each dialog of the chain edits the
// same setup and ends with OK when the one it opened did.
class CStrategiesDlg : public QDialog {
public:
    CStrategiesDlg(RunSetup& setup, QWidget* parent = nullptr);
};

class CGroupSectorStrategiesDlg : public QDialog {
public:
    CGroupSectorStrategiesDlg(RunSetup& setup, QWidget* parent = nullptr);
};

class CSurrogateStrategiesDlg : public QDialog {
public:
    CSurrogateStrategiesDlg(RunSetup& setup, QWidget* parent = nullptr);
};

// One final dialog, shaped by its strategy's form: a symbol and a list, a list or a symbol, or a choice.
class CStrategyDlg : public QDialog {
public:
    CStrategyDlg(Strategy strategy, RunSetup& setup, QWidget* parent = nullptr);

    // False when there is nothing to choose from; the dialog has said so then.
    [[nodiscard]] bool CanOpen() const { return canOpen_; }
    void accept() override;

private:
    [[nodiscard]] bool Checked();
    void OpenParameters();

    Strategy strategy_;
    RunSetup& setup_;
    bool canOpen_ = true;
    QComboBox* lists_ = nullptr;
    QComboBox* choices_ = nullptr;
    QLineEdit* symbol_ = nullptr;
    QRadioButton* byList_ = nullptr;
    QRadioButton* bySymbol_ = nullptr;
};

}  // namespace tickvane::correlation
