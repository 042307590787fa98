#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/calendar/days.h"
#include "reports/db/database.h"
#include "reports/db/value.h"

// The rows that the generators insert into the report tables, each table described by one list of its columns: the
// column's name beside the value it takes, so that the statement's names, its placeholders and the bound values come
// from the same line and cannot fall out of step.
namespace tickvane::reports::generator {

// A row of a report and the day it is reported under.
template <typename Row>
struct Dated {
    marketdb::CalendarDay date;
    const Row& row;
};

template <typename Row>
struct Column {
    std::string_view name;
    db::Value (*value)(const Row& row);
};

// What an insert does with a row whose key the table holds already: fail, or replace the row.
enum class InsertConflict { Fail, Replace };

// "INSERT INTO table (a, b) VALUES (?, ?)", or "INSERT OR REPLACE INTO ..."; names that are not plain words are
// quoted.
[[nodiscard]] std::string InsertStatement(std::string_view table, std::span<const std::string_view> names,
                                          InsertConflict conflict = InsertConflict::Fail);

template <typename Row, std::size_t N>
[[nodiscard]] std::string InsertStatement(std::string_view table, const std::array<Column<Row>, N>& columns,
                                          InsertConflict conflict = InsertConflict::Fail) {
    std::array<std::string_view, N> names;
    for (std::size_t i = 0; i < N; ++i) names[i] = columns[i].name;
    return InsertStatement(table, names, conflict);
}

template <typename Row, std::size_t N>
[[nodiscard]] std::vector<db::Value> ValuesOf(const std::array<Column<Row>, N>& columns, const Row& row) {
    std::vector<db::Value> values;
    values.reserve(N);
    for (const Column<Row>& column : columns) values.push_back(column.value(row));
    return values;
}

// A text cell: NULL for an empty text, as the reports show nothing there.
[[nodiscard]] db::Value TextOrNull(const std::string& text);

// NULL for a value that was not measured.
template <typename T>
[[nodiscard]] db::Value ValueOrNull(const std::optional<T>& value) {
    return value ? db::Value{*value} : db::Value{db::Null{}};
}

// Inserts one row. A row whose key the table holds already (a ticker listed twice) is left out, and the log says
// that `symbol` is a duplicate; any other failure throws db::DatabaseFailure.
void InsertOrLogDuplicate(db::Database& database, const std::string& statement, std::span<const db::Value> values,
                          const std::string& symbol);

}  // namespace tickvane::reports::generator
