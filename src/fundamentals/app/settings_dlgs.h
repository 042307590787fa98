#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "fundamentals/data/fund_records.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tickvane::shared {
class CFmtNumberEdit;
}

// The settings dialogs of the fundamentals program: the preferences, the data source's field set and the user
// report codes.
namespace tickvane::fundamentals {

// Writes [Preferences] of balsheet.ini on OK.
class CPreferencesDlg : public QDialog {
    Q_OBJECT

public:
    explicit CPreferencesDlg(QWidget* parent);
    void accept() override;

private:
    void ResetHints();

    QCheckBox* noRatingWithNA_;
    QCheckBox* logNoData_;
    QCheckBox* logInactive_;
    QCheckBox* logNA_;
    QCheckBox* createReport_;
    QCheckBox* createReportList_;
    shared::CFmtNumberEdit* limit_;
    QPushButton* resetHints_;
};

// Chooses the field set of the data service.
class CDataSourceDlg : public QDialog {
    Q_OBJECT

public:
    CDataSourceDlg(const std::string& fieldSet, const std::string& service, QWidget* parent);
    [[nodiscard]] std::string FieldSet() const;

private:
    std::string service_;
    QRadioButton* marketGuide_;
    QRadioButton* other_;
};

// One selected field as the criteria dialog holds it.
struct CriteriaField {
    std::string name;
    CritDesc criteria;
};

// [URCSettings]: whether user report codes are made, from which rating, with which prefix.
class CReportCodeDlg : public QDialog {
    Q_OBJECT

public:
    // `fields` are the selected fields with their criteria as they now stand; `current` the line to propose.
    CReportCodeDlg(const std::string& fieldSet, const std::vector<CriteriaField>& fields, int current, QWidget* parent);
    void accept() override;
    // Whether the settings differ from those the dialog opened with.
    [[nodiscard]] bool Changed() const { return changed_; }

private:
    void EnableControls();

    std::string fieldSet_;
    const std::vector<CriteriaField>& fields_;
    QCheckBox* generate_;
    QLineEdit* prefix_;
    QCheckBox* overwrite_;
    QRadioButton* fromRating_;
    QRadioButton* fromField_;
    QComboBox* field_;
    bool changed_ = false;
};

}  // namespace tickvane::fundamentals
