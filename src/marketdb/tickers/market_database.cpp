/*
 * Sets up the market database once and leaves a finished one as it is. Which of the master table's
 * two files exist decides the path: both mean done, neither means a full setup, the index alone
 * means a setup to finish, and the data file alone is an error. A full setup makes the
 * directories, then the table under a scratch name, then gives it its real names, and makes the
 * market NYSE last.
 */
#include "marketdb/tickers/market_database.h"

#include "marketdb/tickers/market.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/lock_file.h"
#include "platform/log.h"

namespace tickvane::marketdb {
namespace {

// The table is made under this name and then renamed, so that a half-made table never has the real name.
constexpr std::string_view kTableBeingMade = "master-new";
constexpr std::chrono::seconds kSetupPatience{30};

platform::Path TablePath(const platform::Path& directory, std::string_view name, std::string_view extension) {
    return directory / (std::string(name) + std::string(extension));
}

bool MakeMasterTable(const platform::Path& directory) {
    {
        // The inner block ends the table's life, and so closes its files, before they are renamed.
        MasterList made(OpenMode::Create, kTableBeingMade, directory);
        if (made.isBad()) return false;
    }
    // The data file gets its name last: a table whose .vdf exists is complete. The scratch table's journal, empty
    // once it closed, goes with it.
    const bool renamed = platform::RenameIfAbsent(TablePath(directory, kTableBeingMade, ".ndx"),
                                                  TablePath(directory, kMasterTableName, ".ndx")) &&
                         platform::RenameIfAbsent(TablePath(directory, kTableBeingMade, ".vdf"),
                                                  TablePath(directory, kMasterTableName, ".vdf"));
    (void)platform::QOR_Delete(TablePath(directory, kTableBeingMade, ".ndx-journal"));
    return renamed;
}

}  // namespace

bool PrepareMarketDatabase() {
    // Held until the function returns, so that the looks at the files and the renames are one step
    // to other callers. One that waited here while a setup succeeded finds both files and has
    // nothing to do.
    platform::LockFile setup(platform::InRunDirectory("marketdb-setup.lock"), platform::LockKind::Exclusive,
                             std::chrono::duration_cast<std::chrono::milliseconds>(kSetupPatience));
    if (!setup) {
        platform::LogMessage(platform::Show::No,
                             "The market database could not be prepared: another program holds it.");
        return false;
    }
    const platform::Path directory = MasterTableDirectory();
    const platform::Path data = platform::ResolveName(directory, std::string(kMasterTableName) + ".vdf");
    const platform::Path index = platform::ResolveName(directory, std::string(kMasterTableName) + ".ndx");
    if (platform::QOR_Access(data)) {
        if (platform::QOR_Access(index)) return true;
        platform::LogMessage(platform::Show::No, "The master table %s has lost its index.", data.string());
        return false;
    }
    if (platform::QOR_Access(index)) {
        // A setup that stopped between its two renames.
        const platform::Path made = TablePath(directory, kTableBeingMade, ".vdf");
        // The index gets its real name only after the scratch table was made and closed, so a
        // scratch data file beside it is complete and lacks only its name.
        if (platform::QOR_Access(made)) return platform::RenameIfAbsent(made, data);
        platform::LogMessage(platform::Show::No, "The master table %s has lost its data file.", index.string());
        return false;
    }
    bool made = false;
    {
        // Told below, once.
        const platform::QuietLibErrors quiet;
        made = platform::MakeDirectory(directory) &&
               platform::MakeDirectory(platform::FirstLocalPath(platform::GetMarketPaths()));
    }
    if (!made || !MakeMasterTable(directory)) {
        platform::LogMessage(platform::Show::No, "The master table could not be made in %s.", directory.string());
        return false;
    }
    // Comes after the table because CreateMarket also adds a master record. The date is given as
    // day, month, year.
    return CreateMarket({.symbol = "NYSE",
                         .description = "New York Stock Exchange",
                         .marketCode = "NY",
                         .sourceD = true,
                         .index = "DJIA",
                         .dataName = "NYSE",
                         .firstDate = ctbday(dmy_to_j(1, 12, 1969))});
}

}  // namespace tickvane::marketdb
