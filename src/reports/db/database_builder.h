#pragma once

#include "platform/home.h"
#include "reports/db/database_files.h"

namespace tickvane::reports::db {

// Makes whichever of the four report databases and the two clean copies `directory` lacks, with their tables,
// stored queries and first rows. An existing file is never touched, and a file appears only once it is complete.
// False, with the reason in the log, if one could not be made.
[[nodiscard]] bool CreateMissingDatabases(const platform::Path& directory);

// Makes the database `file` at `path`, which must not exist yet.
[[nodiscard]] bool BuildDatabase(ReportFile file, const platform::Path& path);

}  // namespace tickvane::reports::db
