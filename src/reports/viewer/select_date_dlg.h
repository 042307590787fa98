#pragma once

#include <QDialog>

#include "reports/db/report_databases.h"

class QListWidget;
class QPushButton;

namespace tickvane::reports::viewer {

// Picks the day that the market log (code 11) or the sector rotation shows, among the days that the market log
// holds, newest first. OK stores the day as the chosen one; with no day to choose, OK is off.
class CSelectDateDlg : public QDialog {
    Q_OBJECT

public:
    // `databases` must outlive the dialog.
    CSelectDateDlg(int code, db::CRptDatabases& databases, QWidget* parent = nullptr);

    void accept() override;

    [[nodiscard]] const std::string& ChosenDate() const { return chosen_; }

private:
    db::CRptDatabases& databases_;
    QListWidget* dates_;
    QPushButton* ok_;
    std::string chosen_;
};

}  // namespace tickvane::reports::viewer
