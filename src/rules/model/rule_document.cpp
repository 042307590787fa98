/*
 * Keeps a rule document's state and takes it through loading, editing, running and saving. Open
 * and Save handle the file's parts in one order: rule code, tabs, report date, settings. Edits
 * that change something set modified_, and Save clears it once the file is replaced. Compile
 * remembers which text the engine was given, so saving unchanged code does not compile it again.
 * RunReports refills the report tabs and then has the Summary rebuilt from them. Back tests are
 * matched to the document by path as well as by rule or name, so their stored path must follow
 * path_.
 */
#include "rules/model/rule_document.h"

#include <algorithm>

#include "platform/file.h"
#include "platform/log.h"
#include "platform/replacement_file.h"
#include "platform/text.h"
#include "rules/model/archive.h"
#include "rules/model/backtest_engine.h"

namespace tickvane::rules {

namespace {

// Compares the text of the paths without regard to case; two different spellings of one location,
// such as a relative and a full path, do not match.
bool SamePath(const platform::Path& a, const platform::Path& b) {
    return platform::ToUpper(a.string()) == platform::ToUpper(b.string());
}

// A function column's code follows what its function now returns: a text is shown left, a number right.
void RefreshFunctionColumns(Report& report, const RuleEngine& rules) {
    for (std::size_t c = 1; c < report.Columns().size(); ++c) {
        ReportColumn column = report.Columns()[c];
        // The high half of a code tells the kind of column and the low half how it is shown. Only
        // function columns are looked up in the engine.
        if ((column.code & 0xF0) != kFunctionCode) continue;
        const std::uint8_t code = rules.RVMGetFormatCode(column.name);
        // An unknown code leaves the column as it was, so a function the engine cannot describe
        // does not lose its display.
        if (code == column.code || code == kUnknownCode) continue;
        column.code = code;
        column.alignment = (code & 0x0F) == kShowText ? 0 : 1;
        report.SetColumn(c, std::move(column));
    }
}

}  // namespace

std::optional<RuleDocument> RuleDocument::Open(const platform::Path& path, std::string& error) {
    const platform::WholeFile file = platform::ReadExistingFile(path);
    if (file.outcome != platform::ReadOutcome::Read) {
        error =
            file.outcome == platform::ReadOutcome::Missing ? "The file does not exist." : "The file cannot be read.";
        return std::nullopt;
    }
    RuleDocument document;
    document.path_ = path;
    ArchiveReader archive(file.contents);
    try {
        // The code block has its own try because here even an early end of the file is fatal. In
        // the parts after it, an early end is accepted and what was loaded is kept.
        const RuleCode code = ReadCodeBlock(archive);
        document.code_ = code.text;
        document.settings_.codeHidden = code.hidden;
    } catch (const ArchiveError&) {
        error = "The file is not a rule document, or its rule code is damaged.";
        return std::nullopt;
    }
    try {
        ReadTabBlock(archive, document.tabs_);
        // A file may stop after the tabs or after the date, so each later part is read only if
        // bytes remain.
        if (!archive.AtEnd()) document.reportDate_ = marketdb::BusinessDay(archive.I16());
        if (!archive.AtEnd()) {
            // The block is read into a local copy and moved over only when complete. If the file
            // ends inside it, the document keeps its default settings and the hidden flag from the
            // code block, not a half-filled mixture.
            DocumentSettings settings;
            settings.codeHidden = document.settings_.codeHidden;
            ReadDocumentBlock(archive, path, settings);
            document.settings_ = std::move(settings);
        }
    } catch (const ArchiveError& damage) {
        if (damage.GetCause() != ArchiveError::Cause::EndOfFile) {
            error = std::string("The file is damaged: ") + damage.what() + ".";
            return std::nullopt;
        }
    }
    // The code block's own flag holds when the document block was cut off.
    if (document.settings_.codeHidden && document.settings_.password.empty()) document.settings_.codeHidden = false;
    return document;
}

bool RuleDocument::Save(const platform::Path& path, RuleEngine& rules, TickerSource& indexSource,
                        const CompileMessages& messages) {
    // Comes before any change to the tests or the file, so code with faults stops the save with
    // both as they were.
    if (!Compile(rules, messages)) return false;
    // Tests belong to the document where it is now, and their result files lie beside it.
    for (BackTestDefinition& test : settings_.tests) test.documentPath = path;
    ArchiveWriter archive;
    WriteCodeBlock(archive, {.text = code_, .hidden = settings_.codeHidden});
    WriteTabBlock(archive, tabs_, !settings_.codeHidden);
    // The date takes its 16 bits even when none is set, because the settings are read straight
    // after it.
    archive.I16(reportDate_ ? reportDate_->Number() : marketdb::kNoDate.Number());
    WriteDocumentBlock(archive, settings_);
    for (const BackTestDefinition& test : settings_.tests) {
        // Existing result files are left alone. For a test without one, opening an engine in
        // Create mode and closing it makes the file; a failure to open does not stop the save.
        if (TestExists(test.testName, path)) continue;
        BackTestEngine empty(indexSource);
        if (empty.Open(test, BackTestEngine::Mode::Create) == BackTestEngine::OpenResult::Opened) (void)empty.Close();
    }
    if (!platform::ReplaceFile(path, archive.Data())) return false;
    // The path and the modified flag change only after the replacement succeeded, so a failed
    // write leaves the document marked as it was.
    path_ = path;
    modified_ = false;
    return true;
}

std::string RuleDocument::Title() const {
    return path_.empty() ? std::string("Untitled") : path_.stem().string();
}

// The compiled copy needs no reset here: Compile compares texts, so code that is edited and then
// put back still counts as compiled.
void RuleDocument::SetCode(std::string code) {
    if (code == code_) return;
    code_ = std::move(code);
    modified_ = true;
}

bool RuleDocument::Compile(RuleEngine& rules, const CompileMessages& messages) {
    if (compiled_ && *compiled_ == code_ && compiledBy_ == &rules) return true;
    // Forgotten before the attempt, so that after a failure the next call compiles again instead
    // of trusting the earlier result.
    compiled_.reset();
    if (!rules.RVMCompile(code_, messages)) return false;
    compiled_ = code_;
    compiledBy_ = &rules;
    return true;
}

// The Summary's tab is not counted.
int RuleDocument::ReportCount() const {
    return static_cast<int>(std::ranges::count(tabs_, TabKind::Report, &ReportTab::kind));
}

std::optional<std::size_t> RuleDocument::FindTab(std::string_view title) const {
    const auto found = std::ranges::find(tabs_, title, &ReportTab::title);
    if (found == tabs_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - tabs_.begin());
}

bool RuleDocument::InsertReport(std::string_view rule, std::size_t position) {
    if (rule.empty() || FindTab(rule)) return false;
    position = std::min(position, tabs_.size());
    tabs_.insert(tabs_.begin() + static_cast<std::ptrdiff_t>(position),
                 NewReportTab(std::string(rule.substr(0, kLongestTabTitle))));
    modified_ = true;
    return true;
}

// An index past the end and an empty title are refused as well.
bool RuleDocument::RenameTab(std::size_t index, std::string_view title) {
    if (index >= tabs_.size() || title.empty() || tabs_[index].title == title || FindTab(title)) return false;
    tabs_[index].title = std::string(title.substr(0, kLongestTabTitle));
    modified_ = true;
    return true;
}

void RuleDocument::RemoveTab(std::size_t index) {
    if (index >= tabs_.size()) return;
    tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(index));
    modified_ = true;
}

