#pragma once

#include <array>
#include <span>
#include <string>

#include "platform/log.h"
#include "reports/db/database_error.h"
#include "reports/db/recordset_base.h"
#include "reports/db/report_recordsets.h"

// The two summary reports of the market log database, both of the day chosen in SelectDate.
namespace tickvane::reports::db {

inline constexpr std::size_t kBarWidth = 12;

// A bar of `units` characters, at most 12: bearish bars grow from the right, bullish ones from the left.
[[nodiscard]] std::string BearishBar(int units);
[[nodiscard]] std::string BullishBar(int units);

// The header lines of the screen (three) or of the printer (four).
enum class HeaderLayout { Screen, Print };

// The market log: 16 rows of indicator bars and the header lines above them.
class CMarketLog : public RecordsetBase {
public:
    // Fills the rows and the header lines. A day without a record leaves the list empty and the first header line
    // "No Data".
    [[nodiscard]] Status FillReportList(platform::Show show, ReportList& list, int code,
                                        HeaderLayout layout = HeaderLayout::Screen);

    // Only the printer's four header lines.
    [[nodiscard]] Status PrintLog(platform::Show show);

    [[nodiscard]] const std::array<std::string, 4>& HeaderLines() const { return headers_; }
    [[nodiscard]] int RowsRead() const { return rowsRead_; }

    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::MarketLog; }

private:
    [[nodiscard]] Status Read(platform::Show show, ReportList* list, HeaderLayout layout);

    std::array<std::string, 4> headers_;
    int rowsRead_ = 0;
};

// The sector rotation: one row for each sector, with the bars of its bearish and bullish counts.
class CSectorRotation : public RecordsetBase {
public:
    [[nodiscard]] Status FillReportList(platform::Show show, ReportList& list, int code, std::span<const int> formats);

    // The report date, or "No Data" when no row was read.
    [[nodiscard]] std::string GetReportTitle() const;
    [[nodiscard]] int RowsRead() const { return rowsRead_; }

    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::MarketLog; }

private:
    std::string reportDate_;
    int rowsRead_ = 0;
};

}  // namespace tickvane::reports::db
