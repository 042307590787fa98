/*
 * Passes a report's changed column sizes to the headings recordset, opened on the catalogue
 * database, and hands its status back to the caller.
 */
#include "reports/viewer/engine/column_sizes.h"

#include "reports/db/catalogue_recordsets.h"

namespace tickvane::reports::viewer {

db::Status StoreColumnSizes(db::CRptDatabases& databases, const ColumnSizeChange& change) {
    db::CColumnHeadings headings;
    headings.SetDatabase(databases.GetCatalogDb());
    return headings.SaveColumnSizes(databases.GetShowErrors(), change.columnsCode, change.sizes);
}

}  // namespace tickvane::reports::viewer
