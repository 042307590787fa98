#include "transfer/engine/text_import.h"

#include <algorithm>
#include <deque>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "marketdb/calendar/days.h"
#include "platform/directory.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/ordered_work.h"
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
// Files read ahead of the one being taken, for each worker: enough to keep them busy, few enough to hold.
constexpr std::size_t kFilesAheadPerWorker = 2;

// For files whose lines name no symbol: every line takes the file's own.
class NoLineSymbols : public SymbolResolver {
public:
    std::optional<ResolvedSymbol> Resolve(std::string_view /*sourceSymbol*/) override { return std::nullopt; }
};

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
    const bool finished =
        ReadsInParallel(files.size()) ? ReadInParallel(files, someFailedTest) : ReadOneByOne(files, someFailedTest);
    if (!finished) return summary_;
    if (run_.IsPattern() && someFailedTest) {
        platform::LogStringMessage(
            "Some of your import files have failed the error count percentage test.\nCheck your System Messages for "
            "details.");
    }
    progress_.SetPosition(static_cast<std::int64_t>(files.size()), static_cast<std::int64_t>(files.size()));
    return summary_;
}

bool TextImport::ReadsInParallel(std::size_t files) const {
    return files > 1 && run_.IsPattern() && !spec_.Has('S') && platform::WorkerCount() > 1;
}

bool TextImport::Tally(FileResult result, bool& someFailedTest) {
    if (result == FileResult::Stopped) return false;
    if (result == FileResult::TooManyErrors) someFailedTest = true;
    if (result == FileResult::TooManyErrors || result == FileResult::Unreadable) summary_.failed = true;
    return true;
}

bool TextImport::ReadOneByOne(const std::vector<platform::Path>& files, bool& someFailedTest) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        progress_.SetPosition(static_cast<std::int64_t>(i), static_cast<std::int64_t>(files.size()));
        if (!Tally(ReadFile(files[i]), someFailedTest)) return false;
        if (!run_.IsPattern()) break;
    }
    return true;
}

// The calling thread opens each file and works out its defaults, as reading it there would, so that the symbols
// are met in the files' order; a worker reads its lines.
bool TextImport::ReadInParallel(const std::vector<platform::Path>& files, bool& someFailedTest) {
    const std::size_t workers = platform::WorkerCount();
    std::deque<OpenedFile> opened;
    platform::OrderedWork<ParsedFile> work(workers);
    std::size_t next = 0;
    const auto submitUpTo = [&](std::size_t ahead) {
        for (; next < files.size() && work.Pending() < ahead; ++next) {
            opened.push_back(OpenForWorker(files[next]));
            const OpenedFile& file = opened.back();
            if (!file.reader) {
                work.Submit([] { return ParsedFile{.result = FileResult::Unreadable}; });
                continue;
            }
            work.Submit([this, path = file.path, reader = file.reader->first, defaults = file.reader->second,
                         source = file.source] { return ParseFile(*reader, path, defaults, source); });
        }
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        submitUpTo(workers * kFilesAheadPerWorker);
        progress_.SetPosition(static_cast<std::int64_t>(i), static_cast<std::int64_t>(files.size()));
        ParsedFile parsed = work.TakeNext();
        OpenedFile file = std::move(opened.front());
        opened.pop_front();
        if (!Tally(TakeParsed(file, parsed), someFailedTest)) {
            stopping_ = true;
            return false;
        }
    }
    return true;
}

