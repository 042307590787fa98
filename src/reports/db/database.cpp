#include "reports/db/database.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include "platform/file.h"

namespace tickvane::reports::db {

namespace {

constexpr int kBusyTimeoutMilliseconds = 2000;

platform::LockKind LockKindOf(Access access) {
    return access == Access::Exclusive ? platform::LockKind::Exclusive : platform::LockKind::Shared;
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

std::optional<DatabaseError> Database::Open(const platform::Path& path, Access access) {
    Close();
    if (!platform::QOR_Access(path)) {
        return DatabaseError{kErrorFileMissing, fmt::format("Could not find file '{}'.", path.string())};
    }
    auto lock = std::make_unique<platform::LockFile>(LockPathOf(path), LockKindOf(access));
    if (!*lock) {
        return DatabaseError{kErrorFileLocked,
                             fmt::format("The file '{}' is already in use by another program.", path.string())};
    }
    try {
        auto connection = std::make_unique<SQLite::Database>(path.string(), SQLite::OPEN_READWRITE);
        connection->setBusyTimeout(kBusyTimeoutMilliseconds);
        // The engine reads the file only when asked, so a damaged file shows here.
        connection->exec("SELECT count(*) FROM sqlite_master");
        connection_ = std::move(connection);
    } catch (const SQLite::Exception& error) {
        return DatabaseError{error.getErrorCode(), error.what()};
    }
    lock_ = std::move(lock);
    path_ = path;
    return std::nullopt;
}

void Database::Close() {
    connection_.reset();
    lock_.reset();
    path_.clear();
}

}  // namespace tickvane::reports::db
