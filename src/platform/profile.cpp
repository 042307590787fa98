/*
 * Keeps the data directories and the date format of the suite profile in one cached state per
 * process. The getters go through a check that loads the profile at first use and again when the
 * home key differs from the one last loaded. Setters write the profile first and touch the cache
 * only when that worked. First-start setup writes default keys if there is no profile, then
 * reloads, then makes the directories, and the order matters because the last step walks the lists
 * that the reload filled.
 */
#include "platform/profile.h"

#include <array>
#include <optional>

#include "platform/file.h"
#include "platform/home_key.h"
#include "platform/log.h"
#include "platform/text.h"

namespace tickvane::platform {

namespace {

constexpr std::string_view kPathsSection = "PATHS";
// Stands in both for a key that is missing or blank on reading and for an empty list on storing.
constexpr std::string_view kHomeItself = "./";

enum class PathKind { Equity, Market, Group, Note, Report, Profit, News };

struct PathKey {
    PathKind kind;
    std::string_view key;
    std::string_view newHome;  // what a new home gets
};

// SetPaths indexes this table by PathKind, while LoadProfile files each list under its entry's
// kind, so the entries must stand in the order of the enum.
constexpr std::array kPathKeys = {
    PathKey{PathKind::Equity, "EquityPath", "TDATA/"},   PathKey{PathKind::Market, "MarketPath", "MDATA/"},
    PathKey{PathKind::Group, "GroupPath", "GRPDATA/"},   PathKey{PathKind::Note, "NotePath", "NOTES/"},
    PathKey{PathKind::Report, "ReportPath", "RPTDATA/"}, PathKey{PathKind::Profit, "ProfitPath", "PFTDATA/"},
    PathKey{PathKind::News, "NewsPath", "NEWS/"},
};

struct ProfileState {
    // The home key at the last load; Loaded compares it with the current one to notice a changed
    // home.
    std::size_t home = 0;
    std::array<PathList, kPathKeys.size()> paths;
    DateFormat dateFormat;
    // 0 until the first load, then raised by one with each, so a value kept from before a reload
    // no longer matches.
    int generation = 0;
    bool loaded = false;
};

ProfileState& State() {
    static ProfileState state;
    return state;
}

// Blank entries are skipped: "TDATA/; ;NOTES/" gives two directories, and a lone ";" gives an
// empty list, for which FirstLocalPath falls back to the home.
PathList ParsePathList(std::string_view stored) {
    PathList directories;
    for (const std::string_view entry : Split(stored, ';')) {
        if (!Trim(entry).empty()) directories.push_back(ResolveDirectory(entry));
    }
    return directories;
}

enum class MissingKeys { Keep, Store };

// A missing key means the home itself. Only a profile that exists is given it: a profile is made by the first start,
// which gives a new home its own data directories.
void LoadProfile(MissingKeys missing) {
    ProfileState& state = State();
    state.home = detail::HomeKey();
    IniFile profile = SuiteProfile();
    const bool exists = QOR_Access(profile.GetPath());
    std::string written;
    for (const PathKey& key : kPathKeys) {
        std::string stored(Trim(profile.GetString(kPathsSection, key.key)));
        if (stored.empty()) {
            stored = kHomeItself;
            // The write comes last in the condition, so a key is named in the log only if it was
            // really stored; when it was not, "./" still holds in memory.
            if (missing == MissingKeys::Store && exists && profile.Set(kPathsSection, key.key, stored)) {
                if (!written.empty()) written += ", ";
                written += key.key;
            }
        }
        state.paths[static_cast<std::size_t>(key.kind)] = ParsePathList(stored);
    }
    state.dateFormat = ReadIntlDateFormat();
    ++state.generation;
    state.loaded = true;
    // Said once: the keys are in the profile from now on.
    if (!written.empty()) {
        LogText(Show::No, "The profile " + profile.GetPath().string() + " had no " + written + " in [" +
                              std::string(kPathsSection) + "]; those files are now looked for in the home.");
    }
}

// Reading a setting never writes one. The home may change under a running process only in tests, which then expect
// its settings.
ProfileState& Loaded() {
    ProfileState& state = State();
    if (!state.loaded || state.home != detail::HomeKey()) LoadProfile(MissingKeys::Keep);
    return state;
}

// Refers into the shared state, whose lists a reload or a setter replaces; the public getters
// return copies, which stay as they were.
const PathList& PathsOf(PathKind kind) {
    return Loaded().paths[static_cast<std::size_t>(kind)];
}

// Nothing if a directory contains the separator, since reading it back would split it in two. An
// empty list is no failure and gives an empty text.
std::optional<std::string> StoredList(const PathList& directories) {
    std::string stored;
    for (const Path& directory : directories) {
        const std::string entry = StoredDirectory(directory);
        if (entry.find(';') != std::string::npos) return std::nullopt;
        if (!stored.empty()) stored += ';';
        stored += entry;
    }
    return stored;
}

bool SetPaths(PathKind kind, const PathList& directories) {
    const auto stored = StoredList(directories);
    if (!stored) return false;
    const PathKey& key = kPathKeys[static_cast<std::size_t>(kind)];
    IniFile profile = SuiteProfile();
    if (!profile.Set(kPathsSection, key.key, stored->empty() ? kHomeItself : *stored)) return false;
    // Parses the text just stored instead of keeping the caller's list, so that the cache holds
    // what a later load would give.
    Loaded().paths[static_cast<std::size_t>(kind)] = ParsePathList(stored->empty() ? kHomeItself : *stored);
    return true;
}

}  // namespace

IniFile SuiteProfile() {
    return IniFile(InHome(GetProfileName()));
}

void ReadQorParms() {
    LoadProfile(MissingKeys::Store);
}

// Loads first if need be, so a caller never sees the initial 0.
int ProfileGeneration() {
    return Loaded().generation;
}

DateFormat GetDateFormat() {
    return Loaded().dateFormat;
}

Path FirstLocalPath(const PathList& directories) {
    return directories.empty() ? GetProjectPath() : directories.front();
}

PathList GetEquityPaths() {
    return PathsOf(PathKind::Equity);
}
PathList GetMarketPaths() {
    return PathsOf(PathKind::Market);
}
PathList GetGroupPaths() {
    return PathsOf(PathKind::Group);
}
PathList GetNotePaths() {
    return PathsOf(PathKind::Note);
}
PathList GetReportPaths() {
    return PathsOf(PathKind::Report);
}
PathList GetProfitPaths() {
    return PathsOf(PathKind::Profit);
}
PathList GetNewsPaths() {
    return PathsOf(PathKind::News);
}

bool SetEquityPaths(const PathList& directories) {
    return SetPaths(PathKind::Equity, directories);
}
bool SetMarketPaths(const PathList& directories) {
    return SetPaths(PathKind::Market, directories);
}
bool SetGroupPaths(const PathList& directories) {
    return SetPaths(PathKind::Group, directories);
}
bool SetNotePaths(const PathList& directories) {
    return SetPaths(PathKind::Note, directories);
}
bool SetReportPaths(const PathList& directories) {
    return SetPaths(PathKind::Report, directories);
}
bool SetProfitPaths(const PathList& directories) {
    return SetPaths(PathKind::Profit, directories);
}
bool SetNewsPaths(const PathList& directories) {
    return SetPaths(PathKind::News, directories);
}

bool InitDefaultDataPaths() {
    IniFile profile = SuiteProfile();
    if (!QOR_Access(profile.GetPath())) {
        if (!MakeDirectory(GetProjectPath())) return false;
        const bool written = profile.Edit([](IniText& text) {
            for (const PathKey& key : kPathKeys) {
                // Fills in absent keys only; a value already in the text is kept.
                if (!text.Get(kPathsSection, key.key)) text.Set(kPathsSection, key.key, key.newHome);
            }
        });
        if (!written) return false;
    }
    ReadQorParms();
    const Path home = GetProjectPath().lexically_normal();
    bool made = true;
    for (const PathList& list : State().paths) {
        for (const Path& directory : list) {
            const Path relative = directory.lexically_relative(home);
            // With the home /h, /h/TDATA becomes "TDATA" and is made, while /data becomes
            // "../data" and is left alone.
            const bool inHome = !relative.empty() && *relative.begin() != "..";
            // One failure does not stop the loop: the remaining directories are still tried, and
            // the result is false.
            if (inHome && !MakeDirectory(directory)) made = false;
        }
    }
    return made;
}

}  // namespace tickvane::platform
