#include "transfer/engine/text_import.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "marketdb/calendar/days.h"
#include "platform/directory.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/text.h"
#include "transfer/engine/import_cancel.h"
#include "transfer/engine/spec_names.h"
#include "transfer/formats/dif_reader.h"
#include "transfer/formats/line_reader.h"
#include "transfer/formats/source_fields.h"
#include "transfer/formats/symbol_conversion.h"

namespace tickvane::transfer {

namespace {

constexpr std::int64_t kPollEvery = 4096;
constexpr std::int64_t kMostErrorsInPercent = 49;
constexpr std::size_t kMostQuotedChars = 80;

}  // namespace

std::vector<platform::Path> SourceFiles(std::string_view source) {
    const std::string name = Slashed(source);
    if (name.find('*') == std::string::npos) return {platform::Path(name)};
    const auto split = name.find_last_of("/:");
    const std::string directory = split == std::string::npos ? std::string() : name.substr(0, split + 1);
    const std::string pattern = split == std::string::npos ? name : name.substr(split + 1);
    std::vector<platform::Path> files;
    for (const std::string& found : platform::FindFiles(directory.empty() ? "." : directory, pattern)) {
        files.push_back(platform::Path(directory + found));
    }
    return files;
}

TextReadSummary TextImport::Read() {
    const std::vector<platform::Path> files = SourceFiles(run_.source);
    if (files.empty()) {
        platform::LogStringMessage("%s: no file matches the import's source.", run_.source);
        summary_.failed = true;
        return summary_;
    }
    bool someFailedTest = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        progress_.SetPosition(static_cast<std::int64_t>(i), static_cast<std::int64_t>(files.size()));
        const FileResult result = ReadFile(files[i]);
        if (result == FileResult::Stopped) return summary_;
        if (result == FileResult::TooManyErrors) someFailedTest = true;
        if (result == FileResult::TooManyErrors || result == FileResult::Unreadable) summary_.failed = true;
        if (!run_.IsPattern()) break;
    }
    if (run_.IsPattern() && someFailedTest) {
        platform::LogStringMessage(
            "Some of your import files have failed the error count percentage test.\nCheck your System Messages for "
            "details.");
    }
    progress_.SetPosition(static_cast<std::int64_t>(files.size()), static_cast<std::int64_t>(files.size()));
    return summary_;
}

LineDefaults TextImport::DefaultsFor(const platform::Path& path) {
    LineDefaults defaults{.date = run_.defaultDate, .today = marketdb::GetRealDosDate()};
    if (spec_.Has('S') || run_.defaultSymbol.empty()) return defaults;
    // A default symbol of '*' stands for each file's base name.
    const std::string name = run_.defaultSymbol.starts_with('*') ? path.stem().string() : run_.defaultSymbol;
    const std::string_view symbol = TrimSymbol(name);
    if (!symbol.empty()) defaults.symbol = symbols_.Resolve(symbol);
    return defaults;
}

TextImport::FileResult TextImport::ReadFile(const platform::Path& path) {
    LineReader lines;
    if (!lines.Open(path)) {
        if (!lines.Refusal().empty()) {
            platform::LogStringMessage("%s: only regular files can be imported; %s.", path.string(), lines.Refusal());
        } else {
            platform::LogStringMessage("%s: the import file cannot be opened.", path.string());
        }
        return FileResult::Unreadable;
    }
    progress_.SetLine1(fmt::format("Processing {}", path.filename().string()));
    const LineDefaults defaults = DefaultsFor(path);
    source_ = store_.AddSource(path, run_.type != SourceType::Dif);
    std::int64_t count = 0;
    RefusedLines refused;
    std::vector<std::string_view> fields;
    if (run_.type == SourceType::Dif) {
        DifReader tuples(lines);
        std::vector<std::string> values;
        std::string text;
        while (tuples.NextTuple(values)) {
            fields.assign(values.begin(), values.end());
            text = fmt::format("{}", fmt::join(values, ","));
            if (!TakeLine(fields, text, defaults, ++count, refused)) return FileResult::Stopped;
        }
    } else {
        const DelimiterSet delimiters = SampleDelimiters(lines);
        const bool symbolFirst = spec_.letters.starts_with('S');
        while (const auto line = lines.Next()) {
            SplitFields(*line, delimiters, fields);
            // Without its symbol a line names no ticker, whatever its shifted fields would say.
            if (symbolFirst && BeginsWithEmptyField(*line, delimiters)) fields.clear();
            if (!TakeLine(fields, *line, defaults, ++count, refused)) return FileResult::Stopped;
        }
    }
    ShowError(false);
    if (lines.Failed()) {
        platform::LogStringMessage("%s: the import file could not be read to its end.", path.string());
        return FileResult::Unreadable;
    }
    if (count == 0) {
        platform::LogStringMessage("%s: the import file is empty.", path.string());
        return FileResult::Empty;
    }
    const bool failed = refused.count * 100 / count > kMostErrorsInPercent;
    if (failed) {
        platform::LogStringMessage("%s file has 50%c or more errors!  Processing suspended for this file.",
                                   path.string(), '%');
    }
    LogRefused(path, count, refused, failed);
    return failed ? FileResult::TooManyErrors : FileResult::Done;
}

