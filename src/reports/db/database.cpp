/*
 * Opens an existing SQLite report database behind a lock file and closes it again. Open takes the
 * lock first, then connects and looks for the required table, and only then hands connection, lock
 * and path to the object. Failures come back as a DatabaseError, and SQLite's exceptions are
 * turned into one.
 */
#include "reports/db/database.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include "platform/file.h"

namespace tickvane::reports::db {

namespace {

// How long the engine keeps trying a file that another connection has locked before it gives up
// with an error.
constexpr int kBusyTimeoutMilliseconds = 2000;

platform::LockKind LockKindOf(Access access) {
    return access == Access::Exclusive ? platform::LockKind::Exclusive : platform::LockKind::Shared;
}

// Why the lock beside `database` could not be taken: another program holds it, or the lock file cannot be made.
DatabaseError LockError(const platform::Path& database) {
    const platform::Path lock = LockPathOf(database);
    // The refused lock does not tell its cause, so the lock file is tried on its own: if it opens,
    // the lock is taken to be held elsewhere.
    if (!platform::OpenOrCreate(lock)) {
        return DatabaseError{kErrorCannotOpen,
                             fmt::format("The lock file '{}' cannot be made. Check that the directory of '{}' can be "
                                         "written.",
                                         lock.string(), database.string())};
    }
    return DatabaseError{kErrorFileLocked,
                         fmt::format("The file '{}' is already in use by another program.", database.string())};
}

bool HasTable(SQLite::Database& connection, std::string_view name) {
    // count(*) yields a row even when nothing matches. An empty name makes the first half of the
    // OR true for each table, so one table of whatever name is enough.
    SQLite::Statement query(connection,
                            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND (?1 = '' OR name = ?1 "
                            "COLLATE NOCASE)");
    query.bind(1, std::string(name));
    return query.executeStep() && query.getColumn(0).getInt() > 0;
}

}  // namespace

platform::Path LockPathOf(const platform::Path& database) {
    platform::Path lock = database;
    lock += ".lock";
    return lock;
}

Database::Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::~Database() = default;

std::optional<DatabaseError> Database::Open(const platform::Path& path, Access access, std::string_view requiredTable) {
    Close();
    if (!platform::QOR_Access(path)) {
        return DatabaseError{kErrorFileMissing, fmt::format("Could not find file '{}'.", path.string())};
    }
    auto lock = std::make_unique<platform::LockFile>(LockPathOf(path), LockKindOf(access));
    if (!*lock) return LockError(path);
    try {
        auto connection = std::make_unique<SQLite::Database>(path.string(), SQLite::OPEN_READWRITE);
        connection->setBusyTimeout(kBusyTimeoutMilliseconds);
        // The engine reads the file only when asked, so a damaged file shows here. An empty file reads as a database
        // without tables, which is not one of ours either.
        if (!HasTable(*connection, requiredTable)) {
            return DatabaseError{kErrorNotADatabase,
                                 fmt::format("The file '{}' is not a report database.", path.string())};
        }
        // Set only after the table check: an earlier return or exception destroys the local
        // connection and lock, and the object stays as Close left it.
        connection_ = std::move(connection);
    } catch (const SQLite::Exception& error) {
        return DatabaseError{error.getErrorCode(),
                             fmt::format("The file '{}' cannot be read: {}", path.string(), error.what()),
                             error.getExtendedErrorCode()};
    }
    lock_ = std::move(lock);
    path_ = path;
    return std::nullopt;
}

void Database::Close() {
    // The connection goes first, so this object no longer has the file open when the lock lets
    // others in.
    connection_.reset();
    lock_.reset();
    path_.clear();
}

}  // namespace tickvane::reports::db
