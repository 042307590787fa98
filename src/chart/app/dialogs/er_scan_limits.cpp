/*
 * Checks typed scan thresholds and builds the text that the rules dialog shows. ExpertsText()
 * walks the fired rules and has CopyRuleSection() flatten each one's section to a single line.
 */
#include "chart/app/dialogs/er_scan_limits.h"

#include <charconv>

#include <fmt/printf.h>

#include "chart/core/model/expert_rules.h"

namespace tickvane::chart {
namespace {

// A lone line feed is no line end here and stays in the copied text.
constexpr std::string_view kLineEnd = "\r\n";

// Strips blanks but not tabs. The result is a view into the caller's text.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<int> ParseErScanThreshold(std::string_view text) {
    text = Trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12a" stops at the 'a' and is refused, as are an empty
    // text, "+5", "0" and "101", while " 25 " gives 25.
    if (error != std::errc() || end != text.data() + text.size() || value < kMinErScan || value > kMaxErScan)
        return std::nullopt;
    return value;
}

std::string ErScanRangeMessage() {
    return fmt::sprintf("ER Scan settings must be between %d and %d", kMinErScan, kMaxErScan);
}

std::string CopyRuleSection(std::string_view rules, int number) {
    // `rest` points into this string, so it has to live through the loop.
    const std::string section = RuleSection(rules, number);
    std::string text;
    std::string_view rest = section;
    while (!rest.empty()) {
        const std::size_t end = rest.find(kLineEnd);
        // Without a further line end, `end` is npos and substr() takes the remainder. "A\r\nB"
        // becomes "A B ", with a blank after the last line too.
        text.append(rest.substr(0, end));
        text.push_back(' ');
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + kLineEnd.size());
    }
    return text;
}

std::string ExpertsText(std::string_view rules, const indicators::ExpertRating& rating) {
    std::string text;
    // A rule without a section still adds its two line ends. Sections "A\r\nB" and "C" give "A B
    // \r\n\r\nC \r\n\r\n".
    for (const std::uint8_t rule : rating.rules) {
        text += CopyRuleSection(rules, rule);
        text += "\r\n\r\n";
    }
    return text;
}

}  // namespace tickvane::chart
