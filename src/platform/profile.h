#pragma once

#include <string_view>
#include <vector>

#include "platform/date_format.h"
#include "platform/home.h"
#include "platform/ini_file.h"

// The suite profile, qor32.ini in the home, and the data directories that it names. They are read at first use.
namespace tickvane::platform {

[[nodiscard]] constexpr std::string_view GetProfileName() {
    return "qor32.ini";
}

[[nodiscard]] IniFile SuiteProfile();

// Reads the data directories and the date format anew. A missing [PATHS] key is written as the home itself, unless
// there is no profile yet: only the first start makes one. The getters below read the profile at first use, and
// never write it.
void ReadQorParms();

// Changes with each ReadQorParms, so that whatever else is cached from the home can follow.
[[nodiscard]] int ProfileGeneration();

[[nodiscard]] DateFormat GetDateFormat();

// Absolute directories, in which files are looked for in turn.
using PathList = std::vector<Path>;

// Where new files are made: the first directory, or the home if there is none.
[[nodiscard]] Path FirstLocalPath(const PathList& directories);

[[nodiscard]] PathList GetEquityPaths();  // price files of stocks, indices and funds; the master table
[[nodiscard]] PathList GetMarketPaths();  // breadth series
[[nodiscard]] PathList GetGroupPaths();   // composites
[[nodiscard]] PathList GetNotePaths();
[[nodiscard]] PathList GetReportPaths();
[[nodiscard]] PathList GetProfitPaths();  // portfolios
[[nodiscard]] PathList GetNewsPaths();

// False, and nothing changes, if the profile cannot be written or a directory has a ';' in its name.
[[nodiscard]] bool SetEquityPaths(const PathList& directories);
[[nodiscard]] bool SetMarketPaths(const PathList& directories);
[[nodiscard]] bool SetGroupPaths(const PathList& directories);
[[nodiscard]] bool SetNotePaths(const PathList& directories);
[[nodiscard]] bool SetReportPaths(const PathList& directories);
[[nodiscard]] bool SetProfitPaths(const PathList& directories);
[[nodiscard]] bool SetNewsPaths(const PathList& directories);

// Gives a home without a profile the default one, and makes the data directories that lie in the home.
[[nodiscard]] bool InitDefaultDataPaths();

}  // namespace tickvane::platform
