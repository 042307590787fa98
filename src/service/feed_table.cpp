/*
 * Turns the bytes of a CSV file into rows whose cells are found by column name, and single cells
 * into dates or numbers. LineCollector takes the bytes in pieces of any size. Finish has to follow
 * the last Feed, or a last line without a line end is lost. The gathered lines then go to
 * FeedTable, which splits them with SplitCsvLine and takes the first one that is not blank as the
 * header. The result of Column goes straight into Row::Cell: a column that is missing reads as an
 * empty cell, and both parsers turn that into nothing.
 */
#include "service/feed_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text.h"
namespace tickvane::service {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// An unfinished line waits in partial_ for the next piece: "ab" and then "c\nd" give the line
// "abc" and leave "d". The limit is tested before the append, so partial_ never grows past it.
bool LineCollector::Feed(std::string_view bytes) {
    if (overlong_) return false;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        if (partial_.size() + piece.size() > kLineLimit) {
            overlong_ = true;
            partial_.clear();
            return false;
        }
        partial_.append(piece);
        if (end == std::string_view::npos) break;
        // The '\r' goes only once the '\n' is found, so a CR LF cut in two by a piece boundary
        // still counts as one line end.
        if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
        lines_.push_back(std::move(partial_));
        partial_.clear();
        bytes.remove_prefix(end + 1);
    }
    return true;
}

void LineCollector::Finish() {
    // Nothing waits when the file ended in '\n', so "a\n" gives one line and not a blank second
    // one.
    if (overlong_ || partial_.empty()) return;
    if (partial_.back() == '\r') partial_.pop_back();
    lines_.push_back(std::move(partial_));
    partial_.clear();
}

// Quotes only switch the meaning of commas and may open in the middle of a cell: a"b,c"d is the
// one cell ab,cd. An unclosed quote runs to the end of the line. An empty line gives one empty
// cell.
std::vector<std::string> SplitCsvLine(std::string_view line) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') {
                cells.back() += c;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

FeedTable::FeedTable(std::vector<std::string> lines) {
    bool haveHeader = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // Left in place, the mark would become part of the first column's name, and Column would
        // not find it.
        if (i == 0 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
        if (platform::Trim(line).empty()) continue;
        std::vector<std::string> cells = SplitCsvLine(line);
        if (!haveHeader) {
            for (const std::string& cell : cells) header_.push_back(platform::ToLower(platform::Trim(cell)));
            haveHeader = true;
        } else {
            rows_.push_back(Row{i + 1, std::move(cells)});
        }
    }
}

std::optional<std::size_t> FeedTable::Column(std::string_view name) const {
    const auto found = std::ranges::find(header_, platform::ToLower(name));
    if (found == header_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - header_.begin());
}

std::string_view FeedTable::Row::Cell(std::optional<std::size_t> column) const {
    if (!column || *column >= cells.size()) return {};
    return platform::Trim(cells[*column]);
}

std::optional<std::chrono::year_month_day> ParseFeedDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // from_chars may stop early and accepts a minus sign, so the whole width must be used up and a
    // sign is refused: "-024" is no year.
    const auto number = [&](std::size_t offset, std::size_t width) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + offset;
        const auto [end, error] = std::from_chars(first, first + width, value);
        if (error != std::errc{} || end != first + width || *first == '-' || *first == '+') return std::nullopt;
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Refuses days that the calendar lacks, such as 2023-02-29.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::optional<double> ParseFeedNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars does not accept a leading '+', so "+5" is read as "5".
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // from_chars reads "inf" and "nan" as numbers, so they are refused here. So is 1e39, which
    // fits a double but not a float.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return value;
}

}  // namespace tickvane::service
