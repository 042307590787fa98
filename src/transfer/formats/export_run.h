#pragma once

#include <optional>
#include <string>
#include <vector>

#include "marketdb/calendar/days.h"
#include "platform/home.h"

namespace tickvane::transfer {

// The enumerators' values are those of an export run file.
enum class ExportSource : std::uint8_t { MasterList, UserList, SelectedTickers };
enum class ExportRange : std::uint8_t { AllDates, UpdateOnly, DateRange };
enum class ClassFilter : std::uint8_t {
    Stocks,
    Warrants,
    Indices,
    Futures,
    MutualFunds,
    Groups,
    Sectors,
    GroupsAndSectors,
    IndicesToo,  // as Indices
    Markets,
};
enum class Destination : std::uint8_t { Ascii, Prn, Dif, MetaStock, SuperCharts, TeleChart, Excel };
inline constexpr int kClassFilterCount = 10;

// One export, as an export run file describes it.
struct ExportRun {
    ExportSource source = ExportSource::MasterList;
    std::string listName;              // a user list, for ExportSource::UserList
    std::vector<std::string> tickers;  // in the given order, for ExportSource::SelectedTickers
    ExportRange range = ExportRange::AllDates;
    std::optional<marketdb::BusinessDay> first;  // both set for a date range
    std::optional<marketdb::BusinessDay> last;
    ClassFilter classFilter = ClassFilter::Stocks;
    Destination destination = Destination::Ascii;
    bool replace = false;    // else rows are appended to an existing file
    std::string exportFile;  // a '*' in it stands for each ticker, which then has a file of its own
    std::string specName;

    [[nodiscard]] bool PerTicker() const { return exportFile.find('*') != std::string::npos; }
    friend bool operator==(const ExportRun&, const ExportRun&) = default;
};

struct ExportRunResult {
    std::optional<ExportRun> run;
    std::string error;
};

// Dates are in the user's order, as the dialogs show them; one after today counts as today. An Excel run file runs
// as an ASCII one.
[[nodiscard]] ExportRunResult ReadExportRun(const platform::Path& path);
[[nodiscard]] std::string FormatExportRun(const ExportRun& run);
[[nodiscard]] bool WriteExportRun(const platform::Path& path, const ExportRun& run);

// The name of a ticker's file: the '*' of the export file name replaced by the ticker.
[[nodiscard]] std::string PerTickerFileName(std::string_view exportFile, std::string_view ticker);

}  // namespace tickvane::transfer
