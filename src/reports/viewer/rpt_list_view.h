#pragma once

#include <QTreeView>
#include <string>
#include <vector>

#include "reports/db/report_loader.h"
#include "reports/print/report_pages.h"
#include "reports/viewer/report_list_model.h"

namespace tickvane::reports::viewer {

class CLecternDoc;

// The report list: one report of the report databases at a time, its columns as the catalogue defines them, and
// the commands on its rows. Column widths that the user changes are stored for the report whose columns show.
class CRptListView : public QTreeView {
    Q_OBJECT

public:
    // `document` must outlive the view.
    explicit CRptListView(CLecternDoc& document, QWidget* parent = nullptr);
    ~CRptListView() override;

    // Shows report `code` of tree folder `folder`; the market log and the sector rotation ask for their date
    // first. While busy, nothing is shown: the generator holds the databases.
    void ShowReport(int folder, int code, db::ListChoice choice);
    void ClearList();
    // Has the viewer's engine store the widths that the person changed, if any: the list does so before it shows
    // another report or prints, and the frame as its window closes.
    void SaveColumnWidths();
    void LoadScreenFont();
    void SetBusy(bool busy);
    // What the empty list says to do next, until a report with rows shows.
    void ShowHint(QString hint);
    [[nodiscard]] const QString& Hint() const { return hint_; }

    [[nodiscard]] bool HasSelection() const;
    [[nodiscard]] bool HasRows() const;
    // Whether the ticker commands apply: rows are selected in a report whose first column holds tickers.
    [[nodiscard]] bool CanChart() const;
    [[nodiscard]] bool CanBuildList() const;

    // The shown report, 0 when none; and the report whose columns show, also without rows.
    [[nodiscard]] int CurrentCode() const { return currentCode_; }
    [[nodiscard]] int ColumnsCode() const { return columnsCode_; }
    [[nodiscard]] const ReportListModel& Model() const { return model_; }

    void OnChart();
    void OnFundamentals();
    void OnBuildReportList();
    void OnPrint();

    // The shown report as it prints, with the print options of the catalogue.
    [[nodiscard]] print::PrintedReport PrintedReport();

protected:
    void paintEvent(QPaintEvent* event) override;

signals:
    // The title pane should show this many lines.
    void TitleLinesWanted(int lines);
    void SelectionChanged();

private:
    [[nodiscard]] std::vector<std::string> SelectedTickers() const;
    [[nodiscard]] int LetterWidth() const;
    [[nodiscard]] bool ChooseDate(int code);
    void Show(db::LoadedReport report, int folder, int code, db::ListChoice choice);
    void SizeColumns();
    void UpdateTitles(const db::LoadedReport& report, db::ListChoice choice);

    CLecternDoc& document_;
    ReportListModel model_;
    QFont font_;
    int currentCode_ = 0;
    int currentFolder_ = 0;
    db::ListChoice currentChoice_ = db::ListChoice::Report;
    db::LoadedReport shown_;  // the shown report's titles and headings; its rows live in the model
    QString hint_;
    int columnsCode_ = 0;
    bool widthsChanged_ = false;
    bool sizing_ = false;
    bool busy_ = false;
    int titleLines_ = 3;
};

}  // namespace tickvane::reports::viewer
