#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "marketdb/calendar/days.h"
#include "news/engine/news_download.h"
#include "news/engine/news_settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tickvane::shared {
class CFmtDateEdit;
class CFmtNumberEdit;
}  // namespace tickvane::shared

// The news program's dialogs. Each builds a value; what it means is the engine's.
namespace tickvane::news {

// The data service, its network, the connection attempts and the timeout, as qorcom.ini keeps them.
class SetupDialog : public QDialog {
    Q_OBJECT

public:
    explicit SetupDialog(QWidget* parent);
    void accept() override;

private:
    void FillNetworks();
    [[nodiscard]] std::string ChosenNetwork() const;

    QLabel* service_;
    QComboBox* network_;
    shared::CFmtNumberEdit* retries_;
    shared::CFmtNumberEdit* timeout_;
    std::string current_;
};

// What to download headlines for: a user list or typed tickers, today's or those before a day.
class DownloadHeadlinesDialog : public QDialog {
    Q_OBJECT

public:
    DownloadHeadlinesDialog(QWidget* parent, const std::string& list, const std::string& tickers);
    [[nodiscard]] HeadlineSource Source() const;
    void accept() override;

private:
    void Enable();

    QRadioButton* fromList_;
    QRadioButton* fromTickers_;
    QComboBox* list_;
    QLineEdit* tickers_;
    QRadioButton* today_;
    QRadioButton* history_;
    shared::CFmtDateEdit* before_;
};

// The news path, checked entry by entry; a missing directory may be made.
class NewsPathDialog : public QDialog {
    Q_OBJECT

public:
    explicit NewsPathDialog(QWidget* parent);
    [[nodiscard]] const std::vector<platform::Path>& Directories() const { return directories_; }
    void accept() override;

private:
    QLineEdit* path_;
    std::vector<platform::Path> directories_;
};

class PurgeDialog : public QDialog {
    Q_OBJECT

public:
    PurgeDialog(QWidget* parent, marketdb::BusinessDay day);
    [[nodiscard]] marketdb::BusinessDay Day() const;
    [[nodiscard]] bool Compact() const;

    // Refuses an empty date, which would purge nothing without saying so.
    void accept() override;

private:
    shared::CFmtDateEdit* date_;
    QCheckBox* compact_;
};

class ChartPostingDialog : public QDialog {
    Q_OBJECT

public:
    ChartPostingDialog(QWidget* parent, ChartPosting posting);
    [[nodiscard]] ChartPosting Posting() const;

private:
    QButtonGroup* choices_;
};

// The tickers to insert under a list's top; each must be in the master table.
class InsertTickerDialog : public QDialog {
    Q_OBJECT

public:
    InsertTickerDialog(QWidget* parent, const std::string& listName);
    [[nodiscard]] std::vector<std::string> Tickers() const;
    void accept() override;

private:
    QLineEdit* tickers_;
};

// Find in headlines, modeless: its Find Next asks the headline pane to search.
struct FindRequest {
    QString text;
    bool down = true;
    bool matchCase = false;
    bool articles = false;
};

class FindDialog : public QDialog {
    Q_OBJECT

public:
    FindDialog(QWidget* parent, const FindRequest& start);
    [[nodiscard]] FindRequest Request() const;

signals:
    void FindNext();

private:
    QLineEdit* text_;
    QRadioButton* up_;
    QCheckBox* matchCase_;
    QCheckBox* articles_;
};

}  // namespace tickvane::news
