#include "install/engine/data_copy.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include <fmt/printf.h>

#include "marketdb/tasks/list_conversion.h"
#include "platform/directory.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/file_copy.h"
#include "platform/text.h"

namespace tickvane::install {

namespace {

constexpr std::array<std::string_view, kDataKinds> kKindLabels = {"Market Data", "Ticker Data", "Group/Sector Data",
                                                                  "Gainkeeper Data", "Note File Data"};
constexpr std::string_view kListsLabel = "Lists";
constexpr std::string_view kPreferencesLabel = "Preference Data";
constexpr std::array<std::string_view, 5> kMarketIndexFiles = {"indu.dta", "otc.dta", "ase.dta", "xax-x.dta",
                                                               "xax.dta"};
constexpr std::string_view kSucceeded = "...successfully!";
constexpr std::string_view kCancelQuestion = "Are you sure you want to Cancel?";
constexpr std::string_view kEarlierChartProgram = "QORCHART.EXE";
constexpr int kNotFound = 2;
constexpr std::uint64_t kKilobyte = 1024;

std::string_view Verb(bool move) {
    return move ? "Moving" : "Copying";
}

// Files that the directory copy takes: ordinary, not hidden. Read-only ones are counted apart.
bool IsDataFile(const platform::DirectoryEntry& entry) {
    return entry.regular && !entry.hidden;
}

int Reported(int error) {
    return platform::IsDiskFull(error) ? kCopyNoSpace : error;
}

// Whether a kind may go on after `result`: lack of space and a missing source are counted, not fatal.
bool LetsSequenceGoOn(int result) {
    return result == kCopyNoSpace || result == kCopySourceMissing;
}

}  // namespace

struct DataCopier::Pair {
    platform::Path source;
    platform::Path destination;
    std::vector<std::string> names;  // the files to take, once the pair is sized
};

// A destination directory: the names it holds, found without regard to case, and those this run gave it.
struct DataCopier::Target {
    explicit Target(platform::Path where) : directory(std::move(where)) {
        for (const platform::DirectoryEntry& entry : platform::ListDirectory(directory).entries) {
            existing.emplace(platform::ToLower(entry.name), entry.name);
        }
    }

    // Where `name` goes: onto a file that differs from it only in case, if there is one; and whether the
    // destination held that name before.
    std::pair<platform::Path, bool> PathOf(const std::string& name, const std::string& key) {
        const auto [spelling, added] = existing.emplace(key, name);
        return {directory / spelling->second, !added};
    }

    platform::Path directory;
    std::unordered_map<std::string, std::string> existing;
    std::unordered_set<std::string> given;
};

DataCopier::DataCopier(SetupLog& log, Frontend& frontend, const DriveMap& drives, const platform::Path& home)
    : log_(log), frontend_(frontend), drives_(drives), home_(home) {}

std::vector<platform::Path> DataCopier::ResolveList(std::string_view list) const {
    std::vector<platform::Path> directories;
    for (const std::string& text : SplitPathList(list)) {
        if (auto directory = drives_.Resolve(text)) directories.push_back(std::move(*directory));
    }
    return directories;
}

bool DataCopier::CheckDiskSpace(const platform::Path& path, std::uint64_t bytes) {
    const platform::FreeSpace free = platform::GetFreeSpace(path);
    if (free.error != 0) {
        log_.WriteAlways(fmt::sprintf("Error %u in GetDiskFreeSpace - %s", free.error, path.string()));
        return false;
    }
    const std::uint64_t available = free.bytes / kKilobyte;
    const std::uint64_t needed = bytes / kKilobyte;
    if (available >= needed) return true;
    frontend_.Message(fmt::sprintf("Insufficient Disk Space on %s \n Space Available: %u\n Space Needed: %u",
                                   path.string(), available, needed),
                      BoxIcon::Exclamation);
    log_.WriteAlways(fmt::sprintf("Insufficient Disk Space on %s  Space Available: %u  Space Needed: %u", path.string(),
                                  available, needed));
    return false;
}

bool DataCopier::MakeDestination(const platform::Path& directory) {
    std::error_code error;
    if (std::filesystem::is_directory(directory, error)) return true;
    std::filesystem::create_directories(directory, error);
    if (std::filesystem::is_directory(directory)) return true;
    log_.WriteAlways(
        fmt::sprintf("Error %u in CreateDirectory - %s", error ? error.value() : ENOTDIR, directory.string()));
    return false;
}

int DataCopier::CopyOneFile(const platform::Path& from, const platform::Path& to, bool move) {
    if (platform::IsSameFile(from, to)) return 0;
    return CopyOrMove(from, to, move);
}

int DataCopier::CopyOrMove(const platform::Path& from, const platform::Path& to, bool move) {
    // A move renames where it can, and copies first where it must; the source goes only once its copy is whole.
    if (const int error = move ? platform::MoveWholeFile(from, to) : platform::CopyWholeFile(from, to); error != 0) {
        log_.WriteAlways(fmt::sprintf("Error %u in CopyFile - %s", error, from.string()));
        return Reported(error);
    }
    return 0;
}

int DataCopier::CopyFiles(platform::Progress& progress, const platform::Path& source, Target& target,
                          const std::vector<std::string>& names, bool move, std::int64_t& done, std::int64_t total) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::string key = platform::ToLower(name);
        if (target.given.contains(key)) {
            log_.WriteAlways(fmt::sprintf("%s was left in %s: a file of that name came from an earlier directory", name,
                                          source.string()));
            continue;
        }
        progress.SetLine1(name);
        // Only a name that the destination held can be the source under another spelling.
        const auto [to, existed] = target.PathOf(name, key);
        const int result = existed ? CopyOneFile(source / name, to, move) : CopyOrMove(source / name, to, move);
        if (result != 0) return result;
        target.given.insert(key);
        progress.SetPosition(++done, total);
        // Cancel is looked at between the files of one directory: a press during its last file is answered after
        // the first file of the next.
        if (i + 1 < names.size() && progress.Canceled()) {
            progress.ResetCancel();
            if (progress.Ask(kCancelQuestion, false)) return kCopyCanceled;
        }
    }
    return 0;
}

