#pragma once

#include <utility>

#include "reports/db/report_databases.h"
#include "reports/viewer/engine/constants_editor.h"
#include "shared/controls/property_sheet.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tickvane::reports::viewer {

// A page that stores what it shows whenever the user leaves it for another tab, as well as on OK; after Cancel it
// stores nothing.
class StoringPage : public shared::PropertyPage {
    Q_OBJECT

public:
    using PropertyPage::PropertyPage;

    [[nodiscard]] bool Apply() override { return cancelled_ || Store(); }
    void Cancel() override { cancelled_ = true; }

protected:
    // Checks and stores the page; false keeps it open.
    [[nodiscard]] virtual bool Store() = 0;
    void hideEvent(QHideEvent* event) override;

private:
    bool cancelled_ = false;
};

// The constants of the next generation for one report, within each criterion's limits.
class CRptParmsPage : public StoringPage {
    Q_OBJECT

public:
    CRptParmsPage(db::CRptDatabases& databases, int code, int folder, QWidget* parent = nullptr);

protected:
    [[nodiscard]] bool Store() override;

private:
    void ShowSelected();
    void TakeValue();

    db::CRptDatabases& databases_;
    ConstantsEditor editor_;
    QListWidget* list_;
    QLabel* low_;
    QLabel* high_;
    QLabel* default_;
    QLineEdit* value_;
    QPushButton* reset_;
};

// Whether the report's lists are printed by Print All, and how many pages.
class CRptPrintPage : public StoringPage {
    Q_OBJECT

public:
    CRptPrintPage(db::CRptDatabases& databases, int code, QWidget* parent = nullptr);

    [[nodiscard]] bool Upper() const { return upper_; }
    [[nodiscard]] bool Lower() const { return lower_; }

protected:
    [[nodiscard]] bool Store() override;

private:
    db::CRptDatabases& databases_;
    int code_;
    bool upper_ = false;
    bool lower_ = false;
    bool hasLower_ = false;
    QCheckBox* upperBox_;
    QCheckBox* lowerBox_;
    QRadioButton* all_;
    QRadioButton* some_;
    QLineEdit* pages_;
};

class CRptPropertySheet : public shared::PropertySheet {
    Q_OBJECT

public:
    // `databases` must outlive the sheet.
    CRptPropertySheet(db::CRptDatabases& databases, int code, int folder, QWidget* parent = nullptr);

    // The upper and lower print flags as they stand.
    [[nodiscard]] std::pair<bool, bool> PrintFlags() const { return {print_->Upper(), print_->Lower()}; }

private:
    CRptPrintPage* print_;
};

// A whole number as the value boxes read it: anything else is 0.
[[nodiscard]] int ReadWholeNumber(const QString& text);

}  // namespace tickvane::reports::viewer
