#pragma once

#include <QDialog>
#include <array>

#include "correlation/engine/parameter_check.h"
#include "correlation/engine/settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace tickvane::shared {
class CFmtDateEdit;
}

namespace tickvane::correlation {

// The Parameters dialog: both sources and the run parameters. OK checks the choice, saves the settings and leaves the
// setup in the record the dialog was given.
class CParametersDlg : public QDialog {
public:
    // With `loadSettings` the record first gets the defaults and what PAIRLOOM.INI holds; otherwise it is shown as it
    // stands (a guided set-up).
    CParametersDlg(RunSetup& setup, bool loadSettings, QWidget* parent = nullptr);

    // False when there is no index to choose from; the dialog has said so then.
    [[nodiscard]] bool CanOpen() const { return canOpen_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr std::size_t kTypeCount = 10;
    struct SourcePanel {
        QRadioButton* master = nullptr;
        QRadioButton* list = nullptr;
        QRadioButton* ticker = nullptr;
        QComboBox* lists = nullptr;
        QLineEdit* tickers = nullptr;
        QGroupBox* types = nullptr;
        std::array<QCheckBox*, kTypeCount> typeBoxes{};
    };

    // The record's defaults and what the settings file holds.
    void LoadSetup();
    QGroupBox* MakeSource(SourcePanel& panel, const QString& title);
    // The period's dates and the market index.
    QGroupBox* MakePeriod();
    void ShowChoice(const ParameterChoice& choice);
    void FillLists(QComboBox& box);
    void Show(SourcePanel& panel, const SourceChoice& choice);
    [[nodiscard]] SourceChoice Read(const SourcePanel& panel) const;
    void UpdateSource(SourcePanel& panel);
    void LimitToComponents(bool on);
    QWidget* FieldWidget(ParameterField field);

    RunSetup& setup_;
    bool canOpen_ = true;
    SourcePanel a_;
    SourcePanel b_;
    QCheckBox* components_ = nullptr;
    QCheckBox* weekly_ = nullptr;
    shared::CFmtDateEdit* first_ = nullptr;
    shared::CFmtDateEdit* last_ = nullptr;
    QCheckBox* removeIndex_ = nullptr;
    QComboBox* index_ = nullptr;
};

}  // namespace tickvane::correlation
