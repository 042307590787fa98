/*
 * Two Qt dialogs edit ranking criteria at two levels: CFieldCriteriaDlg works on a list of fields,
 * CSetCriteriaDlg on the CritDesc of one field. A caller of the first tests CanOpen() before
 * showing it and reads Modified() once it has closed. The second takes its field by const
 * reference and holds its own CritDesc, so a caller gets the edited values through Criteria() and
 * learns from Changed() whether they differ.
 */
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "fundamentals/app/settings_dlgs.h"
#include "fundamentals/data/fund_records.h"
#include "fundamentals/engine/field_selection.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tickvane::shared {
class CFmtNumberEdit;
}

namespace tickvane::fundamentals {

class CritData;

// The criteria of every selected field: how each is ranked and which values are valid. Nothing is stored in
// FUNDCRIT before OK.
class CFieldCriteriaDlg : public QDialog {
    Q_OBJECT

public:
    CFieldCriteriaDlg(const std::string& fieldSet, const std::vector<FieldLine>& selected, QWidget* parent);
    // Declared here and defined where CritData is complete, because unique_ptr cannot delete a
    // type that is only forward-declared.
    ~CFieldCriteriaDlg() override;
    // False when FUNDCRIT could not be opened: the dialog said so.
    [[nodiscard]] bool CanOpen() const { return criteria_ != nullptr; }
    // Whether OK changed the strategy.
    [[nodiscard]] bool Modified() const { return modified_; }
    void accept() override;
    void done(int result) override;

private:
    void ReadFields(const std::vector<FieldLine>& selected);
    void LayOut();
    void ShowLines();
    void SwitchView();
    void EditField();
    void ReportCodes();
    [[nodiscard]] RankSource SharedSource() const;
    [[nodiscard]] bool NeedsList() const;

    std::string fieldSet_;
    // These two flags have no default, so the constructor must set them before anything reads
    // them.
    bool complex_;
    bool rankView_;
    std::unique_ptr<CritData> criteria_;
    std::vector<CriteriaField> fields_;
    RankSource sourceAtStart_ = RankSource::None;
    std::string listAtStart_;
    char lastOrder_ = kAscending;
    char lastSource_ = 'M';
    bool changed_ = false;
    bool modified_ = false;

    QLabel* heading1_;
    QLabel* heading2_;
    QListWidget* lines_;
    QPushButton* view_;
    QButtonGroup* sources_;
    QComboBox* list_;
};

// The criteria of one field; with `withSource` also the tickers it is ranked against.
class CSetCriteriaDlg : public QDialog {
    Q_OBJECT

public:
    CSetCriteriaDlg(const CriteriaField& field, bool withSource, bool proSearch, QWidget* parent);
    // The reference points into the dialog, so copy the criteria if they must outlive it.
    [[nodiscard]] const CritDesc& Criteria() const { return criteria_; }
    [[nodiscard]] bool Changed() const { return changed_; }
    void accept() override;

private:
    void EnableControls();
    QHBoxLayout* RankRow(bool proSearch);
    // The four control parameters match the lower and the upper set of members below, so one
    // function can build either box.
    QGroupBox* LimitBox(const QString& title, QRadioButton* none, QRadioButton* value, QComboBox* sign,
                        shared::CFmtNumberEdit* edit);

    CritDesc criteria_;
    bool withSource_;
    bool changed_ = false;
    QCheckBox* rank_;
    QRadioButton* ascending_;
    QRadioButton* descending_;
    shared::CFmtNumberEdit* weight_;
    // Null by default, unlike the other control pointers, which hold no usable value until the
    // constructor assigns them.
    QButtonGroup* sources_ = nullptr;
    QRadioButton* noLower_;
    QRadioButton* lower_;
    QComboBox* lowerSign_;
    shared::CFmtNumberEdit* lowerValue_;
    QRadioButton* noUpper_;
    QRadioButton* upper_;
    QComboBox* upperSign_;
    shared::CFmtNumberEdit* upperValue_;
};

}  // namespace tickvane::fundamentals
