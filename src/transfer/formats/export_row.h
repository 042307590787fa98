#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "transfer/formats/export_run.h"
#include "transfer/formats/export_spec.h"

namespace tickvane::transfer {

// A day of a ticker, as the database holds it.
struct ExportBar {
    marketdb::CalendarDay date;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    std::int64_t volume = 0;  // hundreds of shares; of a fund, its distribution times 1000
    std::int64_t openInterest = 0;
};

// A day of a market's breadth. Volumes are in hundreds of shares.
struct ExportBreadth {
    std::int64_t advancingIssues = 0;
    std::int64_t decliningIssues = 0;
    std::int64_t unchangedIssues = 0;
    std::int64_t newHighs = 0;
    std::int64_t newLows = 0;
    std::int64_t advancingVolume = 0;
    std::int64_t decliningVolume = 0;
    std::int64_t unchangedVolume = 0;
    std::int64_t totalIssues = 0;
    std::int64_t totalVolume = 0;
};

// The text of a date in an export: day and month with or without leading zeros, the year in two or four digits.
[[nodiscard]] std::string FormatExportDate(marketdb::CalendarDay day, DateOrder order, char delimiter,
                                           bool leadingZeros, bool fourDigitYears);

// Writes the rows of a text export in the layout that its export specification gives.
class RowFormatter {
public:
    // `spec` must outlive this object.
    RowFormatter(const ExportSpec& spec, ClassFilter classFilter) : spec_(spec), classFilter_(classFilter) {}

    // The captions of the fields, each in the text delimiter (or double quotes), with the record terminator.
    [[nodiscard]] std::string Header() const;

    // Appends one row with its record terminator to `out`.
    void AppendRow(std::string& out, std::string_view symbol, std::string_view description, const ExportBar& bar,
                   const ExportBreadth& breadth) const;

private:
    void AppendField(std::string& out, char letter, std::string_view symbol, std::string_view description,
                     const ExportBar& bar, const ExportBreadth& breadth) const;
    void AppendPrice(std::string& out, double value) const;
    void AppendCount(std::string& out, std::int64_t value) const;
    void AppendVolume(std::string& out, std::int64_t hundreds) const;
    void AppendText(std::string& out, std::string_view text) const;

    const ExportSpec& spec_;
    ClassFilter classFilter_;
};

}  // namespace tickvane::transfer
