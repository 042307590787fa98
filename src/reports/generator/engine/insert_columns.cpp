/*
 * Builds the INSERT statements and cell values for the report tables and runs them one row at a
 * time. InsertStatement writes names and marks in the order of its list, and the values given to
 * InsertOrLogDuplicate must follow that same order.
 */
#include "reports/generator/engine/insert_columns.h"

#include <algorithm>
#include <cctype>

#include "platform/log.h"
#include "reports/db/recordset.h"
#include "reports/generator/engine/ticker_scan.h"

namespace tickvane::reports::generator {

namespace {

bool IsPlainName(std::string_view name) {
    // The casts matter because isalpha and isalnum are undefined for a negative char.
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name.front())) != 0 &&
           std::ranges::all_of(name,
                               [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
}

}  // namespace

std::string InsertStatement(std::string_view table, std::span<const std::string_view> names, InsertConflict conflict) {
    std::string columns;
    std::string marks;
    for (const std::string_view name : names) {
        // Empty only before the first name, as even an empty name adds its two quotes.
        if (!columns.empty()) {
            columns += ", ";
            marks += ", ";
        }
        // Date goes in as it stands, while 52Week starts with a digit and becomes "52Week".
        columns += IsPlainName(name) ? std::string(name) : "\"" + std::string(name) + "\"";
        marks += '?';
    }
    const char* verb = conflict == InsertConflict::Replace ? "INSERT OR REPLACE INTO " : "INSERT INTO ";
    return verb + std::string(table) + " (" + columns + ") VALUES (" + marks + ")";
}

db::Value TextOrNull(const std::string& text) {
    return text.empty() ? db::Value{db::Null{}} : db::Value{text};
}

void InsertOrLogDuplicate(db::Database& database, const std::string& statement, std::span<const db::Value> values,
                          const std::string& symbol) {
    const auto error = db::Try([&] { db::Execute(database, statement, values); });
    if (!error) return;
    if (!db::IsDuplicate(*error)) throw db::DatabaseFailure{*error};
    platform::LogMessage(platform::Show::No, kDuplicateSymbolMessage, symbol);
}

}  // namespace tickvane::reports::generator
