#pragma once

#include <string>

namespace tickvane::transfer {

struct PackageImportResult {
    bool succeeded = false;
    std::string groupList;  // the user list that the specification selects, whose composites follow
};

}  // namespace tickvane::transfer
