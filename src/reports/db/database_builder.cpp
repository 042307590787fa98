/*
 * Creates the SQLite report databases that a directory lacks and gives them their tables, views
 * and starting rows. CreateMissingDatabases goes through the list of files and calls BuildDatabase
 * for each absent one. That writes the whole content in one transaction to a scratch file beside
 * the target, closes it and renames it into place, so a half-made database never bears the final
 * name. Fill picks the content by kind; the Seed functions run for the catalogue alone.
 */
#include "reports/db/database_builder.h"

#include <array>
#include <random>

#include <SQLiteCpp/SQLiteCpp.h>

#include "platform/errors.h"
#include "platform/file.h"
#include "platform/log.h"
#include "reports/db/catalogue.h"
#include "reports/db/criteria_table.h"
#include "reports/db/database_error.h"
#include "reports/db/schema.h"

namespace tickvane::reports::db {

namespace {

constexpr short kAllPages = -1;

void CreateViews(SQLite::Database& database, const std::vector<NamedView>& views) {
    // The double quotes let a view have a name that SQL would not take bare, such as a number.
    for (const NamedView& view : views) database.exec(fmt::format("CREATE VIEW \"{}\" AS {}", view.name, view.select));
}

void SeedReports(SQLite::Database& database) {
    // Three columns are fixed at 0 in the text, so the bind numbers below count question marks,
    // not columns: number 5 is Type, the seventh column.
    SQLite::Statement report(
        database,
        "INSERT INTO AllReports (ID, ReportName, Upper, Lower, SelPrintUpper, SelPrintLower, Type, "
        "Period, RptCode, Pages, \"Default\", RptDir, SortName) "
        "VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?, ?, 0, ?, ?)");
    SQLite::Statement heading(
        database, "INSERT INTO ColumnHeadings (ReportID, ID, Heading, Size, Format) VALUES (?, ?, ?, ?, ?)");
    for (const ReportDefinition& definition : ReportCatalogue()) {
        // A statement that has run must be reset before it runs again. Resetting keeps the old
        // bindings, so each pass binds all parameters anew.
        report.reset();
        report.bind(1, definition.code);
        report.bind(2, definition.name);
        report.bind(3, definition.upper);
        report.bind(4, definition.lower);
        report.bind(5, std::string(1, static_cast<char>(definition.kind)));
        report.bind(6, definition.period == Period::Daily ? "D" : "W");
        report.bind(7, definition.rptCode);
        report.bind(8, kAllPages);
        report.bind(9, std::to_string(static_cast<int>(definition.folder)));
        report.bind(10, definition.name);
        report.exec();
        for (std::size_t i = 0; i < definition.headings.size(); ++i) {
            const Heading& row = definition.headings[i];
            heading.reset();
            heading.bind(1, definition.code);
            // Headings are numbered from 1 within their report, in catalogue order: the entry at
            // index 0 gets ID 1.
            heading.bind(2, static_cast<int>(i) + 1);
            heading.bind(3, row.text);
            heading.bind(4, row.size);
            heading.bind(5, row.format);
            heading.exec();
        }
    }
}

void SeedCriteria(SQLite::Database& database, std::string_view table, Period period) {
    // A table name cannot be a bound parameter, so it is formatted into the text. The callers pass
    // fixed names.
    SQLite::Statement insert(database, fmt::format("INSERT INTO {} (ID, Description, High, Low, \"Default\", "
                                                   "Constant, RptCode, Type) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                                   table));
    for (const CriterionRow& row : CriteriaRows(period)) {
        insert.reset();
        insert.bind(1, row.id);
        insert.bind(2, row.description);
        insert.bind(3, row.high);
        insert.bind(4, row.low);
        // The same value goes into Default and Constant, so a new database starts with each
        // constant at its default.
        insert.bind(5, row.value);
        insert.bind(6, row.value);
        insert.bind(7, row.rptCode);
        insert.bind(8, std::string(1, row.type));
        insert.exec();
    }
}

void SeedTrendConstants(SQLite::Database& database, std::string_view table) {
    SQLite::Statement insert(database, fmt::format("INSERT INTO {} (ID, Period, Description, High, Low, \"Default\", "
                                                   "StockValue, GroupValue, SectorValue) "
                                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                                   table));
    for (const TrendConstantRow& row : TrendConstantRows()) {
        insert.reset();
        insert.bind(1, row.id);
        insert.bind(2, row.period == Period::Daily ? "D" : "W");
        insert.bind(3, row.description);
        insert.bind(4, row.high);
        insert.bind(5, row.low);
        // Parameters 6 to 9 are Default, StockValue, GroupValue and SectorValue, which all start
        // from the one value of the row.
        for (int column = 6; column <= 9; ++column) insert.bind(column, row.value);
        insert.exec();
    }
}

void SeedGlobalCriteria(SQLite::Database& database) {
    // Daily row first, then weekly: the rows are read by position.
    constexpr std::string_view kRows =
        "('D', 99999, 0, 0, 'All Tickers', '', 'All Funds', 'SPX', 1, 5, 'NYSE'), "
        "('W', 99999, 0, 0, 'All Tickers', '', 'All Funds', 'SPX', 5, 4, 'NYSE')";
    // Both inserts share this list, so the values in each must keep its order. NewGlobalCriteria
    // appends two columns, and its rows therefore end with two more values.
    constexpr std::string_view kColumns =
        "Period, PriceCeiling, PriceFloor, Volume, StockList, GroupList, MutualList, SecIndex, Interest, "
        "PercentChg, MktList";
    database.exec(fmt::format("INSERT INTO GlobalCriteria ({}) VALUES {}", kColumns, kRows));
    database.exec(
        fmt::format("INSERT INTO NewGlobalCriteria ({}, PrtCriteria, PrtPages) VALUES "
                    "('D', 99999, 0, 0, 'All Tickers', '', 'All Funds', 'SPX', 1, 5, 'NYSE', 1, 1), "
                    "('W', 99999, 0, 0, 'All Tickers', '', 'All Funds', 'SPX', 5, 4, 'NYSE', 0, 0)",
                    kColumns));
}

void FillCatalog(SQLite::Database& database) {
    // The tables must exist before the seeding below, because preparing an insert into a missing
    // table throws.
    database.exec(std::string(schema::CatalogTables()));
    SeedReports(database);
    // Each period's rows go into two tables, which therefore start out equal; the trend constants
    // below are doubled in the same way.
    SeedCriteria(database, "NwDCriteria", Period::Daily);
    SeedCriteria(database, "DCriteria", Period::Daily);
    SeedCriteria(database, "NwWCriteria", Period::Weekly);
    SeedCriteria(database, "WCriteria", Period::Weekly);
    SeedTrendConstants(database, "NewTrendScoreConstants");
    SeedTrendConstants(database, "TrendScoreConstants");
    SeedGlobalCriteria(database);
    CreateViews(database, CatalogViews());
}

void Fill(SQLite::Database& database, ReportFile file) {
    switch (file) {
        case ReportFile::Catalog:
            FillCatalog(database);
            return;
        case ReportFile::Daily:
        // A clean copy gets the same tables and views as the working file of its period.
        case ReportFile::DailyClean:
            database.exec(std::string(schema::ReportTables()));
            CreateViews(database, ReportViews(Period::Daily));
            return;
        case ReportFile::Weekly:
        case ReportFile::WeeklyClean:
            database.exec(std::string(schema::ReportTables()));
            CreateViews(database, ReportViews(Period::Weekly));
            return;
        case ReportFile::MarketLog:
            database.exec(std::string(schema::MarketLogTables()));
            return;
    }
}

platform::Path ScratchPathBeside(const platform::Path& path) {
    std::random_device random;
    platform::Path scratch = path;
    // The suffix is added to the full name, so a random number of 255 turns "drpts.mdb" into
    // "drpts.mdb.000000ff.new". Staying in the same directory lets the rename work without copying
    // between file systems, and the number keeps two programs that build at once from sharing a
    // scratch file.
    scratch += fmt::format(".{:08x}.new", random());
    return scratch;
}

}  // namespace

bool BuildDatabase(ReportFile file, const platform::Path& path) {
    const platform::Path scratch = ScratchPathBeside(path);
    try {
        {
            // The inner block closes the connection before the rename. Some platforms refuse to
            // rename an open file, and the scratch file must be complete by then.
            SQLite::Database database(scratch.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            // If Fill throws, the transaction is rolled back as it goes out of scope, and the
            // handler below deletes the scratch file.
            SQLite::Transaction transaction(database);
            Fill(database, file);
            transaction.commit();
        }
        // The rename must not replace a file that has appeared since the caller looked. When it
        // fails, the scratch file is deleted and the result depends on whether `path` exists now.
        if (platform::RenameIfAbsent(scratch, path)) return true;
        (void)platform::QOR_Delete(scratch);
        // Another program made it meanwhile: that one counts.
        return platform::QOR_Access(path);
    } catch (const SQLite::Exception& error) {
        (void)platform::QOR_Delete(scratch);
        platform::LogMessage(platform::Show::No, "The report database %s could not be made: %s", path.string(),
                             error.what());
        return false;
    }
}

bool CreateMissingDatabases(const platform::Path& directory) {
    constexpr std::array kFiles{ReportFile::Catalog,   ReportFile::Daily,      ReportFile::Weekly,
                                ReportFile::MarketLog, ReportFile::DailyClean, ReportFile::WeeklyClean};
    {
        // The caller tells the failure, once.
        const platform::QuietLibErrors quiet;
        // Nothing can be built without the directory, so this failure ends the work at once. The
        // quiet object lives only to the end of this block and does not cover the builds below.
        if (!platform::MakeDirectory(directory)) return false;
    }
    bool made = true;
    for (const ReportFile file : kFiles) {
        const platform::Path path = platform::ResolveName(directory, FileName(file));
        if (platform::QOR_Access(path)) continue;
        // The call stands left of && so that it runs even after an earlier failure; with the
        // operands swapped, one failed file would keep the rest from being built.
        made = BuildDatabase(file, path) && made;
    }
    return made;
}

}  // namespace tickvane::reports::db
