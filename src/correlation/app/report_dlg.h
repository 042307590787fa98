#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "correlation/engine/report_reader.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;
class QPushButton;
class QRadioButton;

namespace tickvane::shared {
class CFmtNumberEdit;
}

namespace tickvane::correlation {

// The report of the last run: the Source A tickers, and the kept correlations of the one selected.
class CReportDlg : public QDialog {
public:
    explicit CReportDlg(QWidget* parent = nullptr);
    ~CReportDlg() override;

    // False when the report or the master table cannot be read; the dialog has said so then.
    [[nodiscard]] bool CanOpen() const { return reader_.has_value(); }

private:
    // False, and said, when the master table or the report cannot be read.
    [[nodiscard]] bool OpenReport(QWidget* parent);
    // The Source A tickers and the lines of the chosen one.
    void MakeLists();
    // The command buttons, in their column.
    [[nodiscard]] QVBoxLayout* MakeButtons();
    void ShowTicker();
    void SwitchOrder();
    void Chart();
    void ShowInTickerManager();
    void ViewSettings();
    void Print();
    [[nodiscard]] std::string SelectedTicker() const;
    [[nodiscard]] std::vector<std::string> SelectedPartners() const;

    std::optional<ReportReader> reader_;
    std::unique_ptr<Descriptions> descriptions_;
    ReportOrder order_ = ReportOrder::Descending;
    std::vector<Correlation> shown_;
    QListWidget* tickers_ = nullptr;
    QListWidget* lines_ = nullptr;
    QLabel* caption_ = nullptr;
    QPushButton* sort_ = nullptr;
    QPushButton* chart_ = nullptr;
};

// Which part of the report to print.
class CPrintReportDlg : public QDialog {
public:
    CPrintReportDlg(ReportReader& reader, const std::string& selected, QWidget* parent = nullptr);

    [[nodiscard]] const PrintRequest& Request() const { return request_; }
    void accept() override;

private:
    // Which Source A tickers are printed, `selected` chosen.
    QGroupBox* MakeTickers(const std::string& selected);
    // Which of their correlations are printed.
    QGroupBox* MakeRange();

    ReportReader& reader_;
    PrintRequest request_;
    QLineEdit* typed_ = nullptr;
    QRadioButton* byTyped_ = nullptr;
    QRadioButton* bySelection_ = nullptr;
    QRadioButton* all_ = nullptr;
    QListWidget* list_ = nullptr;
    QCheckBox* settings_ = nullptr;
    QRadioButton* allRange_ = nullptr;
    QRadioButton* above_ = nullptr;
    QRadioButton* below_ = nullptr;
    QRadioButton* tails_ = nullptr;
    shared::CFmtNumberEdit* aboveValue_ = nullptr;
    shared::CFmtNumberEdit* belowValue_ = nullptr;
    shared::CFmtNumberEdit* lowTail_ = nullptr;
    shared::CFmtNumberEdit* highTail_ = nullptr;
};

// Writes PAIRLR.RPT and hands it to the message viewer to print.
void PrintReport(QWidget* parent, ReportReader& reader, Descriptions& descriptions, const PrintRequest& request);

// The lines that say which source of a run came up empty.
class CSourceTickerErrorDlg : public QDialog {
public:
    CSourceTickerErrorDlg(const std::vector<std::string>& lines, QWidget* parent = nullptr);
};

}  // namespace tickvane::correlation
