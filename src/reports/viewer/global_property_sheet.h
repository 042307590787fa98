#pragma once

#include "reports/db/criteria_recordsets.h"
#include "reports/db/report_databases.h"
#include "reports/db/trend_score_sets.h"
#include "reports/viewer/engine/selection_choices.h"
#include "reports/viewer/rpt_property_sheet.h"
#include "shared/controls/property_sheet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tickvane::reports::viewer {

// Which tickers, lists, markets and indices the next daily or weekly generation draws from, and its filters.
class CGlobalSelectionPage : public shared::PropertyPage {
    Q_OBJECT

public:
    // `row` must outlive the page, which writes into it on Apply.
    CGlobalSelectionPage(db::Period period, db::GlobalCriteria& row, const SelectionChoices& choices,
                         QWidget* parent = nullptr);

    [[nodiscard]] bool Apply() override;

private:
    db::Period period_;
    db::GlobalCriteria& row_;
    QComboBox* stock_;
    QComboBox* group_;
    QComboBox* mutual_;
    QComboBox* market_ = nullptr;
    QComboBox* index_;
    QLineEdit* ceiling_;
    QLineEdit* floor_;
    QLineEdit* volume_;
    QCheckBox* access_ = nullptr;
    QLineEdit* interest_ = nullptr;
};

// The trend score constants of the next daily or weekly generation, and its %Chg period.
class CGlobalConstantsPage : public StoringPage {
    Q_OBJECT

public:
    CGlobalConstantsPage(db::Period period, db::GlobalCriteria& row, QWidget* parent = nullptr);

protected:
    [[nodiscard]] bool Store() override;

private:
    void ShowSelected();
    void TakeValues();

    db::Period period_;
    db::GlobalCriteria& row_;
    db::TrendConstantsPage constants_;
    QListWidget* list_;
    QLabel* low_;
    QLabel* high_;
    QLabel* default_;
    std::array<QLineEdit*, 3> values_{};  // stock, group, sector
    QLineEdit* percentChg_;
};

// Whether reports print their criteria, and the page count that may override each report's own.
class CGlobalPrintPage : public shared::PropertyPage {
    Q_OBJECT

public:
    CGlobalPrintPage(db::GlobalCriteria& daily, db::GlobalCriteria& weekly, QWidget* parent = nullptr);

    [[nodiscard]] bool Apply() override;

private:
    db::GlobalCriteria& daily_;
    db::GlobalCriteria& weekly_;
    QRadioButton* criteriaYes_;
    QRadioButton* overridePages_;
    QLineEdit* pages_;
};

class CGlobalPropertySheet : public shared::PropertySheet {
    Q_OBJECT

public:
    // `databases` must outlive the sheet.
    explicit CGlobalPropertySheet(db::CRptDatabases& databases, QWidget* parent = nullptr);

    // Reads both rows of the next generation's criteria; false, with the error shown, when they cannot be read.
    [[nodiscard]] bool Load();

    // Applies the pages and saves both rows, for Apply as for OK.
    [[nodiscard]] bool ApplyAll() override;

private:
    db::CRptDatabases& databases_;
    db::GlobalCriteria daily_;
    db::GlobalCriteria weekly_;
};

}  // namespace tickvane::reports::viewer
