#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "reports/db/recordset.h"

// The columns of each report list layout, in the order that its stored queries return them. One layout serves every
// report whose lists look alike; the report's own value columns (Variable, Variable1, Variable2) take their heading
// from the report.
namespace tickvane::reports::db {

struct LayoutColumn {
    std::string_view name;
    ColumnKind kind;
    std::string_view heading;  // empty for Date and for the report's own value columns
    short size;                // in widths of the letter X; room for the heading, and 2 to spare for text
    short format;              // display format; signed values never use 0, 3 or 4
};

enum class LayoutId {
    StockRpt4ColA,
    StockRpt4ColB,
    StockRpt5Col,
    StockRpt6Col,
    StockERRpt,
    SigRvwRpt,
    Trendline,
    GroupRpt4Col,
    GroupRpt5Col,
    SectorRpt3Col,
    SectorRpt4Col,
    ROIRpts,
    GSAnalysis,
    Mutual2ColRpt,
    Mutual3ColRpt,
    Mutual6ColRpt,
    Mutual7ColRpt,
    MutualVARRpt,
    MutualROIRpt,
    MutualRankingRpt,
    MarketLog,
    SectorRotation,
};

struct ReportLayout {
    std::string_view className;
    std::span<const LayoutColumn> columns;
};

[[nodiscard]] const ReportLayout& LayoutOf(LayoutId id);

// The bound columns of a layout, for reading.
[[nodiscard]] std::vector<Column> BoundColumns(LayoutId id);

// The name of the column that holds the report date and is never shown.
inline constexpr std::string_view kDateColumn = "Date";

}  // namespace tickvane::reports::db
