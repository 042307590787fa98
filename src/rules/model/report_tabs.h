#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/model/archive.h"
#include "rules/model/report.h"

// The report tabs of a rule document, as its file keeps them: a tab for each rule's report, and the Summary, which
// marks for each ticker the reports it passed.
namespace tickvane::rules {

enum class TabKind { Report, Summary };

struct ReportTab {
    std::string title;  // the rule of a report; "Summary"
    TabKind kind = TabKind::Report;
    Report report;

    friend bool operator==(const ReportTab&, const ReportTab&) = default;
};

inline constexpr std::size_t kLongestTabTitle = 63;
inline constexpr char kSummaryTitle[] = "Summary";
inline constexpr char kCodeTabTitle[] = "Rule Library";
// What a Summary cell holds for a ticker that passed the column's report.
inline constexpr char kPassed[] = "Passed";

// A new rule report: its Symbol column, sorted by it.
[[nodiscard]] ReportTab NewReportTab(std::string title);

// The width in pixels of a text in the font the reports are shown in.
using TextWidthOf = std::function<int(std::string_view)>;
// What a run without a window makes columns with: a character of that font is about 7 pixels wide.
[[nodiscard]] int EstimatedTextWidth(std::string_view text);

// The Summary built from the reports, in tab order: a column for each, named after its rule and its row count, and a
// row for each ticker that passed any of them, sorted as the Summary was. Its columns are as wide as their titles.
[[nodiscard]] Report BuildSummary(const std::vector<ReportTab>& tabs, const Report& previous,
                                  const TextWidthOf& textWidth = EstimatedTextWidth);

// The tab block. With the code shown, the Rule Library's tab comes first.
void WriteTabBlock(ArchiveWriter& archive, const std::vector<ReportTab>& tabs, bool codeShown);
// Reads the tabs into `tabs`. The end of the file ends the block and keeps what was read; a tab of a title read
// before, or a reference to no class, is a bad index.
void ReadTabBlock(ArchiveReader& archive, std::vector<ReportTab>& tabs);

}  // namespace tickvane::rules
