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

// What the database engine said when it refused: its code and its own words. The extended code tells which kind of
// constraint failed; 0 for errors of our own.
struct DatabaseError {
    int code = 0;
    std::string description;
    int extendedCode = 0;
};

// Codes of our own, beside the engine's, for what happens before the engine sees the file.
inline constexpr int kErrorInvalidArgument = 3001;
inline constexpr int kErrorNoRecord = 3021;
inline constexpr int kErrorFileMissing = 3024;
inline constexpr int kErrorFileLocked = 3045;
inline constexpr int kErrorCannotOpen = 3051;
inline constexpr int kErrorNotOpen = 3420;
inline constexpr int kErrorColumnMissing = 3265;

// The engine's codes for a refused row, and for a file that is not a database.
inline constexpr int kErrorConstraint = 19;
inline constexpr int kErrorNotADatabase = 26;
inline constexpr int kErrorPrimaryKey = 1555;
inline constexpr int kErrorUnique = 2067;

// A second row for the same key: the same ticker, in any case. Other refusals, such as a missing value, are not.
[[nodiscard]] inline bool IsDuplicate(const DatabaseError& error) {
    return error.extendedCode == kErrorPrimaryKey || error.extendedCode == kErrorUnique;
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

    // Opens an existing file for reading and writing. A missing, locked or damaged file, or one that lacks
    // `requiredTable` (any table at all when it is empty), gives the error, naming the file, and leaves this object
    // closed; an open one is closed first.
    [[nodiscard]] std::optional<DatabaseError> Open(const platform::Path& path, Access access,
                                                    std::string_view requiredTable = {});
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
