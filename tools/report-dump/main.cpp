// Prints every table of the report databases as text, so that two runs of the generator can be compared byte for
// byte:
//
//   report-dump [FILE...]
//
// Without files it dumps the four report databases of the home of TICKVANE_HOME (those that exist). Each file is
// headed by its name without its directory, so that dumps of two homes compare. Each table comes with its stored
// definition, then its rows in the order of its primary key (of all its columns when it has none), one a line, each
// value exactly: integers as they are, reals as the shortest text that reads back as the same double, texts quoted,
// blobs in hex, and NULL. The stored queries (views) are printed with their definitions only, since their rows follow
// from the tables'. The exit status is 0 on success, 1 when a file cannot be read.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include "reports/db/database_files.h"

namespace {

using namespace tickvane;

constexpr int kUnreadable = 1;

std::string Quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "''";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}

std::string ValueText(const SQLite::Column& column) {
    // {} prints a real as the shortest text that reads back as the same double.
    if (column.isInteger()) return fmt::format("{}", column.getInt64());
    if (column.isFloat()) return fmt::format("{}", column.getDouble());
    if (column.isText()) return Quoted(column.getString());
    if (column.isBlob()) {
        const auto* bytes = static_cast<const unsigned char*>(column.getBlob());
        std::string out = "x'";
        for (int i = 0; i < column.getBytes(); ++i) out += fmt::format("{:02x}", bytes[i]);
        return out + "'";
    }
    return "NULL";
}

std::string Identifier(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + '"';
}

// The columns that order a table's rows: its primary key, else all its columns.
std::string OrderOf(SQLite::Database& database, const std::string& table) {
    SQLite::Statement info(database, "SELECT name, pk FROM pragma_table_info(?) ORDER BY cid");
    info.bind(1, table);
    std::vector<std::pair<int, std::string>> key;
    std::vector<std::string> all;
    while (info.executeStep()) {
        const std::string name = info.getColumn(0).getString();
        all.push_back(Identifier(name));
        if (const int position = info.getColumn(1).getInt(); position > 0) key.emplace_back(position, Identifier(name));
    }
    std::sort(key.begin(), key.end());
    std::string order;
    if (key.empty()) {
        for (const std::string& column : all) order += (order.empty() ? "" : ", ") + column;
    } else {
        for (const auto& [position, column] : key) order += (order.empty() ? "" : ", ") + column;
    }
    return order;
}

void DumpRows(SQLite::Database& database, const std::string& table) {
    const std::string order = OrderOf(database, table);
    SQLite::Statement rows(
        database, fmt::format("SELECT * FROM {}{}", Identifier(table), order.empty() ? "" : " ORDER BY " + order));
    while (rows.executeStep()) {
        std::string line;
        for (int i = 0; i < rows.getColumnCount(); ++i) {
            if (i > 0) line += '|';
            line += ValueText(rows.getColumn(i));
        }
        std::puts(line.c_str());
    }
}

bool Dump(const std::string& path) {
    try {
        SQLite::Database database(path, SQLite::OPEN_READONLY);
        std::printf("== %s\n", std::filesystem::path(path).filename().c_str());
        SQLite::Statement objects(database,
                                  "SELECT type, name, coalesce(sql, '') FROM sqlite_master "
                                  "WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%' ORDER BY type, name");
        std::vector<std::string> tables;
        while (objects.executeStep()) {
            const std::string type = objects.getColumn(0).getString();
            const std::string name = objects.getColumn(1).getString();
            std::printf("-- %s %s\n%s\n", type.c_str(), name.c_str(), objects.getColumn(2).getString().c_str());
            if (type == "table") DumpRows(database, name);
        }
        return true;
    } catch (const SQLite::Exception& error) {
        std::fprintf(stderr, "report-dump: %s: %s\n", path.c_str(), error.what());
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths(argv + 1, argv + std::max(argc, 1));
    if (paths.empty()) {
        for (const auto file : {reports::db::ReportFile::Catalog, reports::db::ReportFile::Daily,
                                reports::db::ReportFile::Weekly, reports::db::ReportFile::MarketLog}) {
            const platform::Path path = reports::db::GetReportDbPath(file);
            std::error_code error;
            if (std::filesystem::exists(path, error)) paths.push_back(path.string());
        }
    }
    bool read = true;
    for (const std::string& path : paths) read = Dump(path) && read;
    std::fflush(stdout);
    return read ? 0 : kUnreadable;
}