void RuleDocument::MoveTab(std::size_t from, std::size_t to) {
    if (from >= tabs_.size() || to >= tabs_.size() || from == to) return;
    ReportTab moved = std::move(tabs_[from]);
    tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(from));
    // `to` is the tab's index after the move. Moving 0 to 2 in A B C D leaves B C D after the
    // erase, and the insertion gives B C A D. For the last index the insertion point is the end of
    // the shortened list, which is still valid.
    tabs_.insert(tabs_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    modified_ = true;
}

TickerUniverse RuleDocument::Universe() const {
    return {.listName = settings_.listName, .tickerTypes = settings_.tickerTypes, .weekly = settings_.weekly};
}

bool RuleDocument::SetUniverse(const TickerUniverse& universe) {
    // Comparing first keeps an unchanged choice from marking the document modified.
    if (universe.listName == settings_.listName && universe.tickerTypes == settings_.tickerTypes &&
        universe.weekly == settings_.weekly) {
        return false;
    }
    settings_.listName = universe.listName;
    settings_.tickerTypes = universe.tickerTypes;
    settings_.weekly = universe.weekly;
    modified_ = true;
    return true;
}

RunOutcome RuleDocument::RunReports(RuleEngine& rules, std::optional<std::size_t> only, marketdb::BusinessDay date,
                                    const RunHooks& hooks) {
    // These pointers lead into tabs_, so no tab may be added, removed or moved until the last use
    // of them, and that includes the work done by the hooks. The Summary, which may add a tab, is
    // made afterwards for this reason.
    std::vector<ReportTab*> run;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i].kind == TabKind::Report && (!only || *only == i)) run.push_back(&tabs_[i]);
    }
    reportDate_ = date;
    modified_ = true;
    for (ReportTab* tab : run) {
        tab->report.ClearRows();
        // Done before any ticker is evaluated, so that the new rows are made under the refreshed
        // column codes.
        RefreshFunctionColumns(tab->report, rules);
    }
    const RunOutcome outcome = RunOverTickers(
        Universe(), rules, date,
        [&](const marketdb::SymDesc&) {
            // The tickers are gone through once, and each is tried against every chosen report.
            // The tab's title is passed as the rule, so renaming a tab also changes what its
            // report runs.
            for (ReportTab* tab : run) EvaluateTicker(tab->report, tab->title, rules, date);
            return true;
        },
        hooks);
    for (ReportTab* tab : run) tab->report.SortRows();
    // Without a master table the Summary stays as it was. After a run of one report, the other
    // reports enter the new Summary with the rows they already had.
    if (outcome != RunOutcome::NoMasterTable && FindTab(kSummaryTitle)) (void)MakeSummary();
    return outcome;
}

