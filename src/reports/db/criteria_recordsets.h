#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "reports/db/database_error.h"
#include "reports/db/database_files.h"
#include "reports/db/recordset_base.h"

// The global and per-report criteria: for the next generation (edited by the viewer, read by the generator) and
// those that the last generation ran with.
namespace tickvane::reports::db {

// Whether the criteria of the last or of the next generation are meant.
enum class Generation { Last, Next };

// One row of GlobalCriteria or NewGlobalCriteria; the last two fields are the new table's alone.
struct GlobalCriteria {
    std::string period;
    float priceCeiling = 0;
    float priceFloor = 0;
    std::int32_t volume = 0;
    std::string stockList;
    std::string groupList;
    std::string mutualList;
    std::string secIndex;
    float interest = 0;
    short percentChg = 0;
    std::string mktList;
    short prtCriteria = 0;
    short prtPages = 0;
};

// The criteria of the last generation. Its first row is the daily one, the second the weekly one.
class CGlobalSet : public RecordsetBase {
public:
    [[nodiscard]] Status LoadRow(platform::Show show, Period period, GlobalCriteria& row);
    // Writes every field but the period and the new table's print fields.
    [[nodiscard]] Status SaveRow(platform::Show show, Period period, const GlobalCriteria& row);
    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Catalog; }
};

// The criteria of the next generation, with the print options. The generator keeps the loaded row for its run.
class CNewGlobalSet : public RecordsetBase {
public:
    [[nodiscard]] Status LoadRow(platform::Show show, Period period, GlobalCriteria& row);
    [[nodiscard]] Status SaveRow(platform::Show show, Period period, const GlobalCriteria& row);

    // Loads the period's row into Criteria().
    [[nodiscard]] Status LoadPeriod(platform::Show show, Period period);
    [[nodiscard]] const GlobalCriteria& Criteria() const { return loaded_; }

    // The daily row's PrtCriteria and PrtPages, and the weekly row's PrtPages, the global page override.
    [[nodiscard]] Status GetPrintOptions(platform::Show show, int& printCriteria, int& dailyPages, int& weeklyPages);

    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Catalog; }

private:
    GlobalCriteria loaded_;
};

struct CriteriaListRow {
    std::string description;
    std::string value;  // a blank for a negative constant
};

// The per-report criteria that the last generation ran with.
class CCurrentCriteriaSet : public RecordsetBase {
public:
    [[nodiscard]] Status FillCriteriaList(platform::Show show, std::vector<CriteriaListRow>& rows, int code,
                                          int folder);
    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Catalog; }
};

struct CriterionLimits {
    short high = 0;
    short low = 0;
    short defaultValue = 0;
    short constant = 0;
};

// Report code 500 stands for the market log's constants of the access computation.
inline constexpr int kAccessConstantsCode = 500;
inline constexpr int kAccessConstantsFirstIndex = 17;

// The per-report criteria for the next generation.
class CRptCriteriaSet : public RecordsetBase {
public:
    // Appends the descriptions and puts the values at index 0 on, or 17 on for code 500, growing `values` as
    // needed. `lastIndex` is the last index written, one less than the first without rows.
    [[nodiscard]] Status LoadConstants(platform::Show show, std::vector<std::string>& descriptions, int code,
                                       int folder, std::vector<CriterionLimits>& values, int& lastIndex);

    // Writes `constants` back, from the same index, into the same rows, in one transaction.
    [[nodiscard]] Status SaveConstants(platform::Show show, int code, int folder, std::span<const short> constants);

    // Entry 0 of both stays empty; values are "%4d", empty when negative.
    [[nodiscard]] Status GetCriteriaText(platform::Show show, std::vector<std::string>& descriptions,
                                         std::vector<std::string>& values, int code, int folder);

    // The comparison (">=" or "=") and threshold of the expert-rating report 25 or 41 for the upper or lower list.
    [[nodiscard]] Status GetERCriterion(platform::Show show, int code, bool upper, std::string& comparison,
                                        int& threshold);

    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Catalog; }
};

// A row of a per-report criteria table, as the generator reads it.
struct CriteriaTableRow {
    short id = 0;
    std::string description;
    short high = 0;
    short low = 0;
    short defaultValue = 0;
    short constant = 0;
    std::string rptCode;
    std::string type;
};

// A whole per-report criteria table of one period: the generator's constant n is the constant of its n-th row,
// and after a run it stores the constants it used into the last generation's table.
class CCriteriaTable : public RecordsetBase {
public:
    explicit CCriteriaTable(Generation generation) : generation_(generation) {}

    // Every row, in table order.
    [[nodiscard]] Status LoadRows(platform::Show show, Period period, std::vector<CriteriaTableRow>& rows);

    // Sets the constant of each row named by its ID, in one transaction.
    [[nodiscard]] Status SaveConstants(platform::Show show, Period period,
                                       std::span<const std::pair<short, short>> constants);

    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Catalog; }

private:
    Generation generation_;
};

// The SELECT of a report's criteria; empty for a folder and code that have none.
[[nodiscard]] std::string CriteriaSelect(Generation generation, int code, int folder);

}  // namespace tickvane::reports::db
