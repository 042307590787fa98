/*
 * Turns a ten-line text file into an ExportRun and back. Reading fetches each value by its line
 * number through SpecLines, and an unreadable file or a malformed date ends it with an error text
 * and no run. Writing emits the same lines in sequence through SpecWriter, so reader and writer
 * must change together.
 */
#include "transfer/formats/export_run.h"

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "platform/replacement_file.h"
#include "platform/text.h"
#include "platform/token_list.h"
#include "transfer/formats/spec_lines.h"

namespace tickvane::transfer {

namespace {

// Line numbers in the file, counted from 1. FormatExportRun relies on its order of calls instead,
// so a new line needs the same place in both.
enum Line { kSource = 1, kDetail, kRange, kFirst, kLast, kClass, kDestination, kFileMode, kFile, kSpec };

// TeleChart is 5, so a stored 6 (Excel) is out of range and reads as 0, which is Ascii.
constexpr int kHighestReadDestination = static_cast<int>(Destination::TeleChart);

// Empty is no date; a bad date is an error.
bool ReadDay(std::string_view text, std::optional<marketdb::BusinessDay>& day) {
    text = platform::Trim(text);
    if (text.empty()) return true;
    const auto parsed = marketdb::ParseDate(text);
    if (!parsed) return false;
    day = std::min(marketdb::ctbday(*parsed), marketdb::GetDosDate());
    return true;
}

}  // namespace

ExportRunResult ReadExportRun(const platform::Path& path) {
    const auto lines = SpecLines::Read(path);
    if (!lines) return {.error = fmt::format("The export run file {} cannot be read.", path.string())};
    ExportRun run;
    run.source = static_cast<ExportSource>(lines->Number(kSource, 0, 2));
    // What this line means depends on the source just read: a list name or the tickers. For the
    // master list it is ignored.
    const std::string_view detail = lines->Text(kDetail);
    if (run.source == ExportSource::UserList) run.listName = platform::Trim(detail);
    if (run.source == ExportSource::SelectedTickers) run.tickers = platform::qortok(detail);
    std::erase_if(run.tickers, [](const std::string& ticker) { return ticker.empty(); });
    run.range = static_cast<ExportRange>(lines->Number(kRange, 0, 2));
    // Both dates are parsed whatever the range is, so a malformed one also stops a run over all
    // dates.
    if (!ReadDay(lines->Text(kFirst), run.first) || !ReadDay(lines->Text(kLast), run.last)) {
        return {.error = fmt::format("{}: the export dates are not dates in your date order.", path.string())};
    }
    run.classFilter = static_cast<ClassFilter>(lines->Number(kClass, 0, kClassFilterCount - 1));
    run.destination = static_cast<Destination>(lines->Number(kDestination, 0, kHighestReadDestination));
    run.replace = lines->Number(kFileMode, 0, 1) == 1;
    run.exportFile = lines->Text(kFile);
    run.specName = platform::Trim(lines->Text(kSpec));
    // The placeholder becomes an empty name, so writing the run again stores an empty line
    // instead.
    if (run.specName == "{new}") run.specName.clear();
    return {.run = std::move(run)};
}

std::string FormatExportRun(const ExportRun& run) {
    SpecWriter writer;
    writer.Number(static_cast<int>(run.source));
    std::string detail;
    if (run.source == ExportSource::UserList) detail = run.listName;
    if (run.source == ExportSource::SelectedTickers) {
        // The last ticker gets its ';' too: A and B are stored as A;B;
        for (const std::string& ticker : run.tickers) detail += ticker + ';';
    }
    // Written even when empty, since the lines after it are found by their number.
    writer.Line(detail);
    writer.Number(static_cast<int>(run.range));
    writer.Line(run.first ? marketdb::bdate2str(*run.first) : std::string{});
    writer.Line(run.last ? marketdb::bdate2str(*run.last) : std::string{});
    writer.Number(static_cast<int>(run.classFilter));
    writer.Number(static_cast<int>(run.destination));
    writer.Number(run.replace ? 1 : 0);
    writer.Line(run.exportFile);
    writer.Line(run.specName);
    return writer.Text();
}

bool WriteExportRun(const platform::Path& path, const ExportRun& run) {
    return platform::ReplaceFile(path, FormatExportRun(run));
}

// Only the first '*' is replaced: OUT*.TXT with ABC gives OUTABC.TXT, and a second '*' would stay.
// Without one, every ticker yields the same name.
std::string PerTickerFileName(std::string_view exportFile, std::string_view ticker) {
    const auto star = exportFile.find('*');
    if (star == std::string_view::npos) return std::string(exportFile);
    return fmt::format("{}{}{}", exportFile.substr(0, star), ticker, exportFile.substr(star + 1));
}

}  // namespace tickvane::transfer
