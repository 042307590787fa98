/*
 * Turns the directory lists of an earlier installation into `DataPathList` entries and writes
 * directory lists back as profile keys. The two readers, one for a profile and one for a
 * fixed-width DOS record, pass each value through `NormalisePathList`, so both sources yield the
 * same form. In the other direction `WriteDataPathKey` splits a list, resolves each entry through
 * the drive map and joins what is left with ';'. `InitDefaultDataPaths` fills gaps through that
 * same writer. Constant tables tie kinds and keys to names and offsets, and no state is kept
 * between calls.
 */
#include "install/engine/data_paths.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/programs.h"
#include "platform/text.h"

namespace tickvane::install {

namespace {

constexpr std::string_view kPathsSection = "PATHS";
constexpr std::size_t kMostValueBytes = 237;
constexpr int kUsableKinds = 4;

// A missing key with `required` set ends the read at that row, so the row order decides which
// kinds are already in the list by then.
struct ProfileKey {
    DataKind kind;
    std::string_view key;
    bool required;
};
// In the order in which they are read.
constexpr std::array kProfileKeys = {
    ProfileKey{DataKind::Market, "MarketPath", true}, ProfileKey{DataKind::Ticker, "EquityPath", true},
    ProfileKey{DataKind::Group, "GroupPath", false},  ProfileKey{DataKind::Gainkeeper, "ProfitPath", true},
    ProfileKey{DataKind::Notes, "NotePath", true},
};

struct KeyName {
    PathKey key;
    std::string_view name;
    std::string_view defaultDirectory;
};
// `PathKey::ChartProgram` has no row because it lives in another section; `NameOf` gives null for
// it.
constexpr std::array kKeyNames = {
    KeyName{PathKey::Market, "MarketPath", "MDATA"},   KeyName{PathKey::Equity, "EquityPath", "TDATA"},
    KeyName{PathKey::Group, "GroupPath", "GRPDATA"},   KeyName{PathKey::Profit, "ProfitPath", "PFTDATA"},
    KeyName{PathKey::Note, "NotePath", "NOTES"},       KeyName{PathKey::News, "NewsPath", "NEWS"},
    KeyName{PathKey::Report, "ReportPath", "RPTDATA"},
};

constexpr std::string_view kMarketSection = "WINRUV32";
constexpr std::string_view kMarketKey = "MARKET";
constexpr std::string_view kDefaultMarkets = "OEX;SPX;OCEXCH;DJIA";
constexpr std::string_view kChartSection = "GRAPHON";
constexpr std::string_view kChartKey = "PATHNAME";
constexpr std::string_view kChartProgram = "plotwise";

struct DosField {
    DataKind kind;
    std::size_t offset;
    std::size_t width;  // up to the next field
};
// The fields lie back to back: 5 + 30 = 35, 35 + 60 = 95, 95 + 30 = 125, and 125 + 60 = 185, which
// is `kDosRecordBytes`. A changed width moves every later offset and the record size. Notes has no
// field, so its entry is left as the caller passed it.
constexpr std::array kDosFields = {
    DosField{DataKind::Market, 5, 30},
    DosField{DataKind::Ticker, 35, 60},
    DosField{DataKind::Group, 95, 30},
    DosField{DataKind::Gainkeeper, 125, 60},
};
constexpr std::size_t kDosRecordBytes = 185;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// A value that is empty or names the current directory says nothing.
bool IsMissing(std::string_view value) {
    value = platform::Trim(value);
    return value.empty() || value == ".\\" || value == "./" || value == ".";
}

const KeyName* NameOf(PathKey key) {
    const auto found = std::ranges::find(kKeyNames, key, &KeyName::key);
    return found == kKeyNames.end() ? nullptr : &*found;
}

}  // namespace

int DataPathList::Count() const {
    return static_cast<int>(std::ranges::count_if(entries, [](const std::string& entry) { return !entry.empty(); }));
}

// For example, `C:\DATA\;D:\` becomes `C:\DATA;D:\`: the first separator before ';' goes, while
// the one after a colon stays, since `D:` without it would no longer name the root.
std::string NormalisePathList(std::string_view stored) {
    std::string list;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (IsSeparator(stored[i]) && i + 1 < stored.size() && stored[i + 1] == ';' && i > 0 && stored[i - 1] != ':') {
            continue;
        }
        list += stored[i];
    }
    while (list.size() > 1 && IsSeparator(list.back()) && list[list.size() - 2] != ':') list.pop_back();
    return list;
}

std::vector<std::string> SplitPathList(std::string_view list) {
    std::vector<std::string> directories;
    std::size_t start = 0;
    // Runs one step past the last character so that the final entry is closed without a ';' after
    // it; the size test comes first, which keeps `list[i]` in range.
    for (std::size_t i = 0; i <= list.size(); ++i) {
        if (i == list.size() || list[i] == ';' || list[i] == '\n' || list[i] == '\r') {
            const std::string_view entry = platform::Trim(list.substr(start, i - start));
            if (!entry.empty()) directories.emplace_back(entry);
            start = i + 1;
        }
    }
    return directories;
}

