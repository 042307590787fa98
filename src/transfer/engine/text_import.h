#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/home.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "transfer/engine/error_mark.h"
#include "transfer/engine/response_store.h"
#include "transfer/formats/field_spec.h"
#include "transfer/formats/import_run.h"
#include "transfer/formats/line_reader.h"
#include "transfer/formats/record_builder.h"
#include "transfer/formats/source_fields.h"

namespace tickvane::transfer {

struct TextReadSummary {
    bool failed = false;  // something was logged that the user must see to
    bool canceled = false;
    bool storeFailed = false;  // the records cannot be applied
};

// The files that a source name stands for: itself, or the matches of its pattern in name order. '\' counts as '/'.
[[nodiscard]] std::vector<platform::Path> SourceFiles(std::string_view source);

// Reads the text, PRN, DIF or Excel files of an import into the store, line by line, and logs each file that has
// 50 % or more bad lines (a first line that is bad is a heading, not an error). When the Progress is an ErrorMark
// too, a bad line sets the mark and a good one, or the end of the file, clears it.
//
// Files whose lines name no symbol of their own are read on worker threads, one file a job, and taken in the
// files' order: the store, the log, the progress and the symbols see what reading them one by one would have
// given. Lines that name their symbols are read on the calling thread, since what a symbol becomes may depend on
// the symbols met before it.
class TextImport {
public:
    // All must outlive this object.
    TextImport(const ImportRun& run, const FieldSpec& spec, SymbolResolver& symbols, ResponseStore& store,
               platform::Progress& progress)
        : run_(run),
          spec_(spec),
          symbols_(symbols),
          store_(store),
          progress_(progress),
          mark_(dynamic_cast<ErrorMark*>(&progress)),
          builder_(spec, symbols) {}

    [[nodiscard]] TextReadSummary Read();

private:
    enum class FileResult { Done, Empty, TooManyErrors, Unreadable, Stopped };
    using LogLines = std::vector<std::pair<platform::Show, std::string>>;

    // The lines of one file that gave no record, the heading aside.
    struct RefusedLines {
        std::int64_t count = 0;
        std::int64_t firstNumber = 0;
        std::string firstText;
        LineFault firstFault = LineFault::None;
        std::array<std::int64_t, kLineFaultCount> byFault{};

        void Add(std::int64_t number, std::string_view text, LineFault fault);
        [[nodiscard]] LineFault MostCommon() const;
    };

    // A file read on a worker, for the calling thread to take.
    struct ParsedFile {
        FileResult result = FileResult::Done;
        ResponseBatch records;               // in the order of their lines
        std::vector<std::int64_t> badLines;  // the lines after the first that gave no record
        bool headingRefused = false;         // the first line gave no record
        std::int64_t lines = 0;
        LogLines log;  // what reading it logged, after its lines
    };
    // A file opened by the calling thread, with what opening it logged, its reading on a worker to come.
    struct OpenedFile {
        platform::Path path;
        std::uint32_t source = 0;  // the store's number for it
        LogLines log;
        std::optional<std::pair<std::shared_ptr<LineReader>, LineDefaults>> reader;  // nothing: it did not open
    };

    [[nodiscard]] bool ReadsInParallel(std::size_t files) const;
    [[nodiscard]] bool ReadOneByOne(const std::vector<platform::Path>& files, bool& someFailedTest);
    [[nodiscard]] bool ReadInParallel(const std::vector<platform::Path>& files, bool& someFailedTest);
    // Counts the result of a file into the summary; false if the run stops there.
    [[nodiscard]] bool Tally(FileResult result, bool& someFailedTest);

    [[nodiscard]] FileResult ReadFile(const platform::Path& path);
    [[nodiscard]] bool OpenFile(LineReader& lines, const platform::Path& path) const;
    [[nodiscard]] OpenedFile OpenForWorker(const platform::Path& path);
    [[nodiscard]] ParsedFile ParseFile(LineReader& lines, const platform::Path& path, const LineDefaults& defaults,
                                       std::uint32_t source) const;
    [[nodiscard]] FileResult TakeParsed(OpenedFile& opened, ParsedFile& parsed);
    // Gives `take` each line's fields, text and number; the number of lines, or nothing once `take` said stop.
    template <typename Take>
    [[nodiscard]] std::optional<std::int64_t> ReadLines(LineReader& lines, Take&& take) const;
    [[nodiscard]] FileResult FinishFile(const platform::Path& path, const LineReader& lines, std::int64_t count,
                                        const RefusedLines& refused) const;
    [[nodiscard]] DelimiterSet SampleDelimiters(LineReader& lines) const;
    [[nodiscard]] LineDefaults DefaultsFor(const platform::Path& path);

    [[nodiscard]] bool TakeLine(std::span<const std::string_view> fields, std::string_view text,
                                const LineDefaults& defaults, std::int64_t number, RefusedLines& refused);
    void LogRefused(const platform::Path& path, std::int64_t lines, const RefusedLines& refused, bool failed) const;
    // After `lines` more lines.
    [[nodiscard]] bool KeepGoing(std::int64_t lines = 1);
    void ShowError(bool error);

    const ImportRun& run_;
    const FieldSpec& spec_;
    SymbolResolver& symbols_;
    ResponseStore& store_;
    platform::Progress& progress_;
    ErrorMark* mark_;  // null when the display shows none
    bool marked_ = false;
    RecordBuilder builder_;
    ResponseRecord record_;
    std::uint32_t source_ = 0;  // the store's number for the file being read
    TextReadSummary summary_;
    std::int64_t polls_ = 0;
    std::atomic<bool> stopping_ = false;  // tells the workers that their files are not wanted any more
};

}  // namespace tickvane::transfer
