#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "install/engine/old_machine.h"
#include "platform/ini_file.h"

// The data directories of an earlier version as its profiles and parameter file name them, and the path keys of the
// new suite profile.
namespace tickvane::install {

// The directory kinds that the wizard and the copies know, in the order of the path lists.
enum class DataKind { Market = 0, Ticker = 1, Group = 2, Gainkeeper = 3, Notes = 4 };
inline constexpr std::size_t kDataKinds = 5;

// One ';'-separated directory list for each kind, as the profiles hold them. A kind that the source did not name is
// empty, so that every entry keeps its place.
struct DataPathList {
    std::array<std::string, kDataKinds> entries;

    [[nodiscard]] std::string& operator[](DataKind kind) { return entries[static_cast<std::size_t>(kind)]; }
    [[nodiscard]] const std::string& operator[](DataKind kind) const { return entries[static_cast<std::size_t>(kind)]; }
    // How many kinds were read.
    [[nodiscard]] int Count() const;
};

// A stored list without the separator before each ';' and at its end (but a drive root such as C:\ keeps its own).
[[nodiscard]] std::string NormalisePathList(std::string_view stored);

// The directories of a list, split at ';' and line breaks, each trimmed; empty ones are left out.
[[nodiscard]] std::vector<std::string> SplitPathList(std::string_view list);

// Reads MarketPath, EquityPath, GroupPath, ProfitPath and NotePath of [PATHS] into `list`. A missing GroupPath leaves
// its entry empty and does not fail the read; any other missing key ends it. True when it was complete.
[[nodiscard]] bool ReadProfileDataPaths(const platform::IniFile& profile, DataPathList& list);

// Whether an earlier profile holds enough to convert from: complete, or with four kinds read.
[[nodiscard]] bool IsUsableProfile(const platform::IniFile& profile);

// The path keys of qor32.ini that the installer writes, as the wizard's check boxes number them.
enum class PathKey {
    Market = 1070,
    Equity = 1071,
    Group = 1072,
    Profit = 1073,
    Note = 1074,
    News = 1077,
    Report = 1078,
    ChartProgram = 1079,
};

[[nodiscard]] PathKey PathKeyOf(DataKind kind);

// Writes one key of the profile. A directory list is stored as the suite stores it (relative to the home where it
// lies there, '/' at each end); entries on unmapped drives are left out, and a list with none left is not written.
// The chart program writes [WINRUV32] MARKET only when it is missing, then [GRAPHON] PATHNAME. False if nothing was
// written.
[[nodiscard]] bool WriteDataPathKey(platform::IniFile& profile, PathKey key, std::string_view value,
                                    const DriveMap& drives);

// Gives `profile` the default of each path key it lacks, under `directory`: MDATA, TDATA, GRPDATA, PFTDATA, NOTES,
// NEWS, RPTDATA and the chart program beside this one. Keys that are present stay. True only if every missing key
// was written.
[[nodiscard]] bool InitDefaultDataPaths(platform::IniFile& profile, const platform::Path& directory);

// The directory of the chart program that [GRAPHON] PATHNAME names, up to `programName`; nothing when the key is
// missing. A value without the name is taken as the directory itself.
[[nodiscard]] std::optional<std::string> GetChartProgramDirectory(const platform::IniFile& profile,
                                                                  std::string_view programName);

// Reads the four data directories of a DOS installation from qorparms.idx in `directory` into `list`; false when
// the file is missing or shorter than its record.
[[nodiscard]] bool ReadDosParameterFile(const platform::Path& directory, DataPathList& list);

inline constexpr std::string_view kDosParameterFile = "qorparms.idx";

}  // namespace tickvane::install