TextImport::OpenedFile TextImport::OpenForWorker(const platform::Path& path) {
    OpenedFile opened{.path = path};
    platform::HeldLog held;
    auto lines = std::make_shared<LineReader>();
    if (OpenFile(*lines, path)) {
        opened.reader.emplace(std::move(lines), DefaultsFor(path));
        opened.source = store_.AddSource(path, run_.type != SourceType::Dif);
    }
    opened.log = held.Take();
    return opened;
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

bool TextImport::OpenFile(LineReader& lines, const platform::Path& path) const {
    if (lines.Open(path)) return true;
    if (!lines.Refusal().empty()) {
        platform::LogStringMessage("%s: only regular files can be imported; %s.", path.string(), lines.Refusal());
    } else {
        platform::LogStringMessage("%s: the import file cannot be opened.", path.string());
    }
    return false;
}

TextImport::FileResult TextImport::ReadFile(const platform::Path& path) {
    LineReader lines;
    if (!OpenFile(lines, path)) return FileResult::Unreadable;
    progress_.SetLine1(fmt::format("Processing {}", path.filename().string()));
    const LineDefaults defaults = DefaultsFor(path);
    source_ = store_.AddSource(path, run_.type != SourceType::Dif);
    RefusedLines refused;
    const auto count =
        ReadLines(lines, [&](std::span<const std::string_view> fields, std::string_view text, std::int64_t number) {
            return TakeLine(fields, text, defaults, number, refused);
        });
    if (!count) return FileResult::Stopped;
    ShowError(false);
    return FinishFile(path, lines, *count, refused);
}

// On a worker: nothing here may touch the store, the symbols or the progress.
TextImport::ParsedFile TextImport::ParseFile(LineReader& lines, const platform::Path& path,
                                             const LineDefaults& defaults, std::uint32_t source) const {
    ParsedFile parsed;
    platform::HeldLog held;
    NoLineSymbols noSymbols;
    RecordBuilder builder(spec_, noSymbols);
    ResponseRecord record;
    RefusedLines refused;
    const auto count =
        ReadLines(lines, [&](std::span<const std::string_view> fields, std::string_view text, std::int64_t number) {
            const LineFault fault = builder.Build(fields, defaults, record);
            if (fault == LineFault::None) {
                record.sourceFile = source;
                record.sourceLine = number;
                parsed.records.Add(record);
            } else if (number > 1) {
                refused.Add(number, text, fault);
                parsed.badLines.push_back(number);
            } else {
                parsed.headingRefused = true;
            }
            return number % kPollEvery != 0 || !stopping_.load(std::memory_order_relaxed);
        });
    if (!count) {
        parsed.result = FileResult::Stopped;
        return parsed;
    }
    parsed.lines = *count;
    parsed.result = FinishFile(path, lines, *count, refused);
    parsed.log = held.Take();
    return parsed;
}

// Stores the records of a file read on a worker, and marks the progress and asks whether to stop as reading its
// lines here would have.
TextImport::FileResult TextImport::TakeParsed(OpenedFile& opened, ParsedFile& parsed) {
    platform::HeldLog::Replay(std::move(opened.log));
    if (!opened.reader) return FileResult::Unreadable;
    progress_.SetLine1(fmt::format("Processing {}", opened.path.filename().string()));
    if (!store_.Add(parsed.records)) {
        platform::LogStringMessage("The import's scratch space could not be written; nothing was imported.");
        summary_.failed = summary_.storeFailed = true;
        return FileResult::Stopped;
    }
    // Each bad line sets the mark and each good one clears it; a refused first line is a heading and does neither.
    std::int64_t number = 1;
    const auto takeUpTo = [&](std::int64_t end) {
        const std::int64_t good = end - number - (number == 1 && parsed.headingRefused ? 1 : 0);
        if (good > 0) ShowError(false);
        const bool going = end <= number || KeepGoing(end - number);
        number = end;
        return going;
    };
    for (const std::int64_t bad : parsed.badLines) {
        if (!takeUpTo(bad)) return FileResult::Stopped;
        ShowError(true);
        ++number;
        if (!KeepGoing()) return FileResult::Stopped;
    }
    if (!takeUpTo(parsed.lines + 1)) return FileResult::Stopped;
    ShowError(false);
    platform::HeldLog::Replay(std::move(parsed.log));
    return parsed.result;
}

template <typename Take>
std::optional<std::int64_t> TextImport::ReadLines(LineReader& lines, Take&& take) const {
    std::int64_t count = 0;
    std::vector<std::string_view> fields;
    if (run_.type == SourceType::Dif) {
        DifReader tuples(lines);
        std::vector<std::string> values;
        std::string text;
        while (tuples.NextTuple(values)) {
            fields.assign(values.begin(), values.end());
            text = fmt::format("{}", fmt::join(values, ","));
            if (!take(std::span<const std::string_view>(fields), std::string_view(text), ++count)) return std::nullopt;
        }
    } else {
        const DelimiterSet delimiters = SampleDelimiters(lines);
        const bool symbolFirst = spec_.letters.starts_with('S');
        while (const auto line = lines.Next()) {
            SplitFields(*line, delimiters, fields);
            // Without its symbol a line names no ticker, whatever its shifted fields would say.
            if (symbolFirst && BeginsWithEmptyField(*line, delimiters)) fields.clear();
            if (!take(std::span<const std::string_view>(fields), *line, ++count)) return std::nullopt;
        }
    }
    return count;
}

TextImport::FileResult TextImport::FinishFile(const platform::Path& path, const LineReader& lines, std::int64_t count,
                                              const RefusedLines& refused) const {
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

bool TextImport::KeepGoing(std::int64_t lines) {
    const std::int64_t before = polls_;
    polls_ += lines;
    if (polls_ / kPollEvery == before / kPollEvery || !ImportCanceled(progress_)) return true;
    summary_.canceled = true;
    return false;
}

}  // namespace tickvane::transfer
