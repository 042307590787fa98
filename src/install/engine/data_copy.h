#pragma once

#include <string_view>

#include "install/engine/converter_state.h"
#include "install/engine/frontend.h"
#include "install/engine/old_machine.h"
#include "install/engine/setup_log.h"

// Copies or moves the data directories of an earlier version into the new ones, as the wizard chose.
namespace tickvane::install {

// Results of a copy, beside 0 for success and the system's error number of a copy or delete that failed.
inline constexpr int kCopyCanceled = -1;
inline constexpr int kCopyNoSpace = 112;
inline constexpr int kCopySourceMissing = 3;  // a source directory that is not there

class DataCopier {
public:
    // All four must outlive the object.
    DataCopier(SetupLog& log, Frontend& frontend, const DriveMap& drives, const platform::Path& home);

    // Copies the ordinary files of each source directory into its destination, or the first one when there are
    // fewer destinations. A pair that is one directory, and a file that is its own destination, are passed over; a
    // name that an earlier source already gave the destination is left where it is and logged. Hidden and
    // read-only files stay (the log names the read-only ones) and subdirectories are not copied. A move deletes a
    // file only once its copy is complete. The space is checked first unless every file is renamed.
    [[nodiscard]] int CopyDataDirectories(std::string_view label, std::string_view sources,
                                          std::string_view destinations, bool move);

    // Copies the files of `source` that match `pattern`, read-only ones too, into `destination`.
    [[nodiscard]] int CopyMatchingFiles(std::string_view label, const platform::Path& source,
                                        const platform::Path& destination, std::string_view pattern, bool move);

    // Whether the file system of `path` has room for `bytes`; a box and a log line say so when it has not.
    [[nodiscard]] bool CheckDiskSpace(const platform::Path& path, std::uint64_t bytes);

    // Carries the market index price files from the first source ticker directory that holds each into the first
    // destination ticker directory; false once one could not be carried.
    [[nodiscard]] bool CopyMarketIndexFiles(std::string_view sources, std::string_view destinations, bool move);

    // The whole sequence for the kinds that `state` chose. Threads `status` through the log and each kind, counts
    // the kinds that failed in `errors`, and writes each destination into its path key of `profile`.
    void RunCopySequence(const ConverterState& state, platform::IniFile& profile, Status& status, int& errors);

private:
    struct Pair;
    struct Target;
    struct Totals {
        std::int64_t files = 0;
        std::uint64_t bytes = 0;
    };

    [[nodiscard]] std::vector<platform::Path> ResolveList(std::string_view list) const;
    // The source directories, each with its destination; a pair that is one directory is left out, and one that
    // cannot be reached sets `missing`.
    [[nodiscard]] std::vector<Pair> PairDirectories(std::string_view sources,
                                                    const std::vector<std::string>& destinations, bool& missing);
    // Lists the files each pair takes, adds them up in `totals` and checks the space; 0 or the result that ends the
    // copy.
    [[nodiscard]] int SizePairs(std::vector<Pair>& pairs, bool move, Totals& totals, bool& missing);
    [[nodiscard]] int CopyFiles(platform::Progress& progress, const platform::Path& source, Target& target,
                                const std::vector<std::string>& names, bool move, std::int64_t& done,
                                std::int64_t total);
    // Makes a destination directory with its parents; false, with the system's error in the log, when it cannot.
    [[nodiscard]] bool MakeDestination(const platform::Path& directory);
    [[nodiscard]] int CopyOneFile(const platform::Path& from, const platform::Path& to, bool move);
    [[nodiscard]] int CopyOrMove(const platform::Path& from, const platform::Path& to, bool move);
    void RunDirectoryKind(const ConverterState& state, DataKind kind, platform::IniFile& profile, Status& status,
                          int& errors, bool countUnwritten);
    void ConvertDosLists(const ConverterState& state, DataKind kind, std::string_view line, Status& status,
                         int& errors);
    void RunPatternKind(const ConverterState& state, std::uint32_t bit, std::string_view label,
                        std::string_view pattern, Status& status, int& errors);

    SetupLog& log_;
    Frontend& frontend_;
    const DriveMap& drives_;
    platform::Path home_;
};

}  // namespace tickvane::install
