/*
 * Puts the fresh report catalogue in the live one's place without losing the values a user edited.
 * ConvertReportConstants copies the fresh file beside the live one, lets CarryAll update that copy
 * table by table, keeps a backup if a table failed, and renames the copy last. CarryTable reads
 * the rows of both sides into memory, pairs them by position and writes the old values into the
 * copy. The live catalogue is only read until the rename, so an earlier failure leaves it as it
 * was.
 */
#include "install/engine/report_constants.h"

#include <array>
#include <span>
#include <variant>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "platform/errors.h"
#include "platform/file.h"
#include "platform/file_copy.h"
#include "reports/db/database.h"

namespace tickvane::install {

namespace {

// The same name serves in both directories. Despite its extension, the file is opened as an SQLite
// database.
constexpr std::string_view kCatalogName = "qorrpts.mdb";
constexpr std::string_view kLiveDirectory = "RPTDATA";
constexpr std::string_view kFreshDirectory = "RPTCOPY";
constexpr std::string_view kCopySuffix = ".new";

// One carried table: its rows are paired by position, and, when keyed, only where the IDs agree too.
struct CarriedTable {
    std::string_view name;
    // When false, ReadRows selects a constant 0 in place of the ID, and only the first kGlobalRows
    // rows are updated.
    bool keyed;
    std::span<const std::string_view> columns;
    std::string_view failure;  // the log line when it cannot be carried
};

constexpr std::array<std::string_view, 3> kReportColumns = {"SelPrintUpper", "SelPrintLower", "Pages"};
constexpr std::array<std::string_view, 3> kTrendScoreColumns = {"StockValue", "GroupValue", "SectorValue"};
constexpr std::array<std::string_view, 1> kCriteriaColumns = {"Constant"};
constexpr std::array<std::string_view, 12> kGlobalColumns = {"PriceCeiling", "PriceFloor", "Volume",      "StockList",
                                                             "GroupList",    "MutualList", "SecIndex",    "Interest",
                                                             "PercentChg",   "MktList",    "PrtCriteria", "PrtPages"};
// The global parameters hold a daily and a weekly row.
constexpr std::size_t kGlobalRows = 2;

constexpr std::array kCarriedTables = {
    CarriedTable{"AllReports", true, kReportColumns, "Unable to Copy AllReports Constants"},
    CarriedTable{"NewTrendScoreConstants", true, kTrendScoreColumns, "Unable to Copy TrendScore Constants"},
    CarriedTable{"NwDCriteria", true, kCriteriaColumns, "Unable to Copy Daily Criteria"},
    CarriedTable{"NwWCriteria", true, kCriteriaColumns, "Unable to Copy Weekly Criteria"},
    CarriedTable{"NewGlobalCriteria", false, kGlobalColumns, "Unable to Copy Global Parameters"},
};

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

// The values stand in the order of the table's columns, which is also the order of the UPDATE's
// parameters.
struct Row {
    std::int64_t rowid = 0;
    std::int64_t id = 0;
    std::vector<Value> values;
};

// SQLite types each cell rather than each column, so the kind is asked cell by cell. An integer
// stays an integer and a null stays a null when bound again.
Value ValueOf(const SQLite::Column& column) {
    if (column.isInteger()) return column.getInt64();
    if (column.isFloat()) return column.getDouble();
    if (column.isText() || column.isBlob()) return column.getString();
    return std::monostate{};
}

void Bind(SQLite::Statement& statement, int index, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // With no value given, bind sets the parameter to NULL.
                statement.bind(index);
            } else {
                statement.bind(index, v);
            }
        },
        value);
}

// The names come from the constants above and hold no quotation mark, so none is doubled here.
std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

