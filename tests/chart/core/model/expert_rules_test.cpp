/*
 * Compares section lookup and two report builders with exact strings, line ends included.
 * RuleSection cuts one numbered section out of a rules text. ExpertRulesReport and LiveRulesReport
 * put such sections behind a dated header, one for each rule number in the rating. The rules text
 * is a constant, so no rules file is needed.
 */
#include "chart/core/model/expert_rules.h"

#include <gtest/gtest.h>

namespace tickvane::chart {
namespace {

// Line ends are mixed here, yet sections come back with \r\n throughout. The [12] line closes
// section 2 but opens no section, since text follows its bracket.
constexpr std::string_view kRules =
    "[1]\r\nPrice above its long average.\r\nAnd rising.\n[2]\nVolume surge.\n[12] not a heading\n[3]\nLast rule.";

TEST(ExpertRules, SectionsRunToTheNextBracketLine) {
    EXPECT_EQ(RuleSection(kRules, 1), "Price above its long average.\r\nAnd rising.\r\n");
    EXPECT_EQ(RuleSection(kRules, 2), "Volume surge.\r\n");
    EXPECT_EQ(RuleSection(kRules, 12), "");
    // The file's last line counts, with or without its line end.
    EXPECT_EQ(RuleSection(kRules, 3), "Last rule.\r\n");
}

// Rules 2, 9 and 1 print in that order, unsorted. Rule 9 has no section in the text and still
// leaves its blank line.
TEST(ExpertRules, ReportListsTheFiredRulesInTheirOrder) {
    const indicators::ExpertRating rating{.up = 75, .down = 10, .rules = {2, 9, 1}};
    const std::string report = ExpertRulesReport({.rules = kRules,
                                                  .day = marketdb::ctbday(marketdb::dmy_to_j(10, 9, 2001)),
                                                  .description = "Test Corp",
                                                  .weekly = false,
                                                  .rating = rating});
    EXPECT_EQ(report,
              "Expert Rating Rules for 09/10/01\r\n\r\nTest Corp\r\nDaily - Expert Rating 75 - 10\r\n\r\n"
              "Volume surge.\r\n\r\n"
              "\r\n"
              "Price above its long average.\r\nAnd rising.\r\n\r\n");
}

// Rule 5 has no section, hence the lone blank line at the end. The 40 and 0 of the rating do not
// appear in this report.
TEST(ExpertRules, ALiveBarsReportIsDatedWithItsTime) {
    const indicators::ExpertRating rating{.up = 40, .down = 0, .rules = {3, 5}};
    const quotes::CDateTime bar{marketdb::dmy_to_j(29, 12, 2026), marketdb::hms_to_t(10, 5, 0)};
    EXPECT_EQ(LiveRulesReport(kRules, bar, "Oracle Corp.", rating),
              "Expert Rules for 12/29/26 10:05:00\r\n\r\nOracle Corp.\r\n\r\n"
              "Last rule.\r\n\r\n"
              "\r\n");
}

}  // namespace
}  // namespace tickvane::chart
