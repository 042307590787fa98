#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/calendar/days.h"
#include "platform/home.h"
#include "rules/lang/rule_engine.h"
#include "rules/model/backtest_definition.h"
#include "rules/model/document_blocks.h"
#include "rules/model/report_tabs.h"
#include "rules/model/rule_run.h"

// A rule document: the rule code, a report for each of its rules and the Summary of them, the report date, the
// tickers the reports run over, the back tests, and whether the code is hidden behind a password. It reads and writes
// its file and runs its reports; windows show it.
namespace tickvane::rules {

class RuleDocument {
public:
    // A new, empty document: visible code, Stock tickers, daily data, no tests.
    RuleDocument() = default;

    // Reads a document. A file that cannot be read, or whose code or reports are damaged, gives nothing and `error`
    // says why; a file that ends early (older programs wrote less) loads what it holds.
    [[nodiscard]] static std::optional<RuleDocument> Open(const platform::Path& path, std::string& error);

    // Writes the file, beside the old one and renamed over it. The code must compile: when it does not, or the write
    // fails, the file stays as it was and the document stays modified. Each test gets a result file if it has none.
    [[nodiscard]] bool Save(const platform::Path& path, RuleEngine& rules, TickerSource& indexSource,
                            const CompileMessages& messages);

    [[nodiscard]] const platform::Path& GetPath() const { return path_; }
    // The file's name without its folder and extension; "Untitled" for a new document.
    [[nodiscard]] std::string Title() const;
    [[nodiscard]] bool IsModified() const { return modified_; }
    void SetModified(bool modified = true) { modified_ = modified; }

    // The rule code, always plain.
    [[nodiscard]] const std::string& Code() const { return code_; }
    void SetCode(std::string code);
    // Compiles the code unless `rules` holds it compiled already. Faults go to `messages`.
    [[nodiscard]] bool Compile(RuleEngine& rules, const CompileMessages& messages);

    [[nodiscard]] std::vector<ReportTab>& Tabs() { return tabs_; }
    [[nodiscard]] const std::vector<ReportTab>& Tabs() const { return tabs_; }
    [[nodiscard]] int ReportCount() const;
    // The index of the tab of that title; nothing when none.
    [[nodiscard]] std::optional<std::size_t> FindTab(std::string_view title) const;
    // Inserts a report for `rule` at `position` (past the end appends). False when a tab has that title already.
    [[nodiscard]] bool InsertReport(std::string_view rule, std::size_t position);
    // False, and nothing changes, when the title is unchanged or another tab has it.
    [[nodiscard]] bool RenameTab(std::size_t index, std::string_view title);
    void RemoveTab(std::size_t index);
    void MoveTab(std::size_t from, std::size_t to);

    [[nodiscard]] std::optional<marketdb::BusinessDay> ReportDate() const { return reportDate_; }
    void SetReportDate(marketdb::BusinessDay day) { reportDate_ = day; }

    [[nodiscard]] const DocumentSettings& Settings() const { return settings_; }
    [[nodiscard]] TickerUniverse Universe() const;
    // The list, kinds and period; true, and the document modified, when any changed.
    bool SetUniverse(const TickerUniverse& universe);

    // Runs the reports over the universe for the report date: `only` one report tab, else all of them. Rows of the
    // reports run are replaced and sorted, and the Summary, when there is one, is made again. The code must compile.
    [[nodiscard]] RunOutcome RunReports(RuleEngine& rules, std::optional<std::size_t> only, marketdb::BusinessDay date,
                                        const RunHooks& hooks = {});
    // Builds the Summary of the reports, adding its tab at the end when there is none. False, with nothing changed,
    // when a report's rule is called "Summary".
    [[nodiscard]] bool MakeSummary();
    // How the Summary measures its titles; a window sets its font's measure, runs without one keep an estimate.
    void SetTextWidth(TextWidthOf textWidth) { textWidth_ = std::move(textWidth); }

    [[nodiscard]] bool IsCodeHidden() const { return settings_.codeHidden; }
    // Hides the code and its tab behind a password, which is kept only as a salted hash.
    void HideCode(std::string_view password);
    // False when the password is not the one the code was hidden with.
    [[nodiscard]] bool UnhideCode(std::string_view password);

    [[nodiscard]] const std::vector<BackTestDefinition>& Tests() const { return settings_.tests; }
    // The first test of this document whose entry rule is `rule`, case aside.
    [[nodiscard]] const BackTestDefinition* FindTestByRule(std::string_view rule) const;
    // A new test for a report's rule: named after the document and the rule, ending on `reportDate`.
    [[nodiscard]] BackTestDefinition NewTestFor(std::string_view rule, marketdb::BusinessDay reportDate) const;
    void AddTest(BackTestDefinition test);
    // Replaces the first test of the entry rule of `test`; false when there is none.
    bool ReplaceTest(const BackTestDefinition& test);
    // Removes the first test of that name, and its result file. False when there is none.
    bool DeleteTest(std::string_view testName);

private:
    platform::Path path_;
    bool modified_ = false;
    std::string code_;
    std::optional<std::string> compiled_;  // the code that the engine below holds compiled
    const RuleEngine* compiledBy_ = nullptr;
    std::vector<ReportTab> tabs_;
    std::optional<marketdb::BusinessDay> reportDate_;
    DocumentSettings settings_;
    TextWidthOf textWidth_ = EstimatedTextWidth;
};

}  // namespace tickvane::rules
