/*
 * Picks the database of one operation and opens the default one only inside the attempt, so that a
 * failed open is reported like a failed query.
 */
#include "reports/db/recordset_base.h"

#include "reports/db/recordset.h"

namespace tickvane::reports::db {

Database& RecordsetBase::Target() {
    if (database_ != nullptr) return *database_;
    if (!own_) {
        auto own = std::make_unique<Database>();
        const ReportFile file = GetDefaultDBName();
        const Access access = file == ReportFile::Catalog ? Access::Shared : Access::Exclusive;
        if (auto error = own->Open(GetReportDbPath(file), access, KeyTable(file)))
            throw DatabaseFailure{std::move(*error)};
        // Kept only once it is open, so a failed open leaves own_ empty.
        own_ = std::move(own);
    }
    return *own_;
}

Status RecordsetBase::Run(platform::Show show, std::string_view label, const std::function<void()>& work) {
    const Status status = Attempt(show, label, work);
    // Reached after a reported failure too; no reference from Target to the default database may
    // be kept beyond this.
    own_.reset();
    return status;
}

}  // namespace tickvane::reports::db
