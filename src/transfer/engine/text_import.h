#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/home.h"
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

    [[nodiscard]] FileResult ReadFile(const platform::Path& path);
    [[nodiscard]] DelimiterSet SampleDelimiters(LineReader& lines) const;
    [[nodiscard]] LineDefaults DefaultsFor(const platform::Path& path);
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

    [[nodiscard]] bool TakeLine(std::span<const std::string_view> fields, std::string_view text,
                                const LineDefaults& defaults, std::int64_t number, RefusedLines& refused);
    void LogRefused(const platform::Path& path, std::int64_t lines, const RefusedLines& refused, bool failed) const;
    [[nodiscard]] bool KeepGoing();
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
};

}  // namespace tickvane::transfer
