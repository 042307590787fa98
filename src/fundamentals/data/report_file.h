#pragma once

#include <optional>
#include <string>
#include <vector>

#include "marketdb/calendar/days.h"
#include "platform/file.h"

// The report of a strategy's latest ranking, "<NAME>.FRT" in the home: version 1 and the report's business day,
// then 12 bytes for each stock in rating order: ticker (9), rating (16-bit), and a flag set when it was removed.
namespace tickvane::fundamentals {

struct ReportLine {
    std::string ticker;
    int rating = 0;
    bool removed = false;
};

struct Report {
    marketdb::BusinessDay date;
    std::vector<ReportLine> lines;
};

[[nodiscard]] platform::Path ReportFilePath(std::string_view strategy);

[[nodiscard]] std::string EncodeReport(const Report& report);
// Nothing for another version or a header cut short; a record cut short ends the report.
[[nodiscard]] std::optional<Report> DecodeReport(std::string_view bytes);

// Writes the report whole, beside the old one.
[[nodiscard]] bool WriteReport(std::string_view strategy, const Report& report);
// Nothing when there is none or it cannot be read.
[[nodiscard]] std::optional<Report> ReadReport(std::string_view strategy);

// Marks the tickers of the report as removed, in place; the file keeps its length. False when it could not be
// written.
[[nodiscard]] bool RemoveTickers(std::string_view strategy, const std::vector<std::string>& tickers);

}  // namespace tickvane::fundamentals
