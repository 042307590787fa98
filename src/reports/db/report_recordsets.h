#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/log.h"
#include "reports/db/database_error.h"
#include "reports/db/recordset.h"
#include "reports/db/recordset_base.h"
#include "reports/db/report_layouts.h"

// The report recordset family: one class for each list layout, all filled the same way from the stored query of a
// report's upper or lower list.
namespace tickvane::reports::db {

// The title of a report, and the first header line of the market log, when the day has no rows.
inline constexpr std::string_view kNoData = "No Data";

// The cells of a report list, row by row, as the list shows them.
struct ReportList {
    std::vector<std::vector<std::string>> rows;

    // Column 0 starts a new row; any other column sets a cell of the last row.
    void PutListItem(int column, std::string text);
};

class ReportRecordset : public RecordsetBase {
public:
    explicit ReportRecordset(LayoutId layout);

    // Reads the list's rows into `list`, each value shown with the format of its list column (-1 past `formats`).
    // The Date column is never shown: its text becomes the report date. Failed when the query does not open or a
    // row cannot be read; the error is logged, and shown with Show::Yes.
    [[nodiscard]] Status FillReportList(platform::Show show, ReportList& list, int code, bool upper, Period period,
                                        std::span<const int> formats);

    // "No Data" after a fill without rows, else the report date, "  --  " and the period.
    [[nodiscard]] std::string GetReportTitle() const;

    [[nodiscard]] int RowsRead() const { return rowsRead_; }
    [[nodiscard]] const std::string& ReportDateText() const { return reportDate_; }

    [[nodiscard]] ReportFile GetDefaultDBName() const override;

    // The stored query of the list: the code and "u" or "l".
    [[nodiscard]] virtual std::string GetDefaultSQL() const;

protected:
    // The statement that reads the list: by default every column of the stored query.
    [[nodiscard]] virtual std::string SelectStatement() const;
    [[nodiscard]] virtual std::string CellText(std::string_view column, const Value& value, int format) const;
    [[nodiscard]] int Code() const { return code_; }
    [[nodiscard]] bool IsUpper() const { return upper_; }
    [[nodiscard]] Period GetPeriod() const { return period_; }

private:
    std::vector<Column> columns_;
    Period period_ = Period::Daily;
    bool upper_ = true;
    std::string reportDate_;
    int code_ = 0;
    int rowsRead_ = 0;
};

// A member of the family that is no more than its layout.
template <LayoutId Layout>
class LayoutRecordset : public ReportRecordset {
public:
    LayoutRecordset() : ReportRecordset(Layout) {}
};

using CStockRpt4ColA = LayoutRecordset<LayoutId::StockRpt4ColA>;
using CStockRpt4ColB = LayoutRecordset<LayoutId::StockRpt4ColB>;
using CStockRpt5Col = LayoutRecordset<LayoutId::StockRpt5Col>;
using CStockRpt6Col = LayoutRecordset<LayoutId::StockRpt6Col>;
using CSigRvwRpt = LayoutRecordset<LayoutId::SigRvwRpt>;
using CGroupRpt4Col = LayoutRecordset<LayoutId::GroupRpt4Col>;
using CGroupRpt5Col = LayoutRecordset<LayoutId::GroupRpt5Col>;
using CSectorRpt3Col = LayoutRecordset<LayoutId::SectorRpt3Col>;
using CSectorRpt4Col = LayoutRecordset<LayoutId::SectorRpt4Col>;
using CGSAnalysis = LayoutRecordset<LayoutId::GSAnalysis>;
using CMutual2ColRpt = LayoutRecordset<LayoutId::Mutual2ColRpt>;
using CMutual3ColRpt = LayoutRecordset<LayoutId::Mutual3ColRpt>;
using CMutual6ColRpt = LayoutRecordset<LayoutId::Mutual6ColRpt>;
using CMutual7ColRpt = LayoutRecordset<LayoutId::Mutual7ColRpt>;
using CMutualVARRpt = LayoutRecordset<LayoutId::MutualVARRpt>;
using CMutualROIRpt = LayoutRecordset<LayoutId::MutualROIRpt>;
using CMutualRankingRpt = LayoutRecordset<LayoutId::MutualRankingRpt>;

// The group and sector period returns, which only the weekly database holds.
class CROIRpts : public ReportRecordset {
public:
    CROIRpts() : ReportRecordset(LayoutId::ROIRpts) {}
    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Weekly; }
};

// Trend-line breakouts: one list, whichever is asked for, and the kind of ticker as a word.
class CTrendline : public ReportRecordset {
public:
    CTrendline() : ReportRecordset(LayoutId::Trendline) {}
    [[nodiscard]] std::string GetDefaultSQL() const override;

protected:
    [[nodiscard]] std::string CellText(std::string_view column, const Value& value, int format) const override;
};

// The word for a trend-line ticker kind letter; empty for any other letter.
[[nodiscard]] std::string_view TickerKindWord(std::string_view letter);

// The expert-rating stock reports, whose query is built from the rating criterion.
class CStockERRpt : public ReportRecordset {
public:
    CStockERRpt() : ReportRecordset(LayoutId::StockERRpt) {}

    // `comparison` is ">=" or "="; any other text fails without a query.
    [[nodiscard]] Status FillReportList(platform::Show show, ReportList& list, int code, bool upper, Period period,
                                        std::span<const int> formats, std::string_view comparison, int threshold);

    [[nodiscard]] std::string GetDefaultSQL() const override;

protected:
    [[nodiscard]] std::string SelectStatement() const override { return GetDefaultSQL(); }

private:
    std::string comparison_ = ">=";
    int threshold_ = 0;
};

// The statistics line of the group/sector analysis reports.
class CGSStats : public RecordsetBase {
public:
    // Leaves "Score  %d+  %d-    Delta  %d+  %d-    Ave Delta  %d+  %d-" in `text`, or an empty text.
    [[nodiscard]] Status FormatStats(platform::Show show, int code, Period period, std::string& text);
    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFileOf(period_); }

private:
    Period period_ = Period::Daily;
};

// The signal ratio line of the weighted rating action reports.
class CWALsignal : public RecordsetBase {
public:
    // Leaves "Up - Down Signal Ratio  %d - %d" in `text`, or an empty text when there is no row.
    [[nodiscard]] Status FormatSignalRatio(platform::Show show, int code, Period period, std::string& text);
    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFileOf(period_); }

private:
    Period period_ = Period::Daily;
};

}  // namespace tickvane::reports::db
