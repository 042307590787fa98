#pragma once

#include <QDialog>

#include "fundamentals/engine/scan_file_run.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace tickvane::shared {
class CFmtNumberEdit;
}

namespace tickvane::fundamentals {

// A scan file's path with a Browse button beside it, starting at [ScanFile] FileName.
class ScanFilePicker : public QWidget {
    Q_OBJECT

public:
    explicit ScanFilePicker(QWidget* parent);
    [[nodiscard]] platform::Path File() const;
    void SetFile(const platform::Path& file);
    [[nodiscard]] QLineEdit* Edit() const { return edit_; }

private:
    void Browse();

    QLineEdit* edit_;
};

// What one scan-file run does; OK saves it to [ScanFile] once it can run.
class CProcessScanFileDlg : public QDialog {
    Q_OBJECT

public:
    CProcessScanFileDlg(const ScanFileJob& job, QWidget* parent);
    [[nodiscard]] const ScanFileJob& Job() const { return job_; }
    void accept() override;

private:
    void EnableReportList();

    ScanFileJob job_;
    ScanFilePicker* file_;
    QCheckBox* import_;
    QCheckBox* rank_;
    QCheckBox* addTickers_;
    QCheckBox* reportList_;
    QComboBox* listName_;
    QCheckBox* clearList_;
    QGroupBox* order_;
    QRadioButton* scanOrder_;
    QRadioButton* ratingOrder_;
    QRadioButton* alphabetical_;
    shared::CFmtNumberEdit* limit_;
};

// The questions of a scan-file run that need a dialog of their own: missing tickers, and the first date of those
// added.
class ScanFileDialogs : public ScanFileQuestions {
public:
    explicit ScanFileDialogs(QWidget* parent) : parent_(parent) {}
    MissingTickersAnswer AskMissingTickers(const MissingTickers& missing) override;
    std::optional<marketdb::BusinessDay> AskStartDate() override;

private:
    QWidget* parent_;
};

// The scan file whose fields become the selected fields.
class CImportScanFieldsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CImportScanFieldsDlg(QWidget* parent);
    [[nodiscard]] platform::Path File() const { return file_->File(); }
    // Whether the selected fields are cleared first.
    [[nodiscard]] bool ClearFirst() const;
    void accept() override;

private:
    ScanFilePicker* file_;
    QCheckBox* clear_;
};

}  // namespace tickvane::fundamentals
