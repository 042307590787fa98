#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/home.h"

namespace tickvane::platform {

// '*' stands for any run of characters and '?' for one; case does not count, and "*.*" matches every name.
[[nodiscard]] bool MatchesPattern(std::string_view name, std::string_view pattern);

// The names of the ordinary, not hidden files of `directory` that match, in name order. PRN_.dta is listed as PRN.dta.
[[nodiscard]] std::vector<std::string> FindFiles(const Path& directory, std::string_view pattern);

// The names of the not hidden directories in `directory`, in name order.
[[nodiscard]] std::vector<std::string> FindDirectories(const Path& directory);

// FindFiles one name at a time, for a pattern that includes its directory. Searches may nest.
struct FileSearch {
    std::vector<std::string> remaining;
};
[[nodiscard]] std::optional<std::string> QOR_FindFirst(const Path& pattern, FileSearch& search);
[[nodiscard]] std::optional<std::string> QOR_FindNext(FileSearch& search);
void QOR_FindClose(FileSearch& search);

}  // namespace tickvane::platform
