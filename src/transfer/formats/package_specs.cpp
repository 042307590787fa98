/*
 * Reads and writes the line-based specification files of package imports and exports, and the ';'
 * lists of directories in the settings. Each reader takes fixed lines by number through SpecLines,
 * then treats the rest as directories. The matching formatter writes the same lines in the same
 * order, so the line enums, reader and formatter have to change together.
 */
#include "transfer/formats/package_specs.h"

#include "marketdb/calendar/date_text.h"
#include "platform/text.h"
#include "platform/token_list.h"
#include "transfer/formats/spec_lines.h"

namespace tickvane::transfer {
namespace {

enum ImportLine { kSelection = 1, kDetail, kRange, kFrom, kTo, kFirstDirectory };
enum ExportLine { kNotFound = 1, kParent };

// A day later than GetDosDate is pulled back to it; text that is no date gives no day.
std::optional<marketdb::BusinessDay> ReadDay(std::string_view text) {
    const auto parsed = marketdb::ParseDate(platform::Trim(text));
    if (!parsed) return std::nullopt;
    return std::min(marketdb::ctbday(*parsed), marketdb::GetDosDate());
}

std::string DayText(const std::optional<marketdb::BusinessDay>& day) {
    return day ? marketdb::bdate2str(*day) : std::string();
}

}  // namespace

std::optional<PackageImportSpec> ReadPackageImportSpec(const platform::Path& path) {
    const auto lines = SpecLines::Read(path);
    if (!lines) return std::nullopt;
    PackageImportSpec spec;
    // The limits are the first and last values of the enum, so adding a selection means raising
    // the 2.
    spec.selection = static_cast<PackageSelection>(lines->Number(kSelection, 0, 2));
    // One line with two uses: a list name for UserList, the symbols for SelectedSymbols. For
    // AllFiles its text is ignored.
    const std::string detail(platform::Trim(lines->Text(kDetail)));
    if (spec.selection == PackageSelection::UserList) spec.listName = detail;
    if (spec.selection == PackageSelection::SelectedSymbols) {
        for (std::string& symbol : platform::qortok(detail)) {
            if (!symbol.empty()) spec.symbols.push_back(std::move(symbol));
        }
    }
    spec.range = static_cast<PackageRange>(lines->Number(kRange, 0, 2));
    // For the other ranges both days stay empty, whatever the file holds on those lines.
    if (spec.range == PackageRange::DateRange) {
        spec.from = ReadDay(lines->Text(kFrom));
        spec.to = ReadDay(lines->Text(kTo));
    }
    for (int line = kFirstDirectory; line <= lines->Count(); ++line) {
        const std::string_view directory = platform::Trim(lines->Text(line));
        // The first blank line ends the list here, whereas the export reader skips blank lines and
        // goes on.
        if (directory.empty()) break;
        spec.directories.emplace_back(directory);
    }
    return spec;
}

std::string FormatPackageImportSpec(const PackageImportSpec& spec) {
    SpecWriter writer;
    writer.Number(static_cast<int>(spec.selection));
    std::string detail;
    if (spec.selection == PackageSelection::UserList) detail = spec.listName;
    if (spec.selection == PackageSelection::SelectedSymbols) {
        for (const std::string& symbol : spec.symbols) detail += symbol + ';';
    }
    // Written even when empty, as are the two days below, because a left-out line would shift all
    // later ones away from the numbers the reader uses.
    writer.Line(detail);
    writer.Number(static_cast<int>(spec.range));
    writer.Line(DayText(spec.from));
    writer.Line(DayText(spec.to));
    for (const std::string& directory : spec.directories) writer.Line(directory);
    return writer.Text();
}

std::optional<PackageExportSpec> ReadPackageExportSpec(const platform::Path& path, ExportPackage package) {
    const auto lines = SpecLines::Read(path);
    if (!lines) return std::nullopt;
    PackageExportSpec spec;
    spec.notFound = static_cast<NotFoundAction>(lines->Number(kNotFound, 0, 1));
    int line = kParent;
    if (package == ExportPackage::MetaStock) spec.parentDirectory = platform::Trim(lines->Text(line++));
    for (; line <= lines->Count(); ++line) {
        const std::string_view directory = platform::Trim(lines->Text(line));
        if (!directory.empty()) spec.directories.emplace_back(directory);
    }
    return spec;
}

std::string FormatPackageExportSpec(const PackageExportSpec& spec, ExportPackage package) {
    SpecWriter writer;
    writer.Number(static_cast<int>(spec.notFound));
    if (package == ExportPackage::MetaStock) writer.Line(spec.parentDirectory);
    for (const std::string& directory : spec.directories) writer.Line(directory);
    return writer.Text();
}

// "A" and "B" give "A;B;", and an empty list gives empty text.
std::string JoinDirectories(const std::vector<std::string>& directories) {
    std::string text;
    for (const std::string& directory : directories) text += directory + ';';
    return text;
}

std::vector<std::string> SplitDirectories(std::string_view text) {
    std::vector<std::string> directories;
    for (std::string& directory : platform::qortok(text)) {
        // Blank entries are dropped and the others lose their surrounding blanks.
        if (!platform::Trim(directory).empty()) directories.emplace_back(platform::Trim(directory));
    }
    return directories;
}

}  // namespace tickvane::transfer