void TextImport::RefusedLines::Add(std::int64_t number, std::string_view text, LineFault fault) {
    if (count++ == 0) {
        firstNumber = number;
        firstText = platform::Truncate(text, kMostQuotedChars);
        firstFault = fault;
    }
    ++byFault[static_cast<std::size_t>(fault)];
}

LineFault TextImport::RefusedLines::MostCommon() const {
    const auto most = std::ranges::max_element(byFault);
    return static_cast<LineFault>(most - byFault.begin());
}

// Lines that the import leaves out are named, so that a missing day has a reason the user can read.
void TextImport::LogRefused(const platform::Path& path, std::int64_t lines, const RefusedLines& refused,
                            bool failed) const {
    if (refused.count == 0) return;
    if (failed) {
        platform::LogStringMessage("%s: %d of its %d lines were refused, most for %s.", path.string(), refused.count,
                                   lines, FaultText(refused.MostCommon(), spec_.dateForm));
        return;
    }
    platform::LogStringMessage("%s: %d of its %d lines were refused; the first, line %d \"%s\", for %s.", path.string(),
                               refused.count, lines, refused.firstNumber, refused.firstText,
                               FaultText(refused.firstFault, spec_.dateForm));
}

// The second line decides the delimiters, unless its first field is empty: the fields of such a line are too few
// whatever separates them, so the next line decides in its place.
DelimiterSet TextImport::SampleDelimiters(LineReader& lines) const {
    const DelimiterSet standard = DelimiterSet::Standard();
    DelimiterSet delimiters = standard;
    (void)lines.Next();
    while (const auto line = lines.Next()) {
        if (BeginsWithEmptyField(*line, standard)) continue;
        delimiters = DelimitersForSample(*line, spec_.letters.size());
        break;
    }
    lines.Rewind();
    return delimiters;
}

bool TextImport::TakeLine(std::span<const std::string_view> fields, std::string_view text, const LineDefaults& defaults,
                          std::int64_t number, RefusedLines& refused) {
    const LineFault fault = builder_.Build(fields, defaults, record_);
    if (fault == LineFault::None) {
        record_.sourceFile = source_;
        record_.sourceLine = number;
        ShowError(false);
        if (!store_.Add(record_)) {
            platform::LogStringMessage("The import's scratch space could not be written; nothing was imported.");
            summary_.failed = summary_.storeFailed = true;
            return false;
        }
    } else if (number > 1) {  // a first line that gives no record is a heading
        ShowError(true);
        refused.Add(number, text, fault);
    }
    return KeepGoing();
}

void TextImport::ShowError(bool error) {
    if (mark_ == nullptr || marked_ == error) return;
    marked_ = error;
    if (error) {
        mark_->MarkError();
    } else {
        mark_->ClearMark();
    }
}

bool TextImport::KeepGoing() {
    if (++polls_ % kPollEvery != 0 || !ImportCanceled(progress_)) return true;
    summary_.canceled = true;
    return false;
}

}  // namespace tickvane::transfer
