#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/log.h"
#include "reports/db/database.h"
#include "reports/db/database_error.h"
#include "reports/db/database_files.h"

namespace tickvane::reports::db {

// The database a recordset works on: the one its caller sets, which belongs to the holder of the report databases,
// or else its own default database, opened for the one operation (shared for the catalogue, exclusive otherwise).
class RecordsetBase {
public:
    RecordsetBase() = default;
    RecordsetBase(const RecordsetBase&) = delete;
    RecordsetBase& operator=(const RecordsetBase&) = delete;
    virtual ~RecordsetBase() = default;

    // `database` must outlive the recordset's operations.
    void SetDatabase(Database& database) { database_ = &database; }

    [[nodiscard]] virtual ReportFile GetDefaultDBName() const = 0;

protected:
    // The database to work on. Throws DatabaseFailure when the default database does not open.
    [[nodiscard]] Database& Target();

    // One operation: runs `work`, reports what it throws as message 35 with `label`, and closes the default
    // database if the operation opened it.
    [[nodiscard]] Status Run(platform::Show show, std::string_view label, const std::function<void()>& work);

private:
    Database* database_ = nullptr;
    std::unique_ptr<Database> own_;
};

}  // namespace tickvane::reports::db