std::vector<DataCopier::Pair> DataCopier::PairDirectories(std::string_view sources,
                                                          const std::vector<std::string>& destinations, bool& missing) {
    const std::vector<std::string> sourceTexts = SplitPathList(sources);
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < sourceTexts.size(); ++i) {
        const std::string& destinationText = destinations[i < destinations.size() ? i : 0];
        const std::optional<platform::Path> source = drives_.Resolve(sourceTexts[i]);
        const std::optional<platform::Path> destination = drives_.Resolve(destinationText);
        if (!source || !destination) {
            log_.WriteAlways(fmt::sprintf("Error %u (file specification could not be matched) - %s", kNotFound,
                                          source ? destinationText : sourceTexts[i]));
            missing = true;
            continue;
        }
        if (platform::IsSameFile(*source, *destination)) continue;
        pairs.push_back({.source = *source, .destination = *destination, .names = {}});
    }
    return pairs;
}

int DataCopier::SizePairs(std::vector<Pair>& pairs, bool move, Totals& totals, bool& missing) {
    for (Pair& pair : pairs) {
        const platform::DirectoryListing listing = platform::ListDirectory(pair.source);
        if (listing.error != 0) {
            log_.WriteAlways(listing.error == kNotFound
                                 ? fmt::sprintf("Error %u (file specification could not be matched) - %s",
                                                listing.error, pair.source.string())
                                 : fmt::sprintf("Error %u in _findfirst - %s", listing.error, pair.source.string()));
            missing = true;
            continue;
        }
        std::uint64_t bytes = 0;
        for (const platform::DirectoryEntry& entry : listing.entries) {
            if (!IsDataFile(entry)) continue;
            if (entry.readOnly) {
                log_.WriteAlways("Skipped the read-only file " + (pair.source / entry.name).string());
                continue;
            }
            pair.names.push_back(entry.name);
            bytes += static_cast<std::uint64_t>(entry.size);
        }
        totals.files += static_cast<std::int64_t>(pair.names.size());
        totals.bytes += bytes;
        if (!MakeDestination(pair.destination)) return kCopySourceMissing;
        if (move && platform::IsSameFileSystem(pair.source, pair.destination)) continue;
        if (!CheckDiskSpace(pair.destination, bytes) || !CheckDiskSpace(pair.destination, totals.bytes)) {
            return kCopyNoSpace;
        }
    }
    return 0;
}

