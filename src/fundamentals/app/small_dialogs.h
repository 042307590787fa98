#pragma once

#include <QDialog>
#include <string>

#include "fundamentals/engine/report_list.h"
#include "marketdb/calendar/days.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTextEdit;

namespace tickvane::shared {
class CFmtDateEdit;
}

// The small dialogs of the fundamentals program. Each opens centred on its parent; a refused OK says why, puts the
// focus on the control concerned and stays open.
namespace tickvane::fundamentals {

// One line of text, as long as `limit` allows.
class CInputDlg : public QDialog {
    Q_OBJECT

public:
    CInputDlg(const QString& title, const QString& prompt, const QString& text, int limit, QWidget* parent);
    // Typing goes on after the text instead of replacing it.
    void SetCaretAtEnd();
    [[nodiscard]] std::string Text() const;

private:
    QLineEdit* edit_;
    bool caretAtEnd_ = false;
};

// Chooses a report list to chart, or to delete.
class CChartListDlg : public QDialog {
    Q_OBJECT

public:
    CChartListDlg(const std::string& strategy, QWidget* parent);
    // False when there is no report list: the dialog said so.
    [[nodiscard]] bool HasLists() const { return hasLists_; }
    void accept() override;

private:
    void DeleteList();

    QListWidget* lists_;
    bool hasLists_ = false;
};

// The first date of the tickers that a scan file adds to the master table.
class CAddTickersDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAddTickersDlg(QWidget* parent);
    [[nodiscard]] marketdb::BusinessDay StartDate() const { return startDate_; }
    void accept() override;

private:
    shared::CFmtDateEdit* date_;
    marketdb::BusinessDay startDate_;
};

// The name and content of the list that Build List makes from the report.
class CBuildListDlg : public QDialog {
    Q_OBJECT

public:
    CBuildListDlg(const std::string& strategy, int selectedItems, QWidget* parent);
    [[nodiscard]] const BuildListSettings& Settings() const { return settings_; }
    void accept() override;

private:
    std::string strategy_;
    QComboBox* name_;
    QRadioButton* all_;
    QRadioButton* selected_;
    QCheckBox* chart_;
    BuildListSettings settings_;
};

// The list that a strategy's fields are ranked against, when the stored one is gone.
class CListNeededDlg : public QDialog {
    Q_OBJECT

public:
    CListNeededDlg(const std::string& proposal, const std::string& displayName, const std::string& strategyLine,
                   QWidget* parent);
    [[nodiscard]] std::string List() const { return list_; }
    void accept() override;

private:
    QComboBox* lists_;
    std::string list_;
};

// The tickers to take out of the report.
class CRemoveTickersDlg : public QDialog {
    Q_OBJECT

public:
    CRemoveTickersDlg(const std::string& tickers, QWidget* parent);
    [[nodiscard]] std::string Tickers() const;

private:
    QLineEdit* edit_;
};

// A hint after a step; says whether "No longer show this screen" was ticked.
[[nodiscard]] bool ShowHint(QWidget* parent, const QString& caption, const QStringList& lines);

// The user lists of the home, without those whose names begin with '$'.
[[nodiscard]] QStringList UserListNames();

}  // namespace tickvane::fundamentals
