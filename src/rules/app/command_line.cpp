/*
 * Turns the program's arguments into a run mode and a document, and carries out the runs that need
 * no window. RunUnattended either prints a saved document or takes one through opening, compiling,
 * running, optional printing and saving, stopping at the first step that fails. Failures go to the
 * log, and the exit status is 0 for success and 1 otherwise.
 */
#include "rules/app/command_line.h"

#include <fmt/format.h>

#include "fundamentals/data/rule_fundamentals.h"
#include "marketdb/calendar/date_text.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "reports/db/report_day.h"
#include "rules/app/report_pages.h"
#include "rules/lang/market_tickers.h"
#include "rules/model/rule_document.h"
#include "shared/printing/unattended_print.h"

namespace tickvane::rules::app {

namespace {

constexpr std::string_view kProgram = "rulewright";
constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kLastDocKey = "LastDoc";

// A flag of one or two letters after '/' or '-'.
std::optional<std::string> FlagOf(std::string_view argument) {
    // The size counts the leading sign, so "/rp" is a flag, while "/tmp" is too long and is taken
    // as a document path.
    if (argument.size() < 2 || argument.size() > 3 || (argument[0] != '/' && argument[0] != '-')) return std::nullopt;
    for (const char c : argument.substr(1)) {
        if ((c < 'a' || c > 'z') && (c < 'A' || c > 'Z')) return std::nullopt;
    }
    return std::string(argument.substr(1));
}

// Logs why a run failed, and gives its exit status.
[[nodiscard]] int Fail(const std::string& text) {
    platform::LogText(platform::Show::No, text);
    return 1;
}

}  // namespace

// A later mode flag replaces an earlier one, while the first argument that is not a flag becomes
// the document and later ones are ignored. Flags are case-sensitive, and unknown ones are skipped
// without an error.
CommandLine ParseCommandLine(const platform::Arguments& arguments) {
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (const std::optional<std::string> flag = FlagOf(argument)) {
            if (*flag == "e") line.mode = RunMode::Execute;
            if (*flag == "r") line.mode = RunMode::Run;
            if (*flag == "rp") line.mode = RunMode::RunAndPrint;
            if (*flag == "p") line.print = true;
            continue;
        }
        if (line.document.empty()) line.document = argument;
    }
    return line;
}

platform::Path SettingsFile() {
    return platform::InHome(std::string(kProgram) + ".ini");
}

// A document named on the command line is returned unchecked, so that opening it reports the
// failure. The last document is only a fallback, and one that fails the access check counts as
// none.
std::optional<platform::Path> DocumentToOpen(const CommandLine& line) {
    if (!line.document.empty()) return platform::Path(line.document);
    const std::string last = platform::IniFile(SettingsFile()).GetString(kSettings, kLastDocKey);
    if (last.empty() || !platform::QOR_Access(last)) return std::nullopt;
    return platform::Path(last);
}

// The print flag counts only when no mode is given; Execute is not unattended.
bool IsUnattended(const CommandLine& line) {
    return line.mode == RunMode::Run || line.mode == RunMode::RunAndPrint || (line.print && line.mode == RunMode::None);
}

namespace {

[[nodiscard]] bool PrintDocument(const RuleDocument& document, const platform::Path& path, marketdb::BusinessDay date) {
    ReportPages pages(document, marketdb::bdate2str(date), {});
    platform::QuietProgress progress;
    const shared::PrintOutcome printed = shared::PrintUnattended(kProgram, document.Title(), pages, progress);
    if (printed.result == shared::PrintResult::Printed) return true;
    (void)Fail(fmt::format("The reports of {} could not be printed: {}", path.string(), printed.error));
    return false;
}

}  // namespace

int RunUnattended(const platform::Arguments& arguments) {
    const CommandLine line = ParseCommandLine(arguments);
    if (line.print && line.mode == RunMode::None) {
        // Printing prints a document as it was saved, without a run.
        if (line.document.empty()) return Fail("Invalid Program Arguments");
        std::string error;
        const std::optional<RuleDocument> document = RuleDocument::Open(line.document, error);
        if (!document) return Fail(fmt::format("{} cannot be opened: {}", line.document, error));
        return PrintDocument(*document, line.document,
                             document->ReportDate().value_or(reports::db::DefaultReportDate()))
                   ? 0
                   : 1;
    }
    const std::optional<platform::Path> path = DocumentToOpen(line);
    if (!path) return 0;  // nothing to run
    std::string error;
    std::optional<RuleDocument> document = RuleDocument::Open(*path, error);
    if (!document) return Fail(fmt::format("{} cannot be opened: {}", path->string(), error));
    // The engine is given both objects, so they are declared first and destroyed after it.
    MarketTickers tickers;
    const fundamentals::RuleFundamentals fundamentals;
    RuleEngine rules(tickers, &fundamentals);
    // Cleared by the message callback, so that a failed compile adds the general line below only
    // when no specific message was logged.
    bool compiled = true;
    const auto messages = [&](const CompileMessage& message) {
        (void)Fail(fmt::format("{}, line {}: {}", path->string(), message.line, message.text));
        compiled = false;
    };
    if (!document->Compile(rules, messages)) {
        return compiled ? Fail(fmt::format("The rules of {} do not compile.", path->string())) : 1;
    }
    const marketdb::BusinessDay date = reports::db::DefaultReportDate();
    // Runs only after a successful compile, with the engine that holds the rules. A cancelled run
    // returns 1 without a log entry.
    switch (document->RunReports(rules, std::nullopt, date)) {
        case RunOutcome::Finished:
            break;
        case RunOutcome::Cancelled:
            return 1;
        case RunOutcome::NoMasterTable:
            return Fail(fmt::format("The reports of {} cannot run: the master table cannot be read.", path->string()));
        case RunOutcome::Failed:
            return Fail(fmt::format("The reports of {} could not be run.", path->string()));
    }
    // Printing uses the date of the run and comes before saving, so a failed print returns 1 with
    // the document not saved.
    if (line.mode == RunMode::RunAndPrint && !PrintDocument(*document, *path, date)) return 1;
    if (!document->Save(*path, rules, tickers, messages))
        return Fail(fmt::format("{} could not be saved.", path->string()));
    return 0;
}

}  // namespace tickvane::rules::app
