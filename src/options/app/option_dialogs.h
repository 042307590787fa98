#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "options/engine/option_commands.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The dialogs of the option commands. Each builds a value from its controls and lets the engine check and store it;
// a refusal shows its message and puts the focus on the field it names.
namespace tickvane::options {

// Edit Option: kind, month, year, strike and active of one option; its symbol follows the changes.
class EditOptionDlg : public QDialog {
    Q_OBJECT

public:
    EditOptionDlg(QWidget* parent, const OptionDesc& option);

    // What the dialog holds now.
    [[nodiscard]] OptionEdit Edit() const;
    // The option as stored by OK.
    [[nodiscard]] const std::optional<OptionDesc>& Stored() const { return stored_; }

    void accept() override;

private:
    void RebuildSymbol();
    void Focus(Field field);

    OptionDesc option_;
    std::optional<OptionDesc> stored_;
    QLineEdit* symbol_;
    QComboBox* month_;
    QLineEdit* year_;
    QRadioButton* call_;
    QRadioButton* put_;
    QLineEdit* strike_;
    QCheckBox* active_;
};

// A list of option symbols or tickers to delete, one text that may be edited.
class DeleteListDlg : public QDialog {
    Q_OBJECT

public:
    DeleteListDlg(QWidget* parent, const QString& caption, const QString& label, const QString& list);
    [[nodiscard]] std::string Text() const;

private:
    QPlainTextEdit* text_;
};

// Edit Underlying Symbols: the bases of one ticker and their market codes.
class EditUnderlyingDlg : public QDialog {
    Q_OBJECT

public:
    EditUnderlyingDlg(QWidget* parent, const std::string& ticker, const std::vector<std::string>& bases);

    void accept() override;

private:
    void ShowMarketOf(const QString& base);

    std::string ticker_;
    QComboBox* base_;
    QLineEdit* market_;
    int number_ = 0;
};

// Rollover Options: whether to delete the expired options and whether to download the list anew.
class RolloverDlg : public QDialog {
    Q_OBJECT

public:
    explicit RolloverDlg(QWidget* parent);
    [[nodiscard]] bool DeleteExpired() const;
    [[nodiscard]] bool ReloadOptions() const;

private:
    QCheckBox* deleteExpired_;
    QCheckBox* reload_;
};

// Set Option Data Path: picks a directory; nothing when cancelled.
[[nodiscard]] std::optional<std::string> ChooseOptionDataPath(QWidget* parent, const QString& current);

}  // namespace tickvane::options
