#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "reports/db/database.h"
#include "reports/db/database_error.h"
#include "reports/db/value.h"

// What every recordset shares: reading a table, a view or an SQL text into rows of typed values, writing in one
// transaction, and turning whatever the engine refuses into message 35 and a failed status.
namespace tickvane::reports::db {

// A bound column: its name in the query (views alias "StockRpts.TS" and the like) and the kind it is read as.
struct Column {
    std::string_view name;
    ColumnKind kind;
};

using Row = std::vector<Value>;

// Thrown inside an Attempt; carries the error that the attempt reports.
struct DatabaseFailure {
    DatabaseError error;
};

// Reads `columns` from each row of the SELECT `sql`, with `parameters` bound to its '?' in order. A column missing
// from the result fails. Throws DatabaseFailure.
[[nodiscard]] std::vector<Row> ReadRows(Database& database, std::string_view sql, std::span<const Column> columns,
                                        std::span<const Value> parameters = {});

// Runs one statement. Throws DatabaseFailure.
void Execute(Database& database, std::string_view sql, std::span<const Value> parameters = {});

// Runs `work` in one transaction, which is rolled back when it throws.
void InTransaction(Database& database, const std::function<void()>& work);

// Runs `work` and gives what it throws, reporting nothing: for callers that treat some errors, such as a duplicate
// row, in their own way.
[[nodiscard]] std::optional<DatabaseError> Try(const std::function<void()>& work);

// Runs `work` and reports what it throws through ReportDaoError with `label`: Status::Failed then.
[[nodiscard]] Status Attempt(platform::Show show, std::string_view label, const std::function<void()>& work);

// A statement that selects every column of `columns` from `table`, in their order.
[[nodiscard]] std::string SelectAll(std::span<const Column> columns, std::string_view table);

// A statement that reads every column of the stored query or table `query`.
[[nodiscard]] std::string SelectFromQuery(std::string_view query);

// The value of column `name` of a row read with `columns`; a null if the layout has no such column.
[[nodiscard]] const Value& Field(std::span<const Column> columns, const Row& row, std::string_view name);

// The number in a Short, Long, Single or Bool value, 0 for a null or a text.
[[nodiscard]] int AsInt(const Value& value);
[[nodiscard]] float AsFloat(const Value& value);
[[nodiscard]] std::string AsText(const Value& value);

}  // namespace tickvane::reports::db
