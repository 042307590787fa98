#include "reports/db/recordset_base.h"

#include "reports/db/recordset.h"

namespace tickvane::reports::db {

Database& RecordsetBase::Target() {
    if (database_ != nullptr) return *database_;
    if (!own_) {
        auto own = std::make_unique<Database>();
        const ReportFile file = GetDefaultDBName();
        const Access access = file == ReportFile::Catalog ? Access::Shared : Access::Exclusive;
        if (auto error = own->Open(GetReportDbPath(file), access)) throw DatabaseFailure{std::move(*error)};
        own_ = std::move(own);
    }
    return *own_;
}

}  // namespace tickvane::reports::db
