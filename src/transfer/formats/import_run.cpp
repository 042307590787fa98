/*
 * Converts between an ImportRun and its file of seven lines. Most bad values fall back quietly,
 * but an unreadable file or a default date that is present and malformed gives an error and no
 * run. The date and the five flags have small parsers of their own here, and FormatImportRun
 * writes both in the form that those parsers accept.
 */
#include "transfer/formats/import_run.h"

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "platform/replacement_file.h"
#include "platform/text.h"
#include "transfer/formats/source_values.h"
#include "transfer/formats/spec_lines.h"

namespace tickvane::transfer {

namespace {

// Counted from 1; FormatImportRun has to write its lines in this order.
enum Line { kType = 1, kNotFound, kSource, kSpec, kDefaultSymbol, kDefaultDate, kAfterUpdate };

// Years below 80 are of the 2000s, the others of the 1900s; four-digit years stay.
int RunFileYear(int year) {
    // For example, 5 becomes 2005, 79 becomes 2079, 80 becomes 1980, and 1999 is kept. The caller
    // has already refused negative years.
    if (year >= 1900) return year;
    return year + (year < 80 ? 2000 : 1900);
}

std::optional<marketdb::CalendarDay> ParseRunDate(std::string_view text) {
    const auto parts = platform::Split(platform::Trim(text), '/');
    // Exactly three parts are required, so 3/15 and 3/15/24/1 are both refused.
    if (parts.size() != 3) return std::nullopt;
    const auto month = platform::ParseNumber<int>(parts[0]);
    const auto day = platform::ParseNumber<int>(parts[1]);
    const auto year = platform::ParseNumber<int>(parts[2]);
    if (!month || !day || !year || *year < 0) return std::nullopt;
    // CheckedDay takes the day before the month, the reverse of the text: 03/15/24 is passed as
    // 15, 3, 2024.
    return marketdb::CheckedDay(*day, *month, RunFileYear(*year));
}

// Each flag is one character at a fixed position. Only '1' sets it, and a text that is too short
// leaves the rest off: 101 updates composites and prints reports, but does not generate them.
AfterUpdate ParseAfterUpdate(std::string_view flags) {
    const auto flag = [&](std::size_t index) { return index < flags.size() && flags[index] == '1'; };
    return {.updateComposites = flag(0),
            .generateReports = flag(1),
            .printReports = flag(2),
            .printMessages = flag(3),
            .eraseMessages = flag(4)};
}

}  // namespace

ImportRunResult ReadImportRun(const platform::Path& path) {
    const auto lines = SpecLines::Read(path);
    if (!lines) return {.error = fmt::format("The import run file {} cannot be read.", path.string())};
    ImportRun run;
    run.type = static_cast<SourceType>(lines->Number(kType, 0, kSourceTypeCount - 1));
    run.createMissing = lines->Number(kNotFound, 0, 1) == 1;
    run.source = lines->Text(kSource);
    run.specName = platform::Trim(lines->Text(kSpec));
    run.defaultSymbol = platform::Trim(lines->Text(kDefaultSymbol));
    const std::string_view date = platform::Trim(lines->Text(kDefaultDate));
    // An empty line means no default date and is no error, so it must be told apart from a text
    // that fails to parse.
    if (!date.empty()) {
        run.defaultDate = ParseRunDate(date);
        if (!run.defaultDate) {
            return {.error = fmt::format("{}: the default date {} is not a date of the form month/day/year.",
                                         path.string(), date)};
        }
    }
    run.after = ParseAfterUpdate(lines->Text(kAfterUpdate));
    return {.run = std::move(run)};
}

std::string FormatImportRun(const ImportRun& run) {
    SpecWriter writer;
    writer.Number(static_cast<int>(run.type));
    writer.Number(run.createMissing ? 1 : 0);
    writer.Line(run.source);
    writer.Line(run.specName);
    writer.Line(run.defaultSymbol);
    if (run.defaultDate) {
        const marketdb::Date date = marketdb::j_to_dmy(*run.defaultDate);
        // The year is written with four digits so that RunFileYear keeps it: 1975 written as 75
        // would come back as 2075.
        writer.Line(fmt::format("{:02}/{:02}/{:04}", date.month, date.day, date.year));
    } else {
        // The empty line holds the date's place; without it the flags would be read as the date.
        writer.Line("");
    }
    const auto flag = [](bool on) { return on ? '1' : '0'; };
    const AfterUpdate& after = run.after;
    // The braces build a string of five characters, in the order of the indexes in
    // ParseAfterUpdate.
    writer.Line(std::string{flag(after.updateComposites), flag(after.generateReports), flag(after.printReports),
                            flag(after.printMessages), flag(after.eraseMessages)});
    return writer.Text();
}

bool WriteImportRun(const platform::Path& path, const ImportRun& run) {
    return platform::ReplaceFile(path, FormatImportRun(run));
}

}  // namespace tickvane::transfer
