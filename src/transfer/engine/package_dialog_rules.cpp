/*
 * Holds the rules behind the import and export option dialogs, without any drawing or window code.
 * One table row describes each dialog, and most decisions follow the flags of that row.
 * LoadPackageDialog() fills the values from a specification or from what was used last.
 * CheckPackageDialog() then adjusts them or refuses, and has to accept them before
 * SavePackageDialog() stores the specification and the directories that a later load offers.
 * Smaller functions serve single steps, such as a typed name, an added directory or the list of
 * securities to choose from.
 */
#include "transfer/engine/package_dialog_rules.h"

#include <array>

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "platform/file.h"
#include "platform/replacement_file.h"
#include "platform/text.h"
#include "platform/token_list.h"
#include "transfer/engine/date_range_check.h"
#include "transfer/engine/metastock_directory.h"
#include "transfer/engine/spec_names.h"
#include "transfer/engine/transfer_settings.h"

namespace tickvane::transfer {
namespace {

constexpr std::string_view kLastDirectory = "LastDirectory";
// Stands in for the name of a specification that has none yet. Checking and loading both treat it
// like an empty name.
constexpr std::string_view kNewSpec = "{new}";
constexpr std::size_t kMaxSymbolLength = 8;
// The download program's settings in the home, and where it keeps its data.
constexpr std::string_view kDownloaderSettings = "dlwin.ini";
constexpr std::string_view kDataPathSection = "DataPath";
constexpr std::string_view kLastPathKey = "LastPath";

constexpr std::string_view kExportNoName = "Specification is mandatory!";

// DescribePackageDialog() uses the value of the kind as an index, so the rows must stand in the
// order of the PackageDialogKind values, and a new kind needs its row at the matching place.
// Import and export of MetaStock share a settings section, as do those of TeleChart 2000, so the
// directories saved by one are offered by the other.
constexpr std::array kDialogs{
    PackageDialogDescription{.kind = PackageDialogKind::MetaStockImport,
                             .title = "Options for Data Import from MetaStock",
                             .extension = ".MSI",
                             .settingsSection = "MetaStock",
                             .allFiles = "All &MetaStock files",
                             .noDirectory = "Specify at least one MetaStock directory!",
                             .securities = true,
                             .masterFiles = true,
                             .downloaderStart = true,
                             .downloaderList = true},
    PackageDialogDescription{.kind = PackageDialogKind::SuperChartsImport,
                             .title = "Options for Data Import from SuperCharts",
                             .extension = ".SCI",
                             .settingsSection = "SuperCharts",
                             .allFiles = "All &SuperChart files",
                             .noDirectory = "Specify at least one SuperCharts directory!",
                             .earliestDate = true},
    PackageDialogDescription{.kind = PackageDialogKind::TeleChartImport,
                             .title = "Options for Data Import from TeleChart 2000",
                             .extension = ".TCI",
                             .settingsSection = "TeleChart 2000",
                             .allFiles = "All Tele &Chart 2000 files",
                             .noDirectory = "Specify at least one TeleChart 2000 directory!",
                             .earliestDate = true},
    PackageDialogDescription{.kind = PackageDialogKind::MetaStockExport,
                             .title = "Options for Data Export to MetaStock",
                             .extension = ".MSE",
                             .settingsSection = "MetaStock",
                             .noDirectory = "Specify at least one MetaStock directory!",
                             .noName = kExportNoName,
                             .isImport = false,
                             .parentDirectory = true,
                             .masterFiles = true,
                             .downloaderStart = true,
                             .downloaderList = true},
    PackageDialogDescription{.kind = PackageDialogKind::TeleChartExport,
                             .title = "Options for Data Export to TeleChart 2000",
                             .extension = ".TCE",
                             .settingsSection = "TeleChart 2000",
                             .noDirectory = "Specify at least one TeleChart 2000 directory!",
                             .noName = kExportNoName,
                             .isImport = false,
                             .downloaderStart = true},
};

// Has a meaning for export dialogs only: an import dialog, even that of MetaStock, would come out
// as TeleChart. Callers therefore look at isImport first.
ExportPackage PackageOf(const PackageDialogDescription& dialog) {
    return dialog.kind == PackageDialogKind::MetaStockExport ? ExportPackage::MetaStock : ExportPackage::TeleChart;
}

// The last remaining character is kept, so "/" stays "/" while "/data//" becomes "/data". It
// serves the message text; the directory in the values is not changed.
std::string WithoutTrailingSeparator(std::string directory) {
    while (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\')) directory.pop_back();
    return directory;
}

// One of the two is not enough, because MetaStockDirectory::Open() gives nothing when either
// cannot be read.
bool HoldsMasterFiles(const std::string& directory) {
    const platform::Path path(directory);
    return platform::QOR_Access(platform::ResolveName(path, "MASTER")) &&
           platform::QOR_Access(platform::ResolveName(path, "EMASTER"));
}

// 3 July 2005 gives 07/03/05. A value that is no date gives dashes of the same width.
std::string MonthDayYear(float date) {
    const auto day = DecodeMetaStockDate(date);
    if (!day) return "--/--/--";
    const marketdb::Date d = marketdb::j_to_dmy(*day);
    return fmt::format("{:02}/{:02}/{:02}", d.month, d.day, d.year % 100);
}

std::vector<std::string> LastDirectories(const PackageDialogDescription& dialog) {
    return SplitDirectories(TransferSettings().GetString(dialog.settingsSection, kLastDirectory));
}

// Callers take an empty result to mean that no path is known.
std::string DownloaderDataPath() {
    const platform::IniFile settings(platform::InHome(kDownloaderSettings));
    return std::string(platform::Trim(settings.GetString(kDataPathSection, kLastPathKey)));
}

// The first place that is known wins: the directory used last, then the downloader's data path if
// the dialog asks for it, then the directory of the specifications.
std::string StartDirectory(const PackageDialogDescription& dialog) {
    const std::vector<std::string> last = LastDirectories(dialog);
    if (!last.empty()) return last.front();
    if (dialog.downloaderStart) {
        if (std::string path = DownloaderDataPath(); !path.empty()) return path;
    }
    return SpecDirectory().string();
}

// An import's date range: cut back to today, in order, and not before the earliest date new tickers begin at.
std::optional<PackageRefusal> CheckImportRange(const PackageDialogDescription& dialog, PackageImportSpec& import) {
    if (!dialog.isImport || import.range != PackageRange::DateRange) return std::nullopt;
    // A range reaches today at the latest.
    const marketdb::BusinessDay today = marketdb::GetDosDate();
    // Cutting back comes before the order check, so a range that lies wholly in the future turns
    // into today for both ends. An end that is not set stays unset, and the order is checked only
    // when both are there.
    if (import.from) import.from = std::min(*import.from, today);
    if (import.to) import.to = std::min(*import.to, today);
    if (import.from && import.to) {
        if (auto problem = CheckDateRange(*import.from, *import.to)) {
            return PackageRefusal{std::move(*problem), PackageField::From};
        }
    }
    if (!dialog.earliestDate) return std::nullopt;
    const int years = ReadNewTickerDefaults(TransferSettings()).beginYears;
    const marketdb::Date now = marketdb::j_to_dmy(marketdb::GetRealDosDate());
    // The same day that many years back; 29 February becomes the 28th in a year without it.
    auto earliest = marketdb::CheckedDay(now.day, now.month, now.year - years);
    // With 5 years on 29 February 2024, the year 2019 has no such day and the 28th is taken. Going
    // back one day is enough because no other date is missing from some years.
    if (!earliest) earliest = marketdb::CheckedDay(now.day - 1, now.month, now.year - years);
    // The range holds business days and the limit is a calendar day, so From is converted before
    // they are compared. A From that falls on the limit itself is still accepted.
    if (earliest && import.from && marketdb::cfbday(*import.from) < *earliest) {
        return PackageRefusal{fmt::format("The From date range cannot be before {}", marketdb::jdate2str(*earliest)),
                              PackageField::From};
    }
    return std::nullopt;
}

}  // namespace

const PackageDialogDescription& DescribePackageDialog(PackageDialogKind kind) {
    return kDialogs[static_cast<std::size_t>(kind)];
}

// A source without a package dialog gives nothing, so callers must test the result before they ask
// for the description.
std::optional<PackageDialogKind> PackageDialogFor(SourceType type) {
    switch (type) {
        case SourceType::MetaStock:
            return PackageDialogKind::MetaStockImport;
        case SourceType::SuperCharts:
            return PackageDialogKind::SuperChartsImport;
        case SourceType::TeleChart:
            return PackageDialogKind::TeleChartImport;
        default:
            return std::nullopt;
    }
}

std::optional<PackageDialogKind> PackageDialogFor(Destination destination) {
    switch (destination) {
        case Destination::MetaStock:
            return PackageDialogKind::MetaStockExport;
        case Destination::TeleChart:
            return PackageDialogKind::TeleChartExport;
        default:
            return std::nullopt;
    }
}

// Stops at the first refusal, so the order of the checks decides which message and field come
// back. `values` changes on the way: import dates are cut back and the name is replaced by its
// checked form, and these changes stay even when a later check refuses.
std::optional<PackageRefusal> CheckPackageDialog(const PackageDialogDescription& dialog, PackageDialogValues& values) {
    const std::vector<std::string>& directories =
        dialog.isImport ? values.import.directories : values.exportSpec.directories;
    if (auto refusal = CheckImportRange(dialog, values.import)) return refusal;
    if (directories.empty()) return PackageRefusal{std::string(dialog.noDirectory), PackageField::Directories};
    // Names the first directory that lacks a master file and ignores the rest. It is a function of
    // its own because an export asks this before the name is checked and an import only after
    // everything else.
    const auto refuseMasters = [&]() -> std::optional<PackageRefusal> {
        for (const std::string& directory : directories) {
            if (!HoldsMasterFiles(directory)) {
                return PackageRefusal{
                    fmt::format("MetaStock master files do not exist at {}!", WithoutTrailingSeparator(directory)),
                    PackageField::Directories};
            }
        }
        return std::nullopt;
    };
    if (!dialog.isImport && dialog.masterFiles) {
        if (auto refusal = refuseMasters()) return refusal;
    }
    // Comes ahead of CheckSpecName() because the dialog has its own text for a missing name.
    if (values.specName.empty() || values.specName == kNewSpec) {
        return PackageRefusal{std::string(dialog.noName), PackageField::SpecName};
    }
    const SpecNameCheck name = CheckSpecName(values.specName, dialog.extension);
    if (!name.name) return PackageRefusal{name.message, PackageField::SpecName};
    // SavePackageDialog() builds the file's path from this field, so the checked name has to be
    // put back here and not just tested.
    values.specName = *name.name;
    // Only the create action can need a parent directory: that is where new directories are made
    // when no listed one takes the security.
    if (dialog.parentDirectory && values.exportSpec.notFound == NotFoundAction::Create &&
        values.exportSpec.parentDirectory.empty()) {
        return PackageRefusal{"Specify Default Parent directory for new symbols which cannot be found!",
                              PackageField::Parent};
    }
    // A symbol of 8 characters passes and one of 9 is refused. A single long symbol refuses the
    // whole list, and the message does not say which one it was.
    if (dialog.isImport && values.import.selection == PackageSelection::SelectedSymbols) {
        const auto tooLong = [](const std::string& symbol) { return symbol.size() > kMaxSymbolLength; };
        if (std::ranges::any_of(values.import.symbols, tooLong)) {
            return PackageRefusal{fmt::format("Each symbol has at most {} characters.", kMaxSymbolLength),
                                  PackageField::Symbols};
        }
    }
    if (dialog.isImport && dialog.masterFiles) return refuseMasters();
    return std::nullopt;
}

bool SavePackageDialog(const PackageDialogDescription& dialog, const PackageDialogValues& values) {
    const std::string text = dialog.isImport ? FormatPackageImportSpec(values.import)
                                             : FormatPackageExportSpec(values.exportSpec, PackageOf(dialog));
    // The specification goes first: if it cannot be written, the remembered directories stay as
    // they were. When only the settings fail afterwards, the result is false too, but the new
    // specification is already in place.
    if (!platform::ReplaceFile(SpecPath(values.specName), text)) return false;
    const auto& directories = dialog.isImport ? values.import.directories : values.exportSpec.directories;
    platform::IniFile settings = TransferSettings();
    return settings.Set(dialog.settingsSection, kLastDirectory, JoinDirectories(directories));
}

TypedSpecName ReadTypedSpecName(const PackageDialogDescription& dialog, std::string_view typed) {
    SpecNameCheck checked = CheckSpecName(typed, dialog.extension);
    if (!checked.name) return {.name = std::nullopt, .message = std::move(checked.message)};
    // Has to be worked out before the return below, which moves the name out of `checked`. A
    // refused name has left by now, without a look at the disk.
    const bool exists = platform::QOR_GetFileAttr(SpecPath(*checked.name)).has_value();
    return {.name = std::move(checked.name), .exists = exists};
}

// A specification that cannot be read is not reported: the fields fall back to the directories
// used last, as for a new one, while the given name stays in the values.
PackageDialogValues LoadPackageDialog(const PackageDialogDescription& dialog, std::string_view specName) {
    PackageDialogValues values;
    values.specName = specName;
    // Set ahead of the early returns, so a loaded specification gets its start directory as well.
    values.startDirectory = StartDirectory(dialog);
    if (!specName.empty() && specName != kNewSpec) {
        const platform::Path path = SpecPath(specName);
        if (dialog.isImport) {
            if (auto spec = ReadPackageImportSpec(path)) {
                values.import = std::move(*spec);
                return values;
            }
        } else if (auto spec = ReadPackageExportSpec(path, PackageOf(dialog))) {
            values.exportSpec = std::move(*spec);
            return values;
        }
    }
    std::vector<std::string> last = LastDirectories(dialog);
    // Separate from downloaderStart: the TeleChart 2000 export begins browsing at the downloader's
    // path but does not put it in the list. Remembered directories keep the path out altogether.
    if (last.empty() && dialog.downloaderList) {
        if (std::string path = DownloaderDataPath(); !path.empty()) last.push_back(std::move(path));
    }
    // Both specifications get the list, and isImport decides later which of them is checked and
    // saved.
    values.import.directories = last;
    values.exportSpec.directories = last;
    if (dialog.parentDirectory) {
        values.exportSpec.parentDirectory = TransferSettings().GetString(dialog.settingsSection, "LastParentDir");
    }
    return values;
}

// The text is compared exactly, so the same directory written with a trailing separator or in
// another case counts as a new entry. An empty or repeated one is dropped silently.
void AddPackageDirectory(std::vector<std::string>& directories, std::string_view directory) {
    if (directory.empty() || std::ranges::find(directories, directory) != directories.end()) return;
    directories.emplace_back(directory);
}

// An empty list means either that the index could not be read or that it holds no daily security;
// the caller cannot tell which. An index that is cut short still lists the securities that can be
// read from it.
std::vector<ListedSecurity> ListMetaStockSecurities(std::string_view directory) {
    std::vector<ListedSecurity> listed;
    const auto opened =
        MetaStockDirectory::Open(platform::Path(std::string(directory)), MetaStockDirectory::Access::Read, false);
    if (!opened) return listed;
    for (int index = 2; index <= opened->Count() + 1; ++index) {
        const auto security = opened->ReadSecurity(index);
        if (!security || security->timeFrame != kDailyTimeFrame) continue;
        listed.push_back(
            {.symbol = security->symbol,
             .name = security->name,
             .dates = fmt::format("{} - {}", MonthDayYear(security->firstDate), MonthDayYear(security->lastDate))});
    }
    return listed;
}

std::string AppendSymbols(std::string_view text, const std::vector<std::string>& chosen) {
    std::string result(text);
    std::vector<std::string> present = platform::qortok(text);
    for (const std::string& symbol : chosen) {
        if (std::ranges::find(present, symbol) != present.end()) continue;
        // Text that ends in a separator gets no second one: "IBM;" and GE give "IBM;GE". Empty
        // text gets none in front.
        if (!result.empty() && result.back() != ';') result += ';';
        result += symbol;
        // Without this, a symbol that occurs twice in `chosen` would be added twice.
        present.push_back(symbol);
    }
    return result;
}

}  // namespace tickvane::transfer
