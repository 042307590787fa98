/*
 * Builds text reports by cutting the section of each fired rule out of the rules text and joining
 * them below a heading. Both reports go through RuleSection, which splits the whole text anew for
 * each rule. A rule without a section adds just its blank line.
 */
#include "chart/core/model/expert_rules.h"

#include <fmt/printf.h>

#include "marketdb/calendar/date_text.h"

namespace tickvane::chart {
namespace {

constexpr std::size_t kMaxLine = 511;

// The file's lines without their line ends; carriage returns are dropped.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    // A text that ends in a line feed gives no extra empty line, because nothing is left to split
    // then.
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The rest of an overlong line is dropped, not carried over to a line of its own. The
        // views point into `text`, which must outlive them.
        lines.push_back(line.substr(0, kMaxLine));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

std::string RuleSection(std::string_view rules, int number) {
    const std::string heading = fmt::format("[{}]", number);
    const auto lines = Lines(rules);
    std::string section;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The whole line has to match, so "[7] " with a trailing blank does not open rule 7.
        if (lines[i] != heading) continue;
        // A bracket at the start of a line ends the section even when no number follows it.
        for (std::size_t j = i + 1; j < lines.size() && !lines[j].starts_with('['); ++j) {
            section += lines[j];
            section += "\r\n";
        }
        break;
    }
    return section;
}

std::string ExpertRulesReport(const RulesReportInput& input) {
    std::string report = fmt::sprintf("Expert Rating Rules for %s\r\n\r\n", marketdb::bdate2str(input.day));
    report += fmt::sprintf("%s\r\n", std::string(input.description));
    report += fmt::sprintf("%s - Expert Rating %d - %d\r\n\r\n", input.weekly ? "Weekly" : "Daily", input.rating.up,
                           input.rating.down);
    for (const std::uint8_t rule : input.rating.rules) {
        report += RuleSection(input.rules, rule);
        report += "\r\n";
    }
    return report;
}

std::string LiveRulesReport(std::string_view rules, quotes::CDateTime bar, std::string_view description,
                            const indicators::ExpertRating& rating) {
    std::string report = fmt::sprintf("Expert Rules for %s %s\r\n\r\n", marketdb::jdate2str(bar.Day()),
                                      marketdb::time2str(bar.Seconds()));
    report += fmt::sprintf("%s\r\n\r\n", std::string(description));
    for (const std::uint8_t rule : rating.rules) {
        report += RuleSection(rules, rule);
        report += "\r\n";
    }
    return report;
}

}  // namespace tickvane::chart
