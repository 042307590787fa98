#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "correlation/engine/report_tables.h"
#include "correlation/engine/settings.h"
#include "marketdb/tickers/master_list.h"

// Reading the correlation report for the report window and for printing.
namespace tickvane::correlation {

struct Correlation {
    std::int16_t value = 0;
    std::string symbol;  // Source B
};

enum class ReportOrder { Descending, Ascending };

class ReportReader {
public:
    // Nothing when there is no report, it cannot be read, or it holds no ticker.
    static std::optional<ReportReader> Open();

    // The Source A tickers, in symbol order.
    [[nodiscard]] const std::vector<std::string>& Tickers() const { return tickers_; }
    // The kept correlations of a Source A ticker, descending as stored or reversed; empty for a marker alone.
    [[nodiscard]] std::vector<Correlation> Correlations(std::string_view symbol, ReportOrder order);
    // The spelling of a Source A ticker in the report, matched whole without regard to case.
    [[nodiscard]] std::optional<std::string> FindTicker(std::string_view typed) const;

private:
    explicit ReportReader(std::unique_ptr<PairTable> table) : table_(std::move(table)) {}
    std::shared_ptr<PairTable> table_;
    std::vector<std::string> tickers_;
};

// "%5d  %-8s  %s" of a report line.
[[nodiscard]] std::string ReportLine(const Correlation& correlation, std::string_view description);

// The lines that describe a run's settings.
[[nodiscard]] std::vector<std::string> DescribeSettings(const RunSetup& setup);

// Which correlations print: inside [low, high], or with `tails`, at or below low and at or above high.
struct PrintRange {
    std::int16_t low = -1000;
    std::int16_t high = 1000;
    bool tails = false;
    [[nodiscard]] bool Contains(std::int16_t value) const {
        return tails ? value <= low || value >= high : value >= low && value <= high;
    }
};

struct PrintRequest {
    bool allTickers = false;
    std::vector<std::string> tickers;  // Source A tickers as the report spells them
    PrintRange range;
    ReportOrder order = ReportOrder::Descending;
    bool withSettings = true;
};

using Describe = std::function<std::string(std::string_view symbol)>;

// The text of PAIRLR.RPT, lines ended by CR LF; empty when no correlation is in range. `settings` comes from
// DescribeSettings.
[[nodiscard]] std::string PrintedReport(ReportReader& reader, const PrintRequest& request,
                                        const std::vector<std::string>& settings, const Describe& describe);

[[nodiscard]] platform::Path PrintedReportPath();

// The master table's description of each symbol asked for, a blank when it has none.
class Descriptions {
public:
    // Nothing when the master table cannot be opened.
    [[nodiscard]] static std::unique_ptr<Descriptions> Open();
    ~Descriptions();
    [[nodiscard]] std::string Of(std::string_view symbol);

private:
    explicit Descriptions(std::unique_ptr<marketdb::MasterList> master);
    std::unique_ptr<marketdb::MasterList> master_;
};

}  // namespace tickvane::correlation
