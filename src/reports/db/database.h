#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/home.h"
#include "platform/lock_file.h"

namespace SQLite {
class Database;
}

// One open report database. Opening never creates a file: the builder does that.
namespace tickvane::reports::db {

// What the database engine said when it refused: its code and its own words.
struct DatabaseError {
    int code = 0;
    std::string description;
};

// Codes of our own, beside the engine's, for what happens before the engine sees the file.
inline constexpr int kErrorInvalidArgument = 3001;
inline constexpr int kErrorNoRecord = 3021;
inline constexpr int kErrorFileMissing = 3024;
inline constexpr int kErrorFileLocked = 3045;
inline constexpr int kErrorNotOpen = 3420;
inline constexpr int kErrorColumnMissing = 3265;

// The engine's code for a row that breaks a key: a second row for the same ticker, in any case.
inline constexpr int kErrorConstraint = 19;

[[nodiscard]] inline bool IsDuplicate(const DatabaseError& error) {
    return error.code == kErrorConstraint;
}

// Exclusive access keeps every other program out while this one rewrites the file; shared access lets any number of
// shared holders in. Both are held through a lock file beside the database, so they work between processes.
enum class Access { Shared, Exclusive };

class Database {
public:
    Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    ~Database();

    // Opens an existing file for reading and writing. A missing, locked or damaged file gives the error and leaves
    // this object closed; an open one is closed first.
    [[nodiscard]] std::optional<DatabaseError> Open(const platform::Path& path, Access access);
    void Close();

    [[nodiscard]] bool IsOpen() const { return connection_ != nullptr; }
    [[nodiscard]] const platform::Path& GetPath() const { return path_; }

    // The engine's connection; only valid while open.
    [[nodiscard]] SQLite::Database& Connection() { return *connection_; }

private:
    std::unique_ptr<SQLite::Database> connection_;
    std::unique_ptr<platform::LockFile> lock_;
    platform::Path path_;
};

// The lock file that guards `database`.
[[nodiscard]] platform::Path LockPathOf(const platform::Path& database);

}  // namespace tickvane::reports::db