// Entries read before a required key fails stay in `list`, and `IsUsableProfile` counts on that.
// Pass a fresh list, since a skipped key does not clear its entry.
bool ReadProfileDataPaths(const platform::IniFile& profile, DataPathList& list) {
    for (const ProfileKey& key : kProfileKeys) {
        std::string value = profile.GetString(kPathsSection, key.key);
        // The cut applies to the raw value, before blanks and separators are removed.
        if (value.size() > kMostValueBytes) value.resize(kMostValueBytes);
        if (IsMissing(value)) {
            if (key.required) return false;
            continue;
        }
        list[key.kind] = NormalisePathList(platform::Trim(value));
    }
    return true;
}

bool IsUsableProfile(const platform::IniFile& profile) {
    DataPathList list;
    // With only NotePath missing the read fails, but four kinds are already stored and the profile
    // is usable. With GroupPath missing as well the count is 3 and it is not.
    return ReadProfileDataPaths(profile, list) || list.Count() >= kUsableKinds;
}

PathKey PathKeyOf(DataKind kind) {
    // Indexed by the value of `DataKind`, so the order here must follow that enum.
    constexpr std::array kKeys = {PathKey::Market, PathKey::Equity, PathKey::Group, PathKey::Profit, PathKey::Note};
    return kKeys[static_cast<std::size_t>(kind)];
}

bool WriteDataPathKey(platform::IniFile& profile, PathKey key, std::string_view value, const DriveMap& drives) {
    if (key == PathKey::ChartProgram) {
        // The market list is settled first; if it cannot be set, the chart path is not written
        // either.
        if (!profile.Get(kMarketSection, kMarketKey) && !profile.Set(kMarketSection, kMarketKey, kDefaultMarkets)) {
            return false;
        }
        std::string program(value);
        while (!program.empty() && IsSeparator(program.back())) program.pop_back();
        return profile.Set(kChartSection, kChartKey, program);
    }
    const KeyName* name = NameOf(key);
    if (name == nullptr) return false;
    std::string stored;
    for (const std::string& entry : SplitPathList(value)) {
        const std::optional<platform::Path> directory = drives.Resolve(entry);
        if (!directory) continue;
        const std::string text = platform::StoredDirectory(*directory);
        // ';' separates entries, so a directory with one in its name would be read back as two.
        if (text.find(';') != std::string::npos) continue;
        if (!stored.empty()) stored += ';';
        stored += text;
    }
    // When no entry survives, `Set` is not reached and the key keeps whatever it held.
    return !stored.empty() && profile.Set(kPathsSection, name->name, stored);
}

bool InitDefaultDataPaths(platform::IniFile& profile, const platform::Path& directory) {
    const DriveMap none(std::vector<std::pair<char, platform::Path>>{});
    bool written = true;
    for (const KeyName& name : kKeyNames) {
        if (!IsMissing(profile.GetString(kPathsSection, name.name))) continue;
        // The call stands left of `&&` so that it runs even after an earlier key has failed; the
        // other way round, one failure would skip all later defaults.
        written = WriteDataPathKey(profile, name.key, (directory / name.defaultDirectory).string(), none) && written;
    }
    if (!profile.Get(kChartSection, kChartKey) || !profile.Get(kMarketSection, kMarketKey)) {
        written = WriteDataPathKey(profile, PathKey::ChartProgram,
                                   (platform::GetProgramDirectory() / kChartProgram).string(), none) &&
                  written;
    }
    return written;
}

// The match ignores case, and the cut keeps the separator before the name: with `plotwise`,
// `C:\CHART\PLOTWISE.EXE` matches at 9 and gives `C:\CHART\`. A value that begins with the name
// gives an empty string, which differs from the nothing returned for a missing or blank key.
std::optional<std::string> GetChartProgramDirectory(const platform::IniFile& profile, std::string_view programName) {
    std::optional<std::string> value = profile.Get(kChartSection, kChartKey);
    if (!value || platform::Trim(*value).empty()) return std::nullopt;
    if (value->size() > kMostValueBytes) value->resize(kMostValueBytes);
    const std::string upper = platform::ToUpper(*value);
    const std::size_t at = upper.find(platform::ToUpper(programName));
    if (at != std::string::npos) value->resize(at);
    return std::string(platform::Trim(*value));
}

bool ReadDosParameterFile(const platform::Path& directory, DataPathList& list) {
    const std::optional<std::string> record =
        platform::ReadWholeFile(platform::ResolveName(directory, kDosParameterFile));
    // This check keeps every field of `kDosFields` inside the record; extra bytes after it are
    // ignored.
    if (!record || record->size() < kDosRecordBytes) return false;
    const platform::ByteView bytes = platform::AsBytes(*record);
    for (const DosField& field : kDosFields) {
        std::string text = platform::LoadText(bytes, field.offset, field.width);
        // Control characters are dropped before the trim, so blanks next to them are trimmed too.
        // The cast matters where `char` is signed: bytes from 0x80 up would compare as negative
        // and be erased from directory names.
        std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        list[field.kind] = NormalisePathList(platform::Trim(text));
    }
    return true;
}

}  // namespace tickvane::install
