#pragma once

#include <string>
#include <vector>

#include "companions/ticker_manager/engine/group_file.h"
#include "platform/home.h"
#include "platform/progress.h"

// Makes a group file real: the group and sector tickers it names that are missing, the group list of its sectors,
// groups and stocks, that list chosen for the group and sector reports when none is chosen yet, and the composites
// computed.
namespace tickvane::companions {

struct GroupImport {
    std::vector<GroupFileError> errors;  // when not empty, nothing was changed
    std::string listName;
    std::vector<std::string> createdComposites;
    bool choseGroupList = false;  // the list is the group list of the next generation now
    bool computed = false;        // the composites were computed
    std::string failure;          // what went wrong after the checks, if anything

    [[nodiscard]] bool Succeeded() const { return errors.empty() && failure.empty(); }
};

// Checks the file against the master table first: each symbol must be a ticker that is no composite, each group
// and sector a composite of that class or a new name, and a group must lie in one sector. Any fault is reported
// with its line and nothing changes. A failure while writing takes back the tickers made, so that nothing is left
// half-written; the list is replaced whole or not at all.
[[nodiscard]] GroupImport ImportGroups(const GroupFile& file, platform::Progress& progress);

// Reads and imports the file at `path`.
[[nodiscard]] GroupImport ImportGroupFile(const platform::Path& path, platform::Progress& progress);

}  // namespace tickvane::companions