bool RuleDocument::MakeSummary() {
    const auto summary = std::ranges::find(tabs_, TabKind::Summary, &ReportTab::kind);
    // The Summary is found by its kind, not its title. If there is none but a report has that
    // title, adding one would give two tabs one name, which ReadTabBlock refuses.
    if (summary == tabs_.end() && FindTab(kSummaryTitle)) return false;
    // Kept for its sort, which BuildSummary carries over when it is by symbol. The first Summary
    // starts from an empty report.
    const Report previous = summary != tabs_.end() ? summary->report : Report();
    Report made = BuildSummary(tabs_, previous, textWidth_);
    if (summary != tabs_.end()) {
        summary->report = std::move(made);
    } else {
        tabs_.push_back(ReportTab{.title = kSummaryTitle, .kind = TabKind::Summary, .report = std::move(made)});
    }
    modified_ = true;
    return true;
}

void RuleDocument::HideCode(std::string_view password) {
    settings_.password = ProtectRulePassword(password);
    settings_.codeHidden = true;
    modified_ = true;
}

bool RuleDocument::UnhideCode(std::string_view password) {
    // Also false when the code is not hidden, whatever the password.
    if (!settings_.codeHidden || !RulePasswordMatches(settings_.password, password)) return false;
    settings_.password.clear();
    settings_.codeHidden = false;
    modified_ = true;
    return true;
}

// The pointer leads into the document's list of tests, so it must not be kept across AddTest or
// DeleteTest. It is null when no test matches.
const BackTestDefinition* RuleDocument::FindTestByRule(std::string_view rule) const {
    const std::string wanted = platform::ToUpper(rule);
    for (const BackTestDefinition& test : settings_.tests) {
        if (platform::ToUpper(test.entryRule) == wanted && SamePath(test.documentPath, path_)) return &test;
    }
    return nullptr;
}

// The test is only returned, not stored; AddTest does that. For the rule Breakout, a document
// titled Momentum gives the name "Momentum Breakout".
BackTestDefinition RuleDocument::NewTestFor(std::string_view rule, marketdb::BusinessDay reportDate) const {
    BackTestDefinition test = NewBackTest(reportDate);
    test.entryRule = std::string(rule);
    test.testName = Title() + " " + std::string(rule);
    test.documentPath = path_;
    return test;
}

void RuleDocument::AddTest(BackTestDefinition test) {
    // Without this path the lookups by rule and by name would pass over the new test.
    test.documentPath = path_;
    settings_.tests.push_back(std::move(test));
    modified_ = true;
}

bool RuleDocument::ReplaceTest(const BackTestDefinition& test) {
    const std::string wanted = platform::ToUpper(test.entryRule);
    for (BackTestDefinition& stored : settings_.tests) {
        if (platform::ToUpper(stored.entryRule) != wanted || !SamePath(stored.documentPath, path_)) continue;
        BackTestDefinition changed = test;
        // Set before the comparison, so a copy that differs only in its path counts as unchanged
        // and does not mark the document modified.
        changed.documentPath = path_;
        if (changed == stored) return true;
        stored = std::move(changed);
        modified_ = true;
        return true;
    }
    return false;
}

bool RuleDocument::DeleteTest(std::string_view testName) {
    for (auto test = settings_.tests.begin(); test != settings_.tests.end(); ++test) {
        // Unlike the entry rule in the other lookups, the name must match in case too.
        if (test->testName != testName || !SamePath(test->documentPath, path_)) continue;
        // Must come before the erase, which destroys the test it is given. The result file goes at
        // once, without waiting for the document to be saved.
        DeleteResultFile(*test);
        settings_.tests.erase(test);
        modified_ = true;
        return true;
    }
    return false;
}

}  // namespace tickvane::rules