int DataCopier::CopyDataDirectories(std::string_view label, std::string_view sources, std::string_view destinations,
                                    bool move) {
    const std::vector<std::string> destinationTexts = SplitPathList(destinations);
    if (destinationTexts.empty()) return 0;
    const std::unique_ptr<platform::Progress> progress = frontend_.OpenProgress("Converting " + std::string(label));

    bool missing = false;
    std::vector<Pair> pairs = PairDirectories(sources, destinationTexts, missing);
    // Sizing: the space is checked before anything is copied.
    Totals totals;
    if (const int result = SizePairs(pairs, move, totals, missing); result != 0) return result;

    progress->SetPosition(0, std::max<std::int64_t>(totals.files, 1));  // nothing to copy shows 0 %
    std::int64_t done = 0;
    // The names each destination got in this run: the first source to give one wins.
    std::vector<Target> targets;
    for (const Pair& pair : pairs) {
        auto target = std::ranges::find_if(
            targets, [&](const Target& item) { return platform::IsSameFile(item.directory, pair.destination); });
        if (target == targets.end()) target = targets.emplace(targets.end(), pair.destination);
        const int result = CopyFiles(*progress, pair.source, *target, pair.names, move, done, totals.files);
        if (result != 0) return result;
    }
    return missing ? kCopySourceMissing : 0;
}

int DataCopier::CopyMatchingFiles(std::string_view label, const platform::Path& source,
                                  const platform::Path& destination, std::string_view pattern, bool move) {
    const std::unique_ptr<platform::Progress> progress = frontend_.OpenProgress("Converting " + std::string(label));
    const platform::Path search = source / pattern;
    const platform::DirectoryListing listing = platform::ListDirectory(source);
    if (listing.error != 0) {
        log_.WriteAlways(
            fmt::sprintf("Error %u (file specification could not be matched) - %s", listing.error, search.string()));
        return kCopySourceMissing;
    }
    std::vector<std::string> names;
    std::uint64_t bytes = 0;
    for (const platform::DirectoryEntry& entry : listing.entries) {
        if (!entry.regular || !platform::MatchesPattern(entry.name, pattern)) continue;
        names.push_back(entry.name);
        bytes += static_cast<std::uint64_t>(entry.size);
    }
    if (!MakeDestination(destination)) return kCopySourceMissing;
    if (platform::IsSameFile(source, destination)) return 0;
    if (!(move && platform::IsSameFileSystem(source, destination)) && !CheckDiskSpace(destination, bytes)) {
        return kCopyNoSpace;
    }
    const auto total = static_cast<std::int64_t>(names.size());
    progress->SetPosition(0, std::max<std::int64_t>(total, 1));
    if (names.empty()) {
        log_.WriteAlways(
            fmt::sprintf("Error %u (file specification could not be matched) - %s", kNotFound, search.string()));
        return 0;
    }
    std::int64_t done = 0;
    Target target(destination);
    return CopyFiles(*progress, source, target, names, move, done, total);
}

bool DataCopier::CopyMarketIndexFiles(std::string_view sources, std::string_view destinations, bool move) {
    const std::vector<platform::Path> from = ResolveList(sources);
    const std::vector<platform::Path> to = ResolveList(destinations);
    if (to.empty()) return true;
    for (const std::string_view name : kMarketIndexFiles) {
        for (const platform::Path& directory : from) {
            const platform::Path file = platform::ResolveName(directory, name);
            if (!platform::QOR_Access(file)) continue;
            bool made = false;
            {
                // The caller logs the failure in its own words.
                const platform::QuietLibErrors quiet;
                made = platform::MakeDirectory(to.front());
            }
            if (!made || CopyOneFile(file, platform::ResolveName(to.front(), name), move) != 0) return false;
            break;
        }
    }
    return true;
}

void DataCopier::RunDirectoryKind(const ConverterState& state, DataKind kind, platform::IniFile& profile,
                                  Status& status, int& errors, bool countUnwritten) {
    const std::uint32_t bit = BitOf(kind);
    const bool copy = (state.copySet & bit) != 0;
    const bool move = !copy && (state.moveSet & bit) != 0;
    if (!copy && !move) return;
    const std::string_view label = kKindLabels[static_cast<std::size_t>(kind)];
    const std::string& source = state.sources[kind];
    const std::string& destination = state.destinations[kind];
    status = log_.Write(status, fmt::sprintf("%s %s from %s to %s", Verb(move), label, source, destination));
    if (status == kStatusOk) {
        status = CopyDataDirectories(label, source, destination, move);
        if (status == kStatusOk) {
            status = log_.Write(status, kSucceeded);
        } else {
            ++errors;
            if (LetsSequenceGoOn(status)) status = kStatusOk;
        }
    } else if (countUnwritten) {
        ++errors;
    }
    // The key follows the person's choice even when the copy failed: the data may be carried by hand.
    (void)WriteDataPathKey(profile, PathKeyOf(kind), destination, drives_);
}

