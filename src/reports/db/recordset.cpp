/*
 * Rows travel here from an SQL text to typed values: ReadRows prepares the statement on the open
 * connection, binds the parameters, finds the wanted columns by name and converts each cell to the
 * kind its column asks for. Failures travel as exceptions, either DatabaseFailure or the library's
 * SQLite::Exception, until Try turns both into a DatabaseError, which Attempt then reports.
 * ReadRows, Execute and InTransaction therefore belong inside work that is handed to Try or
 * Attempt. Field, AsInt, AsFloat and AsText read the finished rows and answer with a null, zero or
 * empty value where nothing fits.
 */
#include "reports/db/recordset.h"

#include <cmath>
#include <limits>
#include <optional>

#include <SQLiteCpp/SQLiteCpp.h>

#include "marketdb/calendar/date_text.h"
#include "platform/text.h"

namespace tickvane::reports::db {

namespace {

SQLite::Database& ConnectionOf(Database& database) {
    // A database whose open failed is still handed around by reference, so this turns its first
    // use into an ordinary error that Attempt can report.
    if (!database.IsOpen()) throw DatabaseFailure{{kErrorNotOpen, "The database is not open."}};
    return database.Connection();
}

template <typename Integer>
Integer Clamped(long long number) {
    constexpr long long lowest = std::numeric_limits<Integer>::min();
    constexpr long long highest = std::numeric_limits<Integer>::max();
    // Out-of-range numbers stick at the limit instead of wrapping: 40000 read as a Short gives
    // 32767, and -40000 gives -32768.
    return static_cast<Integer>(number < lowest ? lowest : number > highest ? highest : number);
}

long long WholeNumber(const SQLite::Column& column) {
    // SQLite types each cell, not each column, so a whole-number column can hold a real. That is
    // rounded, 2.5 to 3 and -2.5 to -3, where getInt64 would cut it to 2 and -2.
    if (column.isFloat()) return std::llround(column.getDouble());
    return column.getInt64();
}

Value ReadValue(const SQLite::Column& column, ColumnKind kind) {
    // Tested before the kind, because SQLite converts a NULL to 0 or to empty text, which could
    // not be told from a stored value.
    if (column.isNull()) return Null{};
    switch (kind) {
        case ColumnKind::Bool:
            return WholeNumber(column) != 0;
        case ColumnKind::Short:
            return Clamped<std::int16_t>(WholeNumber(column));
        case ColumnKind::Long:
            return Clamped<std::int32_t>(WholeNumber(column));
        case ColumnKind::Single:
            return static_cast<float>(column.getDouble());
        case ColumnKind::Double:
            return column.getDouble();
        case ColumnKind::Text:
            return column.getString();
        case ColumnKind::DateTime: {
            const std::string text = column.getString();
            // Ten characters hold the date of an ISO text, so "2024-03-05 00:00:00" is read as
            // 2024-03-05. A text that does not parse becomes a null and the rest of the row still
            // loads.
            const auto day = marketdb::ParseIsoDate(std::string_view(text).substr(0, 10));
            if (!day) return Null{};
            return *day;
        }
    }
    return Null{};
}

// The type held by the value picks the overload. A day is written as ISO text, the form ReadValue
// parses back, and a Null is bound as SQL NULL.
void Bind(SQLite::Statement& statement, int index, const Value& value) {
    struct Visitor {
        SQLite::Statement& statement;
        int index;
        void operator()(Null) const { statement.bind(index); }
        void operator()(bool flag) const { statement.bind(index, flag ? 1 : 0); }
        void operator()(std::int16_t number) const { statement.bind(index, number); }
        void operator()(std::int32_t number) const { statement.bind(index, number); }
        void operator()(float number) const { statement.bind(index, static_cast<double>(number)); }
        void operator()(double number) const { statement.bind(index, number); }
        void operator()(const std::string& text) const { statement.bind(index, text); }
        void operator()(marketdb::CalendarDay day) const { statement.bind(index, marketdb::ToIsoDate(day)); }
    };
    std::visit(Visitor{statement, index}, value);
}

void BindAll(SQLite::Statement& statement, std::span<const Value> parameters) {
    // SQLite counts parameters from 1, so parameters[0] goes to the first '?'.
    for (std::size_t i = 0; i < parameters.size(); ++i) Bind(statement, static_cast<int>(i) + 1, parameters[i]);
}

std::vector<int> ColumnPositions(const SQLite::Statement& statement, std::span<const Column> columns) {
    std::vector<int> positions;
    for (const Column& column : columns) {
        std::optional<int> found;
        // The search stops at the first match, so of two result columns with the same name,
        // ignoring case, the left one is read.
        for (int i = 0; i < statement.getColumnCount() && !found; ++i) {
            if (platform::EqualsIgnoringCase(statement.getColumnName(i), column.name)) found = i;
        }
        if (!found) {
            throw DatabaseFailure{
                {kErrorColumnMissing, fmt::format("Item not found in this collection: {}.", column.name)}};
        }
        positions.push_back(*found);
    }
    return positions;
}

}  // namespace

std::vector<Row> ReadRows(Database& database, std::string_view sql, std::span<const Column> columns,
                          std::span<const Value> parameters) {
    SQLite::Statement statement(ConnectionOf(database), std::string(sql));
    BindAll(statement, parameters);
    // Found once, before the first step: no row repeats the search by name, and a missing column
    // fails even when the result is empty.
    const std::vector<int> positions = ColumnPositions(statement, columns);
    std::vector<Row> rows;
    while (statement.executeStep()) {
        Row row;
        row.reserve(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            row.push_back(ReadValue(statement.getColumn(positions[i]), columns[i].kind));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void Execute(Database& database, std::string_view sql, std::span<const Value> parameters) {
    SQLite::Statement statement(ConnectionOf(database), std::string(sql));
    BindAll(statement, parameters);
    // A statement that yields a row makes exec throw, so a SELECT belongs in ReadRows.
    statement.exec();
}

void InTransaction(Database& database, const std::function<void()>& work) {
    // An exception from `work` skips the commit, and the destructor then rolls back. `work` must
    // not start another transaction on the same database, since SQLite refuses a BEGIN inside one.
    SQLite::Transaction transaction(ConnectionOf(database));
    work();
    transaction.commit();
}

// Only the two database exceptions are caught; others, such as std::bad_alloc, pass through to the
// caller.
std::optional<DatabaseError> Try(const std::function<void()>& work) {
    try {
        work();
        return std::nullopt;
    } catch (const DatabaseFailure& failure) {
        return failure.error;
    } catch (const SQLite::Exception& error) {
        return DatabaseError{error.getErrorCode(), error.what(), error.getExtendedErrorCode()};
    }
}

Status Attempt(platform::Show show, std::string_view label, const std::function<void()>& work) {
    const std::optional<DatabaseError> error = Try(work);
    if (!error) return Status::Ok;
    ReportDaoError(show, label, *error);
    return Status::Failed;
}

std::string SelectAll(std::span<const Column> columns, std::string_view table) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) sql += ", ";
        // The quotes keep a name such as StockRpts.TS one column name instead of column TS of a
        // table StockRpts, and allow names that begin with a digit, such as 1WpChg.
        sql += fmt::format("\"{}\"", columns[i].name);
    }
    sql += fmt::format(" FROM \"{}\"", table);
    return sql;
}

std::string SelectFromQuery(std::string_view query) {
    return fmt::format("SELECT * FROM \"{}\"", query);
}

const Value& Field(std::span<const Column> columns, const Row& row, std::string_view name) {
    // Static, so that the returned reference outlives the call. A reference to a found value
    // points into `row` and lasts only as long as the row does.
    static const Value kNull = Null{};
    for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
        if (platform::EqualsIgnoringCase(columns[i].name, name)) return row[i];
    }
    return kNull;
}

// Fractions are cut toward zero, so 2.9 gives 2, unlike WholeNumber, which rounds. A day gives 0,
// as a null does.
int AsInt(const Value& value) {
    if (const auto* number = std::get_if<std::int16_t>(&value)) return *number;
    if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
    if (const auto* number = std::get_if<float>(&value)) return static_cast<int>(*number);
    if (const auto* number = std::get_if<double>(&value)) return static_cast<int>(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
    return 0;
}

float AsFloat(const Value& value) {
    if (const auto* number = std::get_if<float>(&value)) return *number;
    if (const auto* number = std::get_if<double>(&value)) return static_cast<float>(*number);
    // Short, Long and Bool come through AsInt. A float holds whole numbers exactly up to 16777216,
    // so a larger Long may lose its last digits.
    return static_cast<float>(AsInt(value));
}

// Numbers and days are not formatted: anything but a text gives an empty string.
std::string AsText(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return {};
}

}  // namespace tickvane::reports::db
