#pragma once

#include <string_view>

#include "reports/db/database.h"
#include "reports/db/database_files.h"
#include "support/test_home.h"

namespace tickvane::reports::db {

// A fresh home whose report databases the builder has just made.
class ReportHome : public test::TestHome {
public:
    ReportHome();

    [[nodiscard]] platform::Path PathOf(ReportFile file) const;

    // Runs SQL on one of the databases, past the code under test.
    void Run(ReportFile file, std::string_view sql) const;

    // The first value that a query gives, as text.
    [[nodiscard]] std::string Query(ReportFile file, std::string_view sql) const;
};

}  // namespace tickvane::reports::db