void DataCopier::ConvertDosLists(const ConverterState& state, DataKind kind, std::string_view line, Status& status,
                                 int& errors) {
    const std::uint32_t bit = BitOf(kind);
    // A moved kind has taken its lists along; what a move that stopped half way left behind is still in the source.
    const bool moved = (state.copySet & bit) == 0 && (state.moveSet & bit) != 0;
    const std::string& where = moved ? state.destinations[kind] : state.sources[kind];
    status = log_.Write(status, std::string(line) + where + " ");
    if (status != kStatusOk) return;
    std::vector<platform::Path> directories = ResolveList(where);
    if (moved) {
        for (platform::Path& source : ResolveList(state.sources[kind])) {
            const bool known = std::ranges::any_of(
                directories, [&](const platform::Path& directory) { return platform::IsSameFile(directory, source); });
            if (!known) directories.push_back(std::move(source));
        }
    }
    // Directories that were named but cannot be reached hold lists that were not converted.
    bool converted = !directories.empty() || SplitPathList(where).empty();
    for (const platform::Path& directory : directories) {
        converted = marketdb::ConvertGroupListFromDosRUV(directory) && converted;
    }
    if (!converted) log_.WriteAlways(fmt::sprintf("The DOS lists in %s could not be converted", where));
    if (converted) {
        status = log_.Write(kStatusOk, kSucceeded);
    } else {
        status = kStatusFailed;
        ++errors;
    }
}

void DataCopier::RunPatternKind(const ConverterState& state, std::uint32_t bit, std::string_view label,
                                std::string_view pattern, Status& status, int& errors) {
    const bool copy = (state.copySet & bit) != 0;
    const bool move = !copy && (state.moveSet & bit) != 0;
    if ((!copy && !move) || status != kStatusOk) return;
    const platform::IniFile earlier(platform::ResolveName(home_, "qor.ini"));
    const std::optional<std::string> text = GetChartProgramDirectory(earlier, kEarlierChartProgram);
    const std::optional<platform::Path> source = text ? drives_.Resolve(*text) : std::nullopt;
    if (!source) {
        // A DOS installation names no chart program directory: its lists were converted with the ticker data.
        log_.WriteAlways(fmt::sprintf("No earlier chart program directory: %s not copied", std::string(label)));
        return;
    }
    status =
        log_.Write(status, fmt::sprintf("%s %s from %s to %s", Verb(move), label, source->string(), home_.string()));
    if (status != kStatusOk) return;
    status = CopyMatchingFiles(label, *source, home_, pattern, move);
    if (status == kStatusOk) {
        status = log_.Write(status, kSucceeded);
    } else {
        ++errors;
        if (LetsSequenceGoOn(status)) status = kStatusOk;
    }
}

void DataCopier::RunCopySequence(const ConverterState& state, platform::IniFile& profile, Status& status, int& errors) {
    const bool dos = state.version == PriorVersion::DosSuite;
    const bool lists = ((state.copySet | state.moveSet) & kListsBit) != 0;
    for (const DataKind kind : {DataKind::Market, DataKind::Ticker, DataKind::Group}) {
        if (status != kStatusOk) break;
        RunDirectoryKind(state, kind, profile, status, errors, false);
        if (kind == DataKind::Ticker && dos && lists) {
            ConvertDosLists(state, kind, "Converting DOS lists using Ticker path ", status, errors);
        }
        if (kind == DataKind::Group && dos && lists) {
            ConvertDosLists(state, kind, "Converting DOS Group List using Group path ", status, errors);
        }
        if (kind == DataKind::Ticker && ((state.copySet | state.moveSet) & kMarketBit) != 0 && status == kStatusOk) {
            const bool move = (state.copySet & kMarketBit) == 0;
            if (!CopyMarketIndexFiles(state.sources[DataKind::Ticker].empty() ? state.sources[DataKind::Market]
                                                                              : state.sources[DataKind::Ticker],
                                      state.destinations[DataKind::Ticker], move)) {
                log_.WriteAlways("Unable to carry the market index files into the ticker directory");
                status = kStatusFailed;
                ++errors;
            }
        }
    }
    if (status != kStatusOk) return;
    for (const DataKind kind : {DataKind::Gainkeeper, DataKind::Notes}) {
        if (status != kStatusOk) break;
        RunDirectoryKind(state, kind, profile, status, errors, true);
    }
    if (status != kStatusOk) return;
    RunPatternKind(state, kListsBit, kListsLabel, "*.LIS", status, errors);
    RunPatternKind(state, kPreferencesBit, kPreferencesLabel, "*.PRF", status, errors);
}

}  // namespace tickvane::install
