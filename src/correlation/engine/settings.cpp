/*
 * Keeps the setup of a correlation run in two forms: as text keys in an INI file and as a binary
 * parameter file of fixed size. LoadSettings and SaveSettings handle the INI form, whose key names
 * must match between them. EncodeParamFile and DecodeParamFile handle the binary form through
 * shared offsets: source A, source B, then the parameters. Values from the INI file are partly
 * repaired with defaults, while a parameter file with a malformed source is rejected as a whole.
 * The parameter file lies in the same directory as the report tables.
 */
#include "correlation/engine/settings.h"

#include <charconv>

#include "marketdb/calendar/date_text.h"
#include "marketdb/lists/list_name.h"
#include "marketdb/tasks/months_back.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/profile.h"
#include "platform/replacement_file.h"

namespace tickvane::correlation {
namespace {

using marketdb::TaskKind;
using marketdb::TicTaskStruct;

constexpr std::string_view kSettingsFile = "PAIRLOOM.INI";
constexpr std::string_view kParamFile = "PLPARAM.PRM";
constexpr std::string_view kDefaultIndex = "SPX";
constexpr std::size_t kDateLength = 8;
constexpr std::size_t kSymbolLength = 8;
// Any number of 19 digits fits in 64 unsigned bits, so ParseMask cannot overflow while parsing.
constexpr std::size_t kNumberLength = 19;
constexpr int kDefaultMaxTickers = 200;
// Upper limit that ReadMaxTickers puts on the stored value.
constexpr int kMostMaxTickers = 1000;
constexpr int kDefaultMonths = 12;

// The source record of PLPARAM.PRM.
constexpr std::size_t kKindOffset = 0;
constexpr std::size_t kTitleOffset = 2;
constexpr std::size_t kTitleWidth = 50;
constexpr std::size_t kTickersOffset = 52;
// Used by both long text fields: the tickers fill 52 to 952 and the list names 953 to 1853. The
// mask starts at 1856, so two bytes between them belong to no field.
constexpr std::size_t kTextWidth = 901;
constexpr std::size_t kListOffset = 953;
constexpr std::size_t kMaskOffset = 1856;
constexpr std::size_t kOpenModeOffset = 1860;
constexpr std::size_t kActiveOnlyOffset = 1868;
// The parameter record.
constexpr std::size_t kMatchOffset = 0;
constexpr std::size_t kWeeklyOffset = 4;
constexpr std::size_t kFirstDateOffset = 8;
constexpr std::size_t kLastDateOffset = 10;
constexpr std::size_t kRemoveIndexOffset = 12;
constexpr std::size_t kIndexOffset = 16;
constexpr std::size_t kIndexWidth = 12;

// Builds a new IniFile for the settings path on each call.
platform::IniFile Settings() {
    return platform::IniFile(SettingsPath());
}

// Counts bytes and leaves shorter text unchanged. Callers storing into a fixed field pass a width
// below the field's, so that an ending zero remains.
std::string Cut(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

// Takes the leading digits and ignores what follows, so "12abc" gives 12. Empty text, a sign or a
// leading blank gives the fallback. The result keeps the low 32 bits: "4294967297" becomes 1.
std::uint32_t ParseMask(std::string_view text, std::uint32_t fallback) {
    text = text.substr(0, kNumberLength);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return fallback;
    return static_cast<std::uint32_t>(value);
}

// One unusable name makes the whole text unusable.
bool UsableListNames(std::string_view names) {
    for (const std::string& name : marketdb::SplitTokens(names, std::string::npos)) {
        if (marketdb::CheckListName(name) != marketdb::ListNameCheck::Usable) return false;
    }
    return true;
}

// Fills only the kind, tickers, list names and type mask; the other fields of the source keep what
// the caller put there.
void ReadSource(const platform::IniFile& ini, TicTaskStruct& source, std::string_view domain, std::string_view tickers,
                std::string_view list, std::string_view types) {
    const int kind = ini.GetInt(kSettingsSection, domain, static_cast<int>(TaskKind::Master));
    // The range is checked before the cast to the enum. A number outside it leaves the kind the
    // source already had.
    if (kind >= 0 && kind <= static_cast<int>(TaskKind::Master)) source.kind = static_cast<TaskKind>(kind);
    source.tickers = Cut(ini.GetString(kSettingsSection, tickers), marketdb::kTaskTickersLength);
    // The text is cut before it is checked, so the check sees exactly what would be kept. An
    // unusable name empties the list but does not fail the load.
    const std::string name = Cut(ini.GetString(kSettingsSection, list), marketdb::kTaskListNameLength);
    source.listNames = UsableListNames(name) ? name : std::string();
    // Two defaults apply: "1" is parsed when the key is missing, and kStocks is taken when the
    // text present does not start with a digit.
    source.typeMask = ParseMask(ini.GetString(kSettingsSection, types, "1"), marketdb::type_bits::kStocks);
}

// Writes at the offsets LoadSource reads, so the two must change together. Bytes between the
// fields are not touched and keep the zeros of EncodeParamFile's buffer.
void StoreSource(platform::ByteSpan record, const TicTaskStruct& source) {
    platform::Store<std::int16_t>(record, kKindOffset, static_cast<std::int16_t>(source.kind));
    // Cutting to one less than the width leaves the ending zero that HasEnd demands on reading.
    platform::StoreText(record, kTitleOffset, kTitleWidth, Cut(source.title, kTitleWidth - 1));
    platform::StoreText(record, kTickersOffset, kTextWidth, Cut(source.tickers, kTextWidth - 1));
    platform::StoreText(record, kListOffset, kTextWidth, Cut(source.listNames, kTextWidth - 1));
    platform::Store<std::uint32_t>(record, kMaskOffset, source.typeMask);
    platform::Store<std::int32_t>(record, kOpenModeOffset, static_cast<std::int32_t>(source.openMode));
    platform::Store<std::int32_t>(record, kActiveOnlyOffset, source.activeOnly ? 1 : 0);
}

// A text field must end within its width.
bool HasEnd(platform::ByteView record, std::size_t offset, std::size_t width) {
    return platform::AsText(record.subspan(offset, width)).find('\0') != std::string_view::npos;
}

// Expects a view of a full source record, which DecodeParamFile ensures by checking the file size
// first. All three text fields are tested for an end before any is loaded.
std::optional<TicTaskStruct> LoadSource(platform::ByteView record) {
    if (!HasEnd(record, kTitleOffset, kTitleWidth) || !HasEnd(record, kTickersOffset, kTextWidth) ||
        !HasEnd(record, kListOffset, kTextWidth)) {
        return std::nullopt;
    }
    const auto kind = platform::Load<std::int16_t>(record, kKindOffset);
    if (kind < 0 || kind > static_cast<int>(TaskKind::Master)) return std::nullopt;
    TicTaskStruct source;
    // Sets the defaults first; fields that the record does not settle, such as an unknown open
    // mode, keep them.
    marketdb::InitialzeTaskStructure(source);
    source.kind = static_cast<TaskKind>(kind);
    source.title = platform::LoadText(record, kTitleOffset, kTitleWidth);
    source.tickers = platform::LoadText(record, kTickersOffset, kTextWidth);
    source.listNames = platform::LoadText(record, kListOffset, kTextWidth);
    // Stricter than ReadSource: here an unusable list name rejects the record instead of emptying
    // the list.
    if (!UsableListNames(source.listNames)) return std::nullopt;
    source.typeMask = platform::Load<std::uint32_t>(record, kMaskOffset);
    const auto open = platform::Load<std::int32_t>(record, kOpenModeOffset);
    // Only the value for ReadWrite is acted on; any other number leaves the default mode.
    if (open == static_cast<int>(marketdb::TaskOpen::ReadWrite)) source.openMode = marketdb::TaskOpen::ReadWrite;
    source.activeOnly = platform::Load<std::int32_t>(record, kActiveOnlyOffset) != 0;
    return source;
}

}  // namespace

platform::Path SettingsPath() {
    return platform::InHome(kSettingsFile);
}

// Shared by the report tables and the parameter file, so both follow a change of the report paths.
platform::Path ReportDirectory() {
    return platform::FirstLocalPath(platform::GetReportPaths());
}

platform::Path ParamFilePath() {
    return platform::ResolveName(ReportDirectory(), kParamFile);
}

// Leaves the two sources alone, as it sees only the parameters. The index still comes from the
// settings file when a valid one is stored there.
void DefaultParams(CorrelationParams& params) {
    params.weekly = true;
    params.matchTaskType = kAllPairs;
    params.lastDate = marketdb::GetDosDate();
    // Counted back from lastDate, which therefore has to be set first.
    params.firstDate = marketdb::DateNMonthsBack(params.lastDate, kDefaultMonths);
    params.removeIndex = true;
    const std::string index = Cut(Settings().GetString(kSettingsSection, "RSIndex"), kSymbolLength);
    // The text was cut to 8 characters before this test; if it is still no valid symbol, "SPX" is
    // used.
    params.rsIndex = marketdb::IsValidSymbol(index) ? index : std::string(kDefaultIndex);
}

// Works directly on the caller's setup, so false can leave it partly changed: with a good
// FirstDate and a bad LastDate, the first date is already overwritten. Use the setup only when the
// result is true.
bool LoadSettings(RunSetup& setup) {
    const platform::IniFile ini = Settings();
    CorrelationParams& params = setup.params;
    // The pairs hold pointers, so the loop writes each parsed date straight into the parameters. A
    // date must have exactly 8 characters and parse to a real day.
    for (auto [key, day] : {std::pair{"FirstDate", &params.firstDate}, std::pair{"LastDate", &params.lastDate}}) {
        const std::string text = ini.GetString(kSettingsSection, key);
        if (text.size() != kDateLength) return false;
        const BusinessDay parsed = marketdb::str2bdate(text);
        if (parsed == marketdb::kNoDate) return false;
        *day = parsed;
    }
    params.removeIndex = ini.GetInt(kSettingsSection, "RemoveIndex", 1) != 0;
    const std::string index = Cut(ini.GetString(kSettingsSection, "RSIndex"), kSymbolLength);
    // Unlike DefaultParams, an invalid index is not replaced here but ends the load.
    if (!marketdb::IsValidSymbol(index)) return false;
    params.rsIndex = index;
    params.weekly = ini.GetInt(kSettingsSection, "Weekly", 1) != 0;
    // The number is narrowed to 16 bits, the width the parameter file also stores.
    params.matchTaskType = static_cast<std::int16_t>(ini.GetInt(kSettingsSection, "MatchTaskType", kAllPairs));
    ReadSource(ini, setup.sourceA, "SearchDomain", "SearchTickers", "SearchList", "SourceTypes");
    ReadSource(ini, setup.sourceB, "PatternDomain", "PatternTickers", "PatternList", "PatternTypes");
    return true;
}

// Sets all keys within a single Edit and returns its result. The title, open mode and active-only
// flag of the sources are not among them; only the parameter file carries those.
bool SaveSettings(const RunSetup& setup) {
    const CorrelationParams& params = setup.params;
    return Settings().Edit([&](platform::IniText& ini) {
        const auto set = [&](std::string_view key, const std::string& value) { ini.Set(kSettingsSection, key, value); };
        set("FirstDate", marketdb::bdate2str(params.firstDate));
        set("LastDate", marketdb::bdate2str(params.lastDate));
        set("RemoveIndex", params.removeIndex ? "1" : "0");
        set("RSIndex", params.rsIndex);
        set("Weekly", params.weekly ? "1" : "0");
        set("MatchTaskType", std::to_string(params.matchTaskType));
        set("SearchDomain", std::to_string(static_cast<int>(setup.sourceA.kind)));
        set("SearchTickers", setup.sourceA.tickers);
        set("SearchList", setup.sourceA.listNames);
        set("SourceTypes", std::to_string(setup.sourceA.typeMask));
        set("PatternDomain", std::to_string(static_cast<int>(setup.sourceB.kind)));
        set("PatternTickers", setup.sourceB.tickers);
        set("PatternList", setup.sourceB.listNames);
        set("PatternTypes", std::to_string(setup.sourceB.typeMask));
    });
}

// The result is from 1 to 1000. A missing, zero or negative entry is replaced by 200 in the file
// too, and failing to write it is ignored. A larger entry is limited only in the result: 5000
// gives 1000 and stays 5000 in the file.
int ReadMaxTickers() {
    platform::IniFile ini = Settings();
    const int stored = ini.GetInt(kSettingsSection, "MaxTickers", 0);
    if (stored <= 0) {
        (void)ini.SetInt(kSettingsSection, "MaxTickers", kDefaultMaxTickers);
        return kDefaultMaxTickers;
    }
    return std::min(stored, kMostMaxTickers);
}

std::vector<std::byte> EncodeParamFile(const RunSetup& setup) {
    // The vector starts as zeros, so the gaps between fields have a fixed content.
    std::vector<std::byte> bytes(kParamFileSize);
    const platform::ByteSpan all(bytes);
    StoreSource(all.subspan(0, kSourceRecordSize), setup.sourceA);
    StoreSource(all.subspan(kSourceRecordSize, kSourceRecordSize), setup.sourceB);
    const platform::ByteSpan record = all.subspan(2 * kSourceRecordSize, kParamRecordSize);
    const CorrelationParams& params = setup.params;
    platform::Store<std::int16_t>(record, kMatchOffset, params.matchTaskType);
    platform::Store<std::int32_t>(record, kWeeklyOffset, params.weekly ? 1 : 0);
    platform::Store<std::int16_t>(record, kFirstDateOffset, params.firstDate.Number());
    platform::Store<std::int16_t>(record, kLastDateOffset, params.lastDate.Number());
    platform::Store<std::int32_t>(record, kRemoveIndexOffset, params.removeIndex ? 1 : 0);
    // At most 8 characters go into the 12-byte field, so an ending zero always remains.
    platform::StoreText(record, kIndexOffset, kIndexWidth, Cut(params.rsIndex, kSymbolLength));
    return bytes;
}

std::optional<RunSetup> DecodeParamFile(platform::ByteView bytes) {
    // The exact size is required up front; the subspans and loads below rely on it to stay within
    // the bytes.
    if (bytes.size() != kParamFileSize) return std::nullopt;
    auto sourceA = LoadSource(bytes.subspan(0, kSourceRecordSize));
    auto sourceB = LoadSource(bytes.subspan(kSourceRecordSize, kSourceRecordSize));
    const platform::ByteView record = bytes.subspan(2 * kSourceRecordSize, kParamRecordSize);
    // Both sources must be present before they are dereferenced and moved from below.
    if (!sourceA || !sourceB || !HasEnd(record, kIndexOffset, kIndexWidth)) return std::nullopt;
    RunSetup setup{.sourceA = std::move(*sourceA), .sourceB = std::move(*sourceB), .params = {}};
    CorrelationParams& params = setup.params;
    params.matchTaskType = platform::Load<std::int16_t>(record, kMatchOffset);
    params.weekly = platform::Load<std::int32_t>(record, kWeeklyOffset) != 0;
    params.firstDate = BusinessDay(platform::Load<std::int16_t>(record, kFirstDateOffset));
    params.lastDate = BusinessDay(platform::Load<std::int16_t>(record, kLastDateOffset));
    params.removeIndex = platform::Load<std::int32_t>(record, kRemoveIndexOffset) != 0;
    params.rsIndex = platform::LoadText(record, kIndexOffset, kIndexWidth);
    return setup;
}

// If the file cannot be replaced, the one at that path is deleted, so that a later ReadParamFile
// does not take an earlier setup for this one. The result is false even when that delete succeeds.
bool WriteParamFile(const RunSetup& setup) {
    const platform::Path path = ParamFilePath();
    const std::vector<std::byte> bytes = EncodeParamFile(setup);
    if (platform::ReplaceFile(path, platform::AsText(bytes))) return true;
    (void)platform::QOR_Delete(path);
    return false;
}

// A file that cannot be read and one with malformed contents both give nullopt; the caller cannot
// tell them apart.
std::optional<RunSetup> ReadParamFile() {
    const auto contents = platform::ReadWholeFile(ParamFilePath());
    if (!contents) return std::nullopt;
    return DecodeParamFile(platform::AsBytes(*contents));
}

}  // namespace tickvane::correlation
