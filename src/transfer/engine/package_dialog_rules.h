#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/formats/export_run.h"
#include "transfer/formats/import_run.h"
#include "transfer/formats/package_specs.h"

// What the options dialogs of the three charting packages show and check. The five dialogs differ only in these
// descriptions; the windows show what the rules here decide.
namespace tickvane::transfer {

enum class PackageDialogKind { MetaStockImport, SuperChartsImport, TeleChartImport, MetaStockExport, TeleChartExport };

struct PackageDialogDescription {
    PackageDialogKind kind;
    std::string_view title;
    std::string_view package;                                      // as messages name it
    std::string_view extension;                                    // of its specification files
    std::string_view settingsSection;                              // of ferrex.ini, whose LastDirectory it keeps
    std::string_view allFiles;                                     // the caption of the first selection
    std::string_view noDirectory;                                  // when no directory is chosen
    std::string_view noName = "Specification Name is mandatory!";  // when no specification name is given
    bool isImport = true;
    bool parentDirectory = false;  // new MetaStock directories go under it
    bool securities = false;       // lists the securities of a directory to choose from
    bool earliestDate = false;     // the From date may not lie before [NewFile] BeginDate
    bool masterFiles = false;      // each directory must hold MASTER and EMASTER
    // Without last directories, the browsing starts in the download program's data directory, and with
    // `downloaderList` the list holds it too.
    bool downloaderStart = false;
    bool downloaderList = false;
};

[[nodiscard]] const PackageDialogDescription& DescribePackageDialog(PackageDialogKind kind);

// Which dialog edits the specifications of an import type or export destination, if any.
[[nodiscard]] std::optional<PackageDialogKind> PackageDialogFor(SourceType type);
[[nodiscard]] std::optional<PackageDialogKind> PackageDialogFor(Destination destination);

// What a dialog holds when it is saved.
struct PackageDialogValues {
    std::string specName;        // as typed
    std::string startDirectory;  // where the browsing starts; not saved
    PackageImportSpec import;
    PackageExportSpec exportSpec;
};

enum class PackageField { Directories, SpecName, From, Symbols, Parent };

struct PackageRefusal {
    std::string message;
    PackageField field;
};

// The first reason the values cannot be saved, or nothing; `specName` then becomes the checked name. Dates of a
// range after today become today.
[[nodiscard]] std::optional<PackageRefusal> CheckPackageDialog(const PackageDialogDescription& dialog,
                                                               PackageDialogValues& values);

// Writes the specification, then the directories into LastDirectory. False when the specification could not be
// written.
[[nodiscard]] bool SavePackageDialog(const PackageDialogDescription& dialog, const PackageDialogValues& values);

// What a name typed into the specification box stands for.
struct TypedSpecName {
    std::optional<std::string> name;  // upper case, with the dialog's extension when it had none; nothing if refused
    std::string message;              // why it is refused
    bool exists = false;              // a specification of that name is saved, and is loaded
};
[[nodiscard]] TypedSpecName ReadTypedSpecName(const PackageDialogDescription& dialog, std::string_view typed);

// What a dialog opens with: the named specification, else the last directories and nothing else. The browsing
// starts in the first last directory, else where the dialog's description says, else in the specification directory.
[[nodiscard]] PackageDialogValues LoadPackageDialog(const PackageDialogDescription& dialog, std::string_view specName);

// A directory added to the list, unless the list holds that path already.
void AddPackageDirectory(std::vector<std::string>& directories, std::string_view directory);

// The daily securities of a MetaStock directory, each with its dates as "first - last".
struct ListedSecurity {
    std::string symbol;
    std::string name;
    std::string dates;
};
[[nodiscard]] std::vector<ListedSecurity> ListMetaStockSecurities(std::string_view directory);

// The symbols text with the chosen ones appended that it lacks, separated by ';'.
[[nodiscard]] std::string AppendSymbols(std::string_view text, const std::vector<std::string>& chosen);

}  // namespace tickvane::transfer
