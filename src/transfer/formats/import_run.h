#pragma once

#include <optional>
#include <string>

#include "marketdb/calendar/days.h"
#include "platform/home.h"

namespace tickvane::transfer {

// Where imported data come from. The values are those of an import run file's first line.
enum class SourceType : std::uint8_t { Ascii, Prn, Dif, MetaStock, SuperCharts, TeleChart, Excel };
inline constexpr int kSourceTypeCount = 7;

[[nodiscard]] constexpr bool IsTextFamily(SourceType type) {
    return type == SourceType::Ascii || type == SourceType::Prn || type == SourceType::Dif || type == SourceType::Excel;
}

// What runs once the data are in.
struct AfterUpdate {
    bool updateComposites = false;
    bool generateReports = false;
    bool printReports = false;
    bool printMessages = false;
    bool eraseMessages = false;

    [[nodiscard]] bool Any() const {
        return updateComposites || generateReports || printReports || printMessages || eraseMessages;
    }
    friend bool operator==(const AfterUpdate&, const AfterUpdate&) = default;
};

// One import, as an import run file describes it.
struct ImportRun {
    SourceType type = SourceType::Ascii;
    bool createMissing = false;  // tickers that the database lacks are made, not skipped
    std::string source;          // a file, or a pattern with '*'
    std::string specName;        // a file in the specification directory
    std::string defaultSymbol;   // for files without a symbol field; "*" takes each file's base name
    std::optional<marketdb::CalendarDay> defaultDate;
    AfterUpdate after;

    [[nodiscard]] bool IsPattern() const { return source.find('*') != std::string::npos; }
    friend bool operator==(const ImportRun&, const ImportRun&) = default;
};

struct ImportRunResult {
    std::optional<ImportRun> run;
    std::string error;  // why there is none
};

// The default date is month/day/year with '/', whatever the user's order. A date that is not a real day fails.
[[nodiscard]] ImportRunResult ReadImportRun(const platform::Path& path);
[[nodiscard]] std::string FormatImportRun(const ImportRun& run);
[[nodiscard]] bool WriteImportRun(const platform::Path& path, const ImportRun& run);

}  // namespace tickvane::transfer
