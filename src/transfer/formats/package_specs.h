#pragma once

#include <optional>
#include <string>
#include <vector>

#include "marketdb/calendar/days.h"
#include "platform/home.h"

// The specification files of the three charting packages: what an import reads of them (the same layout for each
// package, with its own extension) and which directories an export updates.
namespace tickvane::transfer {

// The values are those of the files.
enum class PackageSelection : std::uint8_t { AllFiles, UserList, SelectedSymbols };
enum class PackageRange : std::uint8_t { AllDates, UpdateOnly, DateRange };
enum class NotFoundAction : std::uint8_t { Ignore, Create };

struct PackageImportSpec {
    PackageSelection selection = PackageSelection::AllFiles;
    std::string listName;              // a user list, without extension
    std::vector<std::string> symbols;  // the selected symbols, in the given order
    PackageRange range = PackageRange::AllDates;
    std::optional<marketdb::BusinessDay> from;  // a date range; neither lies after today
    std::optional<marketdb::BusinessDay> to;
    std::vector<std::string> directories;

    friend bool operator==(const PackageImportSpec&, const PackageImportSpec&) = default;
};

// Dates are in the user's date order. Nothing when the file cannot be read.
[[nodiscard]] std::optional<PackageImportSpec> ReadPackageImportSpec(const platform::Path& path);
[[nodiscard]] std::string FormatPackageImportSpec(const PackageImportSpec& spec);

// Where an export to MetaStock or TeleChart 2000 goes.
struct PackageExportSpec {
    NotFoundAction notFound = NotFoundAction::Ignore;
    std::string parentDirectory;  // MetaStock only: where directories are made for new securities
    std::vector<std::string> directories;

    friend bool operator==(const PackageExportSpec&, const PackageExportSpec&) = default;
};

enum class ExportPackage : std::uint8_t { MetaStock, TeleChart };

[[nodiscard]] std::optional<PackageExportSpec> ReadPackageExportSpec(const platform::Path& path, ExportPackage package);
[[nodiscard]] std::string FormatPackageExportSpec(const PackageExportSpec& spec, ExportPackage package);

// A list of directories as the settings keep it: each one followed by ';'.
[[nodiscard]] std::string JoinDirectories(const std::vector<std::string>& directories);
[[nodiscard]] std::vector<std::string> SplitDirectories(std::string_view text);

}  // namespace tickvane::transfer
