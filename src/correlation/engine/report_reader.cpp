/*
 * Reads a finished correlation report and turns it into text for the report window and the printed
 * report. ReportReader::Open loads the Source A tickers once, and Correlations then fetches one
 * ticker's records from the pair table on each call. PrintedReport joins these with the lines from
 * DescribeSettings and a description callback, a role that Descriptions::Of can fill from the
 * master table. Correlations moves the position in the shared table, so it gathers its results
 * into a vector before returning, and callers may do other lookups while they walk it.
 */
#include "correlation/engine/report_reader.h"

#include <algorithm>

#include <fmt/printf.h>

#include "correlation/engine/source_errors.h"
#include "marketdb/calendar/date_text.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/text.h"

namespace tickvane::correlation {
namespace {

using marketdb::TaskKind;

constexpr std::size_t kWidestLine = 50;
constexpr std::size_t kSymbolWidth = 8;
constexpr std::string_view kPrintedReportFile = "PAIRLR.RPT";
constexpr std::string_view kLineEnd = "\r\n";

// Adds a blank line, then the source. Continuation lines are indented by the length of the label,
// 9 characters for "Tickers: " and 18 for "    Symbol Types: ", so the entries line up.
void DescribeSource(std::vector<std::string>& lines, const marketdb::TicTaskStruct& source) {
    lines.emplace_back();
    if (source.kind == TaskKind::Tickers) {
        std::string line = "Tickers: ";
        for (const std::string& token : marketdb::SplitTokens(source.tickers, kSymbolWidth)) {
            // Wraps before the line would pass 50 characters; the semicolon is left out of the sum
            // because the last one is dropped. With 8-character symbols the line grows 9, 18, 27,
            // 36, 45, and the fifth symbol, at 45 + 8 = 53, starts a new line.
            if (line.size() + token.size() > kWidestLine) {
                if (line.back() == ';') line.pop_back();
                lines.push_back(line);
                line = std::string(9, ' ');
            }
            line += token + ";";
        }
        // Without any token the line still ends in the blank of its label, which must stay.
        if (line.back() == ';') line.pop_back();
        lines.push_back(line);
        return;
    }
    lines.push_back(source.kind == TaskKind::Lists ? fmt::sprintf("Tickers in List %s", source.listNames)
                                                   : std::string("Tickers in Master Ticker List"));
    const std::vector<std::string> names = TypeNames(source.typeMask);
    if (names.empty()) return;
    std::string line = "    Symbol Types: ";
    for (const std::string& name : names) {
        // Unlike the tickers, this wraps only once the line is already longer than 50, so a type
        // line can run past that width: at 50 it takes one more name, at 51 it breaks. A line that
        // long holds at least one name, so the character removed is its semicolon.
        if (name != "Stocks" && line.size() > kWidestLine) {
            line.pop_back();
            lines.push_back(line);
            line = std::string(18, ' ');
        }
        line += name + ";";
    }
    line.pop_back();
    lines.push_back(line);
}

}  // namespace

std::optional<ReportReader> ReportReader::Open() {
    auto table = PairTable::OpenForReading(ReportFiles::Report);
    if (!table || table->Ticks() == nullptr) return std::nullopt;
    ReportReader reader(std::move(table));
    // The reference points into the table that the reader now owns; `table` itself was moved from
    // and is no longer used.
    DBASE& ticks = *reader.table_->Ticks();
    for (bool more = ticks.DbFirst(reader.table_->TickTag()); more; more = ticks.DbNext(reader.table_->TickTag())) {
        if (ticks.DbGetRecordNumber() < 0) continue;
        reader.tickers_.push_back(reader.table_->CurrentTicker());
    }
    // The error state is tested after the walk, so a read that failed partway rejects the report
    // instead of returning a shortened ticker list.
    if (reader.tickers_.empty() || ticks.isBad()) return std::nullopt;
    return reader;
}

std::vector<Correlation> ReportReader::Correlations(std::string_view symbol, ReportOrder order) {
    std::vector<Correlation> found;
    PairTable& table = *table_;
    DBASE& pairs = table.Pairs();
    // The index serves only to find the ticker's marker. From there the walk goes by record number
    // and DbNext(0), not by PairTag, because the descending order lies in the stored sequence.
    const marketdb::Key marker = pairs.MakeKey(table.PairTag(), marketdb::KeyBuilder().String(MarkerKey(symbol)));
    if (!pairs.DbSearch(table.PairTag(), marker, true)) return found;
    const std::int32_t number = pairs.DbGetRecordNumber();
    if (number < 0 || !pairs.DbLocateByRecordNumber(number)) return found;
    // The sort wrote each ticker's records one after another, the marker first, in descending order.
    for (bool more = pairs.DbNext(0); more && pairs.DbGetRecordNumber() >= 0; more = pairs.DbNext(0)) {
        // The first DbNext has already stepped past the marker. For records A marker, A/B 900, A/C
        // 850, D marker, a request for A collects 900 and 850 and stops at D, whose first word
        // differs.
        const KeyWords words = SplitKey(table.CurrentKey());
        if (!platform::EqualsIgnoringCase(words.first, symbol) || IsMarker(words)) break;
        found.push_back({table.CurrentCorrelation(), words.second});
    }
    if (order == ReportOrder::Ascending) std::reverse(found.begin(), found.end());
    return found;
}

std::optional<std::string> ReportReader::FindTicker(std::string_view typed) const {
    const auto found = std::find_if(tickers_.begin(), tickers_.end(), [&](const std::string& ticker) {
        return platform::EqualsIgnoringCase(ticker, typed);
    });
    if (found == tickers_.end()) return std::nullopt;
    return *found;
}

// The value is right-aligned in 5 places and the symbol padded to 8, so -87 and ABC give "  -87
// ABC" followed by 5 blanks of padding, 2 more and the description.
std::string ReportLine(const Correlation& correlation, std::string_view description) {
    return fmt::sprintf("%5d  %-8s  %s", correlation.value, correlation.symbol, description);
}

std::vector<std::string> DescribeSettings(const RunSetup& setup) {
    const CorrelationParams& params = setup.params;
    std::vector<std::string> lines;
    lines.push_back(fmt::sprintf("%s to %s - %s data", marketdb::bdate2str(params.firstDate),
                                 marketdb::bdate2str(params.lastDate), params.weekly ? "Weekly" : "Daily"));
    lines.push_back(params.removeIndex ? fmt::sprintf("Market Influence from Index %s removed.", params.rsIndex)
                                       : std::string("Market Influence not removed."));
    DescribeSource(lines, setup.sourceA);
    lines.emplace_back();
    // "In" joins the sources of a component run, "To" those of an all-pairs run. The blank line
    // after it comes from DescribeSource.
    lines.emplace_back(params.matchTaskType != 0 ? "In" : "To");
    DescribeSource(lines, setup.sourceB);
    return lines;
}

std::string PrintedReport(ReportReader& reader, const PrintRequest& request, const std::vector<std::string>& settings,
                          const Describe& describe) {
    std::string text;
    const auto line = [&](std::string_view content) {
        text += content;
        text += kLineEnd;
    };
    // The settings and column titles wait for the first correlation in range, which keeps the text
    // empty when there is none.
    bool started = false;
    const std::vector<std::string>& tickers = request.allTickers ? reader.Tickers() : request.tickers;
    for (const std::string& ticker : tickers) {
        bool headed = false;
        for (const Correlation& correlation : reader.Correlations(ticker, request.order)) {
            // With low 500 and high 1000, 499 is skipped and 500 prints. With tails, low -500 and
            // high 500, both -500 and 500 print and 499 does not.
            if (!request.range.Contains(correlation.value)) continue;
            if (!started) {
                if (request.withSettings) {
                    for (const std::string& setting : settings) line(setting);
                    line("");
                    line(std::string(53, '-'));
                    line("");
                }
                line("Source             Source");
                line("  A      Corr.      B      Description");
                line("");
                started = true;
            }
            // The heading also waits, so a ticker with nothing in range leaves no trace. Its
            // description starts after 8 + 20 = 28 characters, in line with the detail lines at 8
            // + 5 + 5 + 8 + 2 = 28; change both formats together.
            if (!headed) {
                line("");
                line(fmt::sprintf("%-8s                    %s", ticker, describe(ticker)));
                headed = true;
            }
            line(fmt::sprintf("        %5d     %-8s  %s", correlation.value, correlation.symbol,
                              describe(correlation.symbol)));
        }
    }
    return text;
}

platform::Path PrintedReportPath() {
    return platform::InHome(kPrintedReportFile);
}

std::unique_ptr<Descriptions> Descriptions::Open() {
    // Has to be declared before the master list, so that it is in force while the table is opened.
    const platform::QuietLibErrors quiet;
    auto master = std::make_unique<marketdb::MasterList>(platform::OpenMode::Read);
    if (master->isBad()) return nullptr;
    // Uses new because the constructor is private and make_unique cannot reach it.
    return std::unique_ptr<Descriptions>(new Descriptions(std::move(master)));
}

Descriptions::Descriptions(std::unique_ptr<marketdb::MasterList> master) : master_(std::move(master)) {}

Descriptions::~Descriptions() = default;

// A missing record and an empty description both give a single blank, so callers need not tell the
// two apart.
std::string Descriptions::Of(std::string_view symbol) {
    const auto record = master_->FindTicker(symbol);
    if (!record || record->description.empty()) return " ";
    return record->description;
}

}  // namespace tickvane::correlation
