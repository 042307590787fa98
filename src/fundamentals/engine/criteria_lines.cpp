/*
 * Builds fixed-column text for a field's ranking criteria and limits, and checks that a pair of
 * limits leaves room for a value. A line grows from left to right: a piece is appended, then the
 * line is padded to the column where the next piece starts. Nothing is kept between calls, so the
 * functions can be called in any order.
 */
#include "fundamentals/engine/criteria_lines.h"

#include <fmt/format.h>

#include "marketdb/calendar/price_text.h"

namespace tickvane::fundamentals {
namespace {

// Only pads: a line already at or past the column stays as it is, and what follows moves right.
void PadTo(std::string& line, std::size_t column) {
    if (line.size() < column) line.append(column - line.size(), ' ');
}

// A negative limit takes one column more, which RangeLine gives back by putting one space less
// before AND. With the lower limit's text starting at column 32, the line is 56 characters long
// after AND either way, as long as the number fits its width.
std::string Limit(double value) {
    const std::string text = marketdb::dbl2str(value, marketdb::PriceFormat::TwoDecimals, 10);
    return value < 0 ? fmt::format(" {:>11}", text) : fmt::format(" {:>10}", text);
}

}  // namespace

std::string RankSourceName(RankSource source) {
    switch (source) {
        case RankSource::Group:
            return "Group";
        case RankSource::List:
            return "List";
        case RankSource::ScanFile:
            return "ScanFile";
        case RankSource::Sector:
            return "Sector";
        default:
            return "MasterList";
    }
}

std::string RankingLine(std::string_view name, const CritDesc& criteria, bool withSource) {
    std::string line(name.substr(0, std::min<std::size_t>(name.size(), 31)));
    PadTo(line, 31);
    if (criteria.ranked) {
        line += criteria.order == kDescending ? " Descending" : " Ascending ";
        // The test below uses the converted weight, so one that becomes 0 prints nothing.
        const int weight = static_cast<int>(criteria.weight);
        if (weight > 0) {
            PadTo(line, 45);
            if (weight < 10) line += ' ';
            line += std::to_string(weight);
        }
        if (withSource) {
            PadTo(line, 58);
            line += RankSourceName(criteria.rankSource);
        }
    }
    PadTo(line, 88);
    line += std::to_string(criteria.field);
    PadTo(line, 98);
    return line;
}

std::string RangeLine(std::string_view name, const CritDesc& criteria) {
    std::string line(name.substr(0, std::min<std::size_t>(name.size(), 31)));
    PadTo(line, 32);
    if (criteria.hasLower) {
        line += "Value ";
        line += criteria.lowerComparison == kGreater ? "> " : ">=";
        line += Limit(criteria.lower);
        if (criteria.hasUpper) line += criteria.lower < 0 ? " AND" : "  AND";
    }
    PadTo(line, 57);
    if (criteria.hasUpper) {
        line += "Value ";
        line += criteria.upperComparison == kLess ? "< " : "<=";
        line += Limit(criteria.upper);
    }
    PadTo(line, 105);
    return line;
}

bool ValidRange(const CritDesc& criteria) {
    if (!criteria.hasLower || !criteria.hasUpper) return true;
    const bool inclusive = criteria.lowerComparison == kGreaterOrEqual && criteria.upperComparison == kLessOrEqual;
    // Compared in single precision: 1.00000001 and 1.00000002 both become 1, so they pass only
    // when both comparisons are inclusive.
    const auto lower = static_cast<float>(criteria.lower);
    const auto upper = static_cast<float>(criteria.upper);
    return inclusive ? lower <= upper : lower < upper;
}

}  // namespace tickvane::fundamentals
