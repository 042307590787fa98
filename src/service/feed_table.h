#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The CSV files of a feed: a header row, then rows whose cells are found by the header's names.
namespace tickvane::service {

// Gathers the lines of a file as its bytes arrive, so that a line of any length costs no more than the limit.
class LineCollector {
public:
    static constexpr std::size_t kLineLimit = 64 * 1024;

    // False once a line is longer than the limit; the caller then stops reading, and the lines before it stay.
    [[nodiscard]] bool Feed(std::string_view bytes);
    // The last line, which may lack its line end.
    void Finish();

    [[nodiscard]] bool IsOverlong() const { return overlong_; }
    [[nodiscard]] std::vector<std::string>& Lines() { return lines_; }

private:
    std::vector<std::string> lines_;
    std::string partial_;
    bool overlong_ = false;
};

// The cells of one line: separated by commas, each perhaps in double quotes, where "" stands for one quote.
[[nodiscard]] std::vector<std::string> SplitCsvLine(std::string_view line);

class FeedTable {
public:
    // A byte-order mark, CR LF line ends and blank lines are allowed. The first line that is not blank is the header.
    explicit FeedTable(std::vector<std::string> lines);

    // The column of `name`, in any case.
    [[nodiscard]] std::optional<std::size_t> Column(std::string_view name) const;

    struct Row {
        std::size_t line = 0;  // from 1, for messages
        std::vector<std::string> cells;

        // The cell of `column`, trimmed of blanks; empty when the row is short or there is no such column.
        [[nodiscard]] std::string_view Cell(std::optional<std::size_t> column) const;
    };
    [[nodiscard]] const std::vector<Row>& Rows() const { return rows_; }

private:
    std::vector<std::string> header_;
    std::vector<Row> rows_;
};

// YYYY-MM-DD; nothing for any other text or a date that does not exist.
[[nodiscard]] std::optional<std::chrono::year_month_day> ParseFeedDate(std::string_view text);

// A finite decimal number. Nothing for an empty cell, text, "nan" or "inf", or a value past the range of float.
[[nodiscard]] std::optional<double> ParseFeedNumber(std::string_view text);

}  // namespace tickvane::service
