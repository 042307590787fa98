#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "fundamentals/engine/field_selection.h"
#include "platform/ini_file.h"

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tickvane::fundamentals {

// Where the user chooses the fields of the current field set that the strategy follows, sets their criteria, and
// saves, selects, deletes or prints strategies. OK stores the selection in balsheet.ini.
class CSpecifyStrategyDlg : public QDialog {
    Q_OBJECT

public:
    explicit CSpecifyStrategyDlg(QWidget* parent);
    // False when the data service delivers no fundamentals: the dialog said so.
    [[nodiscard]] bool CanOpen() const { return canOpen_; }

    [[nodiscard]] const std::string& StrategyName() const { return name_; }
    [[nodiscard]] const std::string& Description() const { return description_; }
    [[nodiscard]] bool ScanFileFields() const { return fieldSet_ == "PROSEARCH"; }
    [[nodiscard]] bool FieldsSelected() const { return !lists_.selected.empty(); }

    void accept() override;

private:
    enum class Move { Select, SelectAll, Deselect, DeselectAll };

    void ReadStrategy(const platform::IniFile& settings);
    void LayOut();
    void Connect();
    void FillLists();
    void ShowLists();
    void ShowStrategy();
    void UpdateButtons();
    void MoveLines(Move move);
    [[nodiscard]] bool AskToSave(std::string_view subject);
    [[nodiscard]] bool SaveStrategy();
    void ChooseStrategy();
    void DeleteStrategy();
    void PrintStrategy();
    void ChangeSource();
    void ImportScanFields();
    void SetCriteria();
    void ModifyingHint();
    [[nodiscard]] std::string DisplayName() const;

    bool canOpen_ = false;
    std::string service_;
    std::string fieldSet_;
    FieldLists lists_;
    std::string name_;
    std::string description_;
    std::string nameAtStart_;
    bool modified_ = false;
    bool modifiedAtStart_ = false;
    bool modifyHint_ = true;

    QLabel* label_;
    QLabel* nameText_;
    QLabel* descriptionText_;
    QListWidget* available_;
    QListWidget* selected_;
    QToolButton* select_;
    QToolButton* selectAll_;
    QToolButton* deselect_;
    QToolButton* deselectAll_;
    QPushButton* criteria_;
    QPushButton* save_;
    QPushButton* choose_;
    QPushButton* delete_;
    QPushButton* print_;
    QPushButton* source_;
    QPushButton* import_;
};

// Saves the selection as a named strategy file; stays open while the name cannot be used.
class CSaveStrategyDlg : public QDialog {
    Q_OBJECT

public:
    CSaveStrategyDlg(const std::string& displayName, char source, const std::string& name,
                     const std::string& description, const std::vector<FieldLine>& selected, QWidget* parent);
    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] const std::string& Description() const { return description_; }
    void accept() override;

private:
    std::string displayName_;
    char source_;
    const std::vector<FieldLine>& selected_;
    class QLineEdit* nameEdit_;
    class QLineEdit* descriptionEdit_;
    std::string name_;
    std::string description_;
};

// Chooses a stored strategy of the field set.
class CStrategiesDlg : public QDialog {
    Q_OBJECT

public:
    CStrategiesDlg(const std::string& displayName, char source, QWidget* parent);
    // False when there is none: the dialog said so.
    [[nodiscard]] bool HasStrategies() const;
    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] const std::string& Description() const { return description_; }
    void accept() override;

private:
    std::string displayName_;
    char source_;
    QListWidget* lines_;
    std::string name_;
    std::string description_;
};

}  // namespace tickvane::fundamentals
