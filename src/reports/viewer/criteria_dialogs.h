#pragma once

#include <QDialog>

#include "reports/db/criteria_recordsets.h"
#include "reports/db/report_databases.h"

class QFormLayout;
class QTreeWidget;

// The read-only dialogs that show with which criteria, constants and selection the last generation made a report.
namespace tickvane::reports::viewer {

// What the three dialogs share: the report's criteria list, the fields below it and OK and Cancel.
class CCriteriaDlg : public QDialog {
    Q_OBJECT

protected:
    CCriteriaDlg(db::CRptDatabases& databases, int code, int folder, const QString& caption, QWidget* parent);

    void FillCriteria(int code);
    enum class FieldKind { Text, Number };
    void AddField(const QString& label, const QString& value, FieldKind kind = FieldKind::Text);
    [[nodiscard]] db::GlobalCriteria SelectionRow() const;

    db::CRptDatabases& databases_;
    int code_;
    int folder_;
    QTreeWidget* criteria_;
    QFormLayout* fields_;
};

// Stock, group and sector folders: the criteria, the trend score constants and the selection settings.
class CStockCriteriaDlg : public CCriteriaDlg {
    Q_OBJECT

public:
    CStockCriteriaDlg(db::CRptDatabases& databases, int code, int folder, QWidget* parent = nullptr);
};

class CMutualCriteriaDlg : public CCriteriaDlg {
    Q_OBJECT

public:
    CMutualCriteriaDlg(db::CRptDatabases& databases, int code, int folder, QWidget* parent = nullptr);
};

// The summary folder; the market log shows its access constants above its own criteria.
class CSummaryCriteriaDlg : public CCriteriaDlg {
    Q_OBJECT

public:
    CSummaryCriteriaDlg(db::CRptDatabases& databases, int code, int folder, QWidget* parent = nullptr);
};

// Shows the dialog of the report's folder modally.
void ShowCurrentCriteria(db::CRptDatabases& databases, int code, int folder, QWidget* parent);

}  // namespace tickvane::reports::viewer
