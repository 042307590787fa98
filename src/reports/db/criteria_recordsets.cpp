/*
 * Loads, lists and saves the criteria constants of the reports and the global criteria, for two
 * generations of tables. For a report's criteria, CriteriaSelect turns code and folder into a
 * SELECT, CriteriaRowsOf runs it, and the calling method copies the rows out. Constants pass to
 * and from the caller by position, so loading and saving must use the same SELECT and the same
 * starting index. The global criteria are found by row position instead, daily first and weekly
 * second, with one loader and one saver shared by both generations.
 */
#include "reports/db/criteria_recordsets.h"

#include <array>

#include <fmt/printf.h>

#include "reports/db/catalogue.h"
#include "reports/db/recordset.h"

namespace tickvane::reports::db {

namespace {

// The two print columns must stay last: the older table is read with the first eleven entries of
// this array, and GlobalOf finds the print fields at 11 and 12.
constexpr std::array<Column, 13> kGlobalColumns{{{"Period", ColumnKind::Text},
                                                 {"PriceCeiling", ColumnKind::Single},
                                                 {"PriceFloor", ColumnKind::Single},
                                                 {"Volume", ColumnKind::Long},
                                                 {"StockList", ColumnKind::Text},
                                                 {"GroupList", ColumnKind::Text},
                                                 {"MutualList", ColumnKind::Text},
                                                 {"SecIndex", ColumnKind::Text},
                                                 {"Interest", ColumnKind::Single},
                                                 {"PercentChg", ColumnKind::Short},
                                                 {"MktList", ColumnKind::Text},
                                                 {"PrtCriteria", ColumnKind::Short},
                                                 {"PrtPages", ColumnKind::Short}}};
constexpr std::size_t kLastGenerationGlobalColumns = 11;

constexpr std::array<Column, 6> kCriteriaColumns{{{"ID", ColumnKind::Short},
                                                  {"Description", ColumnKind::Text},
                                                  {"High", ColumnKind::Short},
                                                  {"Low", ColumnKind::Short},
                                                  {"Default", ColumnKind::Short},
                                                  {"Constant", ColumnKind::Short}}};
// These index the rows read with kCriteriaColumns, so the order must match that array.
enum CriteriaField : std::size_t { kId, kDescription, kHigh, kLow, kDefault, kConstant };

// The row of the period among the table's rows, in table order: the first is daily, the second weekly.
std::int32_t RowIdOf(Database& database, std::string_view table, Period period) {
    static constexpr std::array<Column, 1> kRowId{{{"rowid", ColumnKind::Long}}};
    const auto rows = ReadRows(database, fmt::format("SELECT rowid FROM {} ORDER BY rowid", table), kRowId);
    // The Period column is not consulted; the place in the table decides. A table with a single
    // row serves the daily period, and a weekly request fails with "has no row 2".
    const std::size_t index = period == Period::Daily ? 0 : 1;
    if (rows.size() <= index)
        throw DatabaseFailure{{kErrorNoRecord, fmt::format("{} has no row {}.", table, index + 1)}};
    return AsInt(rows[index][0]);
}

// The initialisers follow the order of GlobalCriteria's members, which is also that of the first
// eleven columns.
GlobalCriteria GlobalOf(const Row& row) {
    GlobalCriteria criteria{
        AsText(row[0]), AsFloat(row[1]), AsFloat(row[2]), AsInt(row[3]),   AsText(row[4]),
        AsText(row[5]), AsText(row[6]),  AsText(row[7]),  AsFloat(row[8]), static_cast<short>(AsInt(row[9])),
        AsText(row[10])};
    // A row of eleven fields comes from the table without print columns, and the print fields then
    // keep their initial values.
    if (row.size() > 11) {
        criteria.prtCriteria = static_cast<short>(AsInt(row[11]));
        criteria.prtPages = static_cast<short>(AsInt(row[12]));
    }
    return criteria;
}

void LoadGlobal(Database& database, std::string_view table, std::size_t columns, Period period, GlobalCriteria& row) {
    // The same span makes the SELECT list and binds the result, so the two can't differ in length
    // or order.
    const std::span<const Column> bound(kGlobalColumns.data(), columns);
    const std::array<Value, 1> parameters{RowIdOf(database, table, period)};
    const auto rows = ReadRows(database, SelectAll(bound, table) + " WHERE rowid = ?", bound, parameters);
    // RowIdOf has already thrown if the period has no row, so front() is reached with an id just
    // read from this table.
    row = GlobalOf(rows.front());
}

void SaveGlobal(Database& database, std::string_view table, bool withPrint, Period period, const GlobalCriteria& row) {
    // The values must stand in the order of the question marks in the SQL below. The Period column
    // is left out, so a save can't change which period a row names.
    std::vector<Value> parameters{row.priceCeiling, row.priceFloor, row.volume,
                                  row.stockList,    row.groupList,  row.mutualList,
                                  row.secIndex,     row.interest,   std::int16_t{row.percentChg},
                                  row.mktList};
    std::string sql = fmt::format(
        "UPDATE {} SET PriceCeiling = ?, PriceFloor = ?, Volume = ?, StockList = ?, GroupList = ?, MutualList = ?, "
        "SecIndex = ?, Interest = ?, PercentChg = ?, MktList = ?",
        table);
    // The column text and the two values are added together, before the WHERE clause, to keep
    // placeholders and parameters in step.
    if (withPrint) {
        sql += ", PrtCriteria = ?, PrtPages = ?";
        parameters.emplace_back(std::int16_t{row.prtCriteria});
        parameters.emplace_back(std::int16_t{row.prtPages});
    }
    sql += " WHERE rowid = ?";
    InTransaction(database, [&] {
        // The row id is appended last because its placeholder ends the statement. It is looked up
        // within the transaction that does the update.
        parameters.emplace_back(RowIdOf(database, table, period));
        Execute(database, sql, parameters);
    });
}

// Any letter other than D gives the weekly table.
std::string_view CriteriaTable(Generation generation, char period) {
    if (generation == Generation::Next) return period == 'D' ? "NwDCriteria" : "NwWCriteria";
    return period == 'D' ? "DCriteria" : "WCriteria";
}

// Default is quoted because it is a keyword in SQL. The table prefix is needed in the joins, where
// AllReports has an ID column too.
std::string Columns(std::string_view table) {
    return fmt::format("{0}.ID, {0}.Description, {0}.High, {0}.Low, {0}.\"Default\", {0}.Constant", table);
}

// Criteria belong to a type and criteria code, not to a report number, so the catalogue row of
// `code` supplies the link. Type and period are tested as well, which means that a report asked
// for under another folder's letters gives no rows.
std::string FolderSelect(std::string_view table, char type, char period, int code) {
    return fmt::format(
        "SELECT {1} FROM AllReports INNER JOIN {0} ON (AllReports.Type = {0}.Type) AND (AllReports.RptCode = "
        "{0}.RptCode) WHERE (((AllReports.Type)='{2}') AND ((AllReports.Period)='{3}') AND ((AllReports.ID)={4})) "
        "ORDER BY {0}.ID",
        table, Columns(table), type, period, code);
}

// Summary reports don't share one rule for finding their criteria, so each code has its own
// SELECT. A code not listed gives an empty string, which CriteriaRowsOf turns into a failure.
std::string SummarySelect(Generation generation, int code) {
    const bool next = generation == Generation::Next;
    const std::string_view daily = CriteriaTable(generation, 'D');
    switch (code) {
        // Among the summary reports this one reads the weekly table; NextTableOf makes the same
        // exception and must be kept in step.
        case 23: {
            const std::string_view weekly = CriteriaTable(generation, 'W');
            return fmt::format("SELECT {1} FROM {0} WHERE ((({0}.Type)='Y')) ORDER BY {0}.ID", weekly, Columns(weekly));
        }
        case 14:
            return fmt::format("SELECT {1} FROM {0} WHERE ((({0}.Type)='Y')) ORDER BY {0}.ID", daily, Columns(daily));
        // The ML rows are divided by ID between this report and kAccessConstantsCode: in the next
        // generation's table 215 to 299 go to the latter, and 300 upwards come here.
        case 11:
            return next ? fmt::format(
                              "SELECT {1} FROM {0} WHERE ((({0}.RptCode)='ML') AND (({0}.ID)>=300)) "
                              "ORDER BY {0}.ID",
                              daily, Columns(daily))
                        : fmt::format(
                              "SELECT {1} FROM {0} WHERE ((({0}.RptCode)='ML') AND (({0}.ID)>300 Or "
                              "({0}.ID)<215)) ORDER BY {0}.Description, {0}.ID",
                              daily, Columns(daily));
        // The range takes in 215 and stops before 300. The last generation's rows are sorted by
        // description first, so a row's position can differ between the generations.
        case kAccessConstantsCode:
            return fmt::format(
                "SELECT {1} FROM {0} WHERE ((({0}.RptCode)='ML') AND (({0}.ID)>=215 And ({0}.ID)<300)) "
                "ORDER BY {2}{0}.ID",
                daily, Columns(daily), next ? "" : fmt::format("{}.Description, ", daily));
        // The next generation's rows are joined on the criteria code alone, while the last
        // generation's must also match type Y and period D.
        case 28:
            return next ? fmt::format(
                              "SELECT {1} FROM AllReports INNER JOIN {0} ON AllReports.RptCode = {0}.RptCode "
                              "WHERE (((AllReports.ID)={2})) ORDER BY {0}.ID",
                              daily, Columns(daily), code)
                        : FolderSelect(daily, 'Y', 'D', code);
        default:
            return {};
    }
}

std::vector<Row> CriteriaRowsOf(Database& database, Generation generation, int code, int folder) {
    const std::string sql = CriteriaSelect(generation, code, folder);
    // Checked here, inside the caller's Run, so that a report without criteria is reported like
    // any other database failure.
    if (sql.empty()) throw DatabaseFailure{{kErrorInvalidArgument, "There are no criteria for this report."}};
    return ReadRows(database, sql, kCriteriaColumns);
}

// Repeats the choice of table made by CriteriaSelect for the next generation, so that an update
// reaches the table its rows were read from. The summary folder is tested first because 1008 would
// otherwise pass as weekly: folder 1005 gives NwWCriteria, while folder 1008 with code 14 gives
// NwDCriteria.
std::string_view NextTableOf(int code, int folder) {
    if (folder == 1008) return code == 23 ? "NwWCriteria" : "NwDCriteria";
    return folder >= 1004 ? "NwWCriteria" : "NwDCriteria";
}

}  // namespace

Status CCriteriaTable::LoadRows(platform::Show show, Period period, std::vector<CriteriaTableRow>& rows) {
    static constexpr std::array<Column, 8> kColumns{{{"ID", ColumnKind::Short},
                                                     {"Description", ColumnKind::Text},
                                                     {"High", ColumnKind::Short},
                                                     {"Low", ColumnKind::Short},
                                                     {"Default", ColumnKind::Short},
                                                     {"Constant", ColumnKind::Short},
                                                     {"RptCode", ColumnKind::Text},
                                                     {"Type", ColumnKind::Text}}};
    const std::string_view table = CriteriaTable(generation_, period == Period::Daily ? 'D' : 'W');
    return Run(show, fmt::format("[{}]", table), [&] {
        // Rows are appended in ID order, and what `rows` already held stays in front of them.
        for (const Row& row : ReadRows(Target(), SelectAll(kColumns, table) + " ORDER BY ID", kColumns)) {
            const auto number = [&](std::size_t field) { return static_cast<short>(AsInt(row[field])); };
            rows.push_back({number(0), AsText(row[1]), number(2), number(3), number(4), number(5), AsText(row[6]),
                            AsText(row[7])});
        }
    });
}

Status CCriteriaTable::SaveConstants(platform::Show show, Period period,
                                     std::span<const std::pair<short, short>> constants) {
    const std::string_view table = CriteriaTable(generation_, period == Period::Daily ? 'D' : 'W');
    return Run(show, fmt::format("[{}]", table), [&] {
        Database& database = Target();
        const std::string update = fmt::format("UPDATE {} SET Constant = ? WHERE ID = ?", table);
        InTransaction(database, [&] {
            // The pairs hold the id first, while the statement takes the constant first. Each row
            // is found by its id, so the order of the pairs doesn't matter, and an id that the
            // table lacks changes nothing.
            for (const auto& [id, constant] : constants) {
                const std::array<Value, 2> parameters{std::int16_t{constant}, std::int16_t{id}};
                Execute(database, update, parameters);
            }
        });
    });
}

std::string CriteriaSelect(Generation generation, int code, int folder) {
    // The summary folder must be handled before the letters are asked for, since it has none and
    // would end up with an empty result.
    if (folder == static_cast<int>(Folder::Summary)) return SummarySelect(generation, code);
    const auto letters = LettersOfFolder(folder);
    if (!letters) return {};
    return FolderSelect(CriteriaTable(generation, letters->period), letters->type, letters->period, code);
}

// The whole of `row` is replaced on success, so print fields that it held before are lost; this
// table has no columns for them.
Status CGlobalSet::LoadRow(platform::Show show, Period period, GlobalCriteria& row) {
    return Run(show, "[GlobalCriteria]",
               [&] { LoadGlobal(Target(), "GlobalCriteria", kLastGenerationGlobalColumns, period, row); });
}

Status CGlobalSet::SaveRow(platform::Show show, Period period, const GlobalCriteria& row) {
    return Run(show, "[GlobalCriteria]", [&] { SaveGlobal(Target(), "GlobalCriteria", false, period, row); });
}

Status CNewGlobalSet::LoadRow(platform::Show show, Period period, GlobalCriteria& row) {
    return Run(show, "[NewGlobalCriteria]",
               [&] { LoadGlobal(Target(), "NewGlobalCriteria", kGlobalColumns.size(), period, row); });
}

// Writes the print columns too, so the caller should pass a row whose print fields were loaded or
// set.
Status CNewGlobalSet::SaveRow(platform::Show show, Period period, const GlobalCriteria& row) {
    return Run(show, "[NewGlobalCriteria]", [&] { SaveGlobal(Target(), "NewGlobalCriteria", true, period, row); });
}

Status CNewGlobalSet::LoadPeriod(platform::Show show, Period period) {
    // loaded_ is replaced after a successful read; a failed one leaves the earlier row in it.
    return LoadRow(show, period, loaded_);
}

Status CNewGlobalSet::GetPrintOptions(platform::Show show, int& printCriteria, int& dailyPages, int& weeklyPages) {
    GlobalCriteria daily;
    GlobalCriteria weekly;
    // Both rows are read before any output is set, so a failure of either leaves all three outputs
    // as they were.
    if (LoadRow(show, Period::Daily, daily) != Status::Ok) return Status::Failed;
    if (LoadRow(show, Period::Weekly, weekly) != Status::Ok) return Status::Failed;
    // The criteria choice is taken from the daily row for both periods; the weekly row supplies
    // its page count alone.
    printCriteria = daily.prtCriteria;
    dailyPages = daily.prtPages;
    weeklyPages = weekly.prtPages;
    return Status::Ok;
}

Status CCurrentCriteriaSet::FillCriteriaList(platform::Show show, std::vector<CriteriaListRow>& rows, int code,
                                             int folder) {
    // For a report without criteria the SELECT is empty here, and the failure follows when the
    // lambda calls CriteriaRowsOf.
    return Run(show, CriteriaSelect(Generation::Last, code, folder), [&] {
        for (const Row& row : CriteriaRowsOf(Target(), Generation::Last, code, folder)) {
            const int constant = AsInt(row[kConstant]);
            // A negative constant is shown as a single blank: -1 gives " ", and 25 gives "25".
            rows.push_back({AsText(row[kDescription]), constant < 0 ? " " : fmt::format("{}", constant)});
        }
    });
}

Status CRptCriteriaSet::LoadConstants(platform::Show show, std::vector<std::string>& descriptions, int code, int folder,
                                      std::vector<CriterionLimits>& values, int& lastIndex) {
    return Run(show, CriteriaSelect(Generation::Next, code, folder), [&] {
        const auto rows = CriteriaRowsOf(Target(), Generation::Next, code, folder);
        // The access constants go into the same vector further along, so they can be loaded
        // without overwriting the entries before their first index. SaveConstants starts from the
        // same place.
        std::size_t index = code == kAccessConstantsCode ? kAccessConstantsFirstIndex : 0;
        for (const Row& row : rows) {
            // Descriptions are appended without that offset, so for the access constants their
            // positions differ from those in `values`.
            descriptions.push_back(AsText(row[kDescription]));
            // The vector grows when needed and doesn't shrink, so entries beyond the last row read
            // here keep their old contents.
            if (values.size() <= index) values.resize(index + 1);
            values[index++] = {static_cast<short>(AsInt(row[kHigh])), static_cast<short>(AsInt(row[kLow])),
                               static_cast<short>(AsInt(row[kDefault])), static_cast<short>(AsInt(row[kConstant]))};
        }
        // Three rows starting at 0 give 2. Without rows the result is one less than the starting
        // index, which is -1 for an ordinary report.
        lastIndex = static_cast<int>(index) - 1;
    });
}

Status CRptCriteriaSet::SaveConstants(platform::Show show, int code, int folder, std::span<const short> constants) {
    return Run(show, CriteriaSelect(Generation::Next, code, folder), [&] {
        Database& database = Target();
        // The rows are read again to learn which id stands at each position, since the caller
        // passes constants without ids.
        const auto rows = CriteriaRowsOf(database, Generation::Next, code, folder);
        const std::string update = fmt::format("UPDATE {} SET Constant = ? WHERE ID = ?", NextTableOf(code, folder));
        InTransaction(database, [&] {
            std::size_t index = code == kAccessConstantsCode ? kAccessConstantsFirstIndex : 0;
            for (const Row& row : rows) {
                // When the constants run out, the remaining rows keep their values.
                if (index >= constants.size()) break;
                const std::array<Value, 2> parameters{std::int16_t{constants[index++]}, row[kId]};
                Execute(database, update, parameters);
            }
        });
    });
}

Status CRptCriteriaSet::GetCriteriaText(platform::Show show, std::vector<std::string>& descriptions,
                                        std::vector<std::string>& values, int code, int folder) {
    return Run(show, CriteriaSelect(Generation::Next, code, folder), [&] {
        const auto rows = CriteriaRowsOf(Target(), Generation::Next, code, folder);
        // Entry 0 of both lists is left blank, so the criteria are numbered from 1. The old
        // contents are dropped after the read has succeeded.
        descriptions.assign(1, {});
        values.assign(1, {});
        for (const Row& row : rows) {
            const int constant = AsInt(row[kConstant]);
            descriptions.push_back(AsText(row[kDescription]));
            // Numbers are padded to four places, so 25 becomes two blanks and "25"; a negative
            // constant becomes an empty text.
            values.push_back(constant < 0 ? std::string() : fmt::sprintf("%4d", constant));
        }
    });
}

Status CRptCriteriaSet::GetERCriterion(platform::Show show, int code, bool upper, std::string& comparison,
                                       int& threshold) {
    constexpr int kUpAtLeast = 14;
    constexpr int kDownAtLeast = 15;
    constexpr int kUpExactly = 16;
    constexpr int kDownExactly = 17;
    // Code 25 is read from the daily stock folder and any other code from the weekly one, so the
    // caller must pass a code that belongs there.
    const int folder = code == 25 ? 1000 : 1004;
    return Run(show, CriteriaSelect(Generation::Next, code, folder), [&] {
        // Indexed by criterion ID, hence the size of 18. A criterion without a row stays 0 and so
        // counts as not set.
        std::array<int, kDownExactly + 1> byId{};
        for (const Row& row : CriteriaRowsOf(Target(), Generation::Next, code, folder)) {
            const int id = AsInt(row[kId]);
            // The test keeps other IDs of the report from indexing outside the array.
            if (id >= kUpAtLeast && id <= kDownExactly) byId[id] = AsInt(row[kConstant]);
        }
        // A nonzero exact criterion takes precedence over the minimum. For the upper list, 5 under
        // ID 14 and 0 under ID 16 give ">=" and 5; with 7 under ID 16 the result is "=" and 7, and
        // the 5 is ignored.
        const int exactly = byId[upper ? kUpExactly : kDownExactly];
        comparison = exactly != 0 ? "=" : ">=";
        threshold = exactly != 0 ? exactly : byId[upper ? kUpAtLeast : kDownAtLeast];
    });
}

}  // namespace tickvane::reports::db