std::vector<Row> ReadRows(SQLite::Database& database, const CarriedTable& table) {
    std::string sql = "SELECT rowid, " + std::string(table.keyed ? "ID" : "0");
    for (const std::string_view column : table.columns) sql += ", " + Quoted(column);
    // Pairing by position depends on this order, as SQLite promises none without it.
    sql += " FROM " + Quoted(table.name) + " ORDER BY rowid";
    SQLite::Statement query(database, sql);
    std::vector<Row> rows;
    while (query.executeStep()) {
        Row row{.rowid = query.getColumn(0).getInt64(), .id = query.getColumn(1).getInt64(), .values = {}};
        for (int i = 0; i < static_cast<int>(table.columns.size()); ++i)
            row.values.push_back(ValueOf(query.getColumn(i + 2)));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Throws what the engine throws: the caller logs the table as not carried.
void CarryTable(SQLite::Database& live, SQLite::Database& fresh, const CarriedTable& table) {
    const std::vector<Row> old = ReadRows(live, table);
    std::vector<Row> current = ReadRows(fresh, table);
    // Cutting the fresh rows also bounds the loop below: with three fresh and four old rows, two
    // are updated.
    if (!table.keyed && current.size() > kGlobalRows) current.resize(kGlobalRows);
    std::string sql = "UPDATE " + Quoted(table.name) + " SET ";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        sql += (i == 0 ? "" : ", ") + Quoted(table.columns[i]) + " = ?";
    }
    sql += " WHERE rowid = ?";
    SQLite::Statement update(fresh, sql);
    // With old IDs 1, 2, 3 and fresh IDs 1, 9, 2, 3, the first row is carried, the next two
    // positions disagree (2 against 9, 3 against 2), and the fourth has no partner.
    for (std::size_t i = 0; i < current.size() && i < old.size(); ++i) {
        if (table.keyed && old[i].id != current[i].id) continue;
        for (std::size_t c = 0; c < table.columns.size(); ++c) Bind(update, static_cast<int>(c) + 1, old[i].values[c]);
        // Parameters count from 1, so the rowid comes after the last column. It is the fresh row's
        // own, since the old rowid may differ.
        update.bind(static_cast<int>(table.columns.size()) + 1, current[i].rowid);
        update.exec();
        // A statement that has run must be reset before it can be bound and run for the next row.
        update.reset();
    }
}

// Carries every table it can; false if one could not be carried or the pair could not be opened.
bool CarryAll(SetupLog& log, const platform::Path& live, const platform::Path& fresh) {
    reports::db::Database liveDatabase;
    reports::db::Database freshDatabase;
    // Open returns a true value on failure. Both databases are locals, so they are destroyed
    // before the caller makes a backup or renames the copy.
    if (liveDatabase.Open(live, reports::db::Access::Exclusive) ||
        freshDatabase.Open(fresh, reports::db::Access::Exclusive)) {
        log.WriteAlways("Unable to Copy Report Constants");
        return false;
    }
    bool carried = true;
    for (const CarriedTable& table : kCarriedTables) {
        try {
            // Each table has its own transaction. If CarryTable throws, it is rolled back on
            // leaving the block, so that table keeps all its fresh values and the loop goes on to
            // the next.
            SQLite::Transaction transaction(freshDatabase.Connection());
            CarryTable(liveDatabase.Connection(), freshDatabase.Connection(), table);
            transaction.commit();
        } catch (const SQLite::Exception&) {
            log.WriteAlways(table.failure);
            carried = false;
        }
    }
    return carried;
}

}  // namespace

ReportConstantsResult ConvertReportConstants(SetupLog& log, const platform::Path& directory) {
    ReportConstantsResult result;
    const platform::Path liveDirectory = platform::ResolveName(directory, kLiveDirectory);
    const platform::Path live = platform::ResolveName(liveDirectory, kCatalogName);
    const platform::Path fresh = platform::ResolveName(platform::ResolveName(directory, kFreshDirectory), kCatalogName);
    platform::Path copy = live;
    copy += kCopySuffix;
    const platform::Path copyLock = reports::db::LockPathOf(copy);

    {
        // The log tells the failure, once.
        const platform::QuietLibErrors quiet;
        // The conventions differ: QOR_Access and MakeDirectory return true on success,
        // CopyWholeFile returns 0.
        if (!platform::QOR_Access(fresh) || !platform::MakeDirectory(liveDirectory) ||
            platform::CopyWholeFile(fresh, copy) != 0) {
            log.WriteAlways("Unable to copy " + fresh.string() + " to " + live.string());
            return result;
        }
    }
    const bool liveExists = platform::QOR_Access(live);
    // With no live catalogue there is nothing to carry, so carryFailed stays false and the
    // untouched copy is put in place.
    if (liveExists) result.carryFailed = !CarryAll(log, live, copy);
    (void)platform::QOR_Delete(copyLock);

    // Values that could not be carried stay in the earlier catalogue, which is kept beside the new one.
    if (result.carryFailed && platform::CopyWholeFile(live, platform::ResolveName(liveDirectory, kReportBackupName))) {
        log.WriteAlways("Unable to keep " + live.string() + " as " + std::string(kReportBackupName));
        (void)platform::QOR_Delete(copy);
        // Without a backup the rename would destroy the only file holding the values not carried,
        // so the live catalogue stays and placed remains false.
        return result;
    }
    if (!platform::QOR_Rename(copy, live)) {
        (void)platform::QOR_Delete(copy);
        log.WriteAlways("Unable to copy " + fresh.string() + " to " + live.string());
        return result;
    }
    // Both flags may be true together: the new catalogue is in place, and the backup holds what
    // could not be carried.
    result.placed = true;
    return result;
}

}  // namespace tickvane::install
