#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/calendar/days.h"

// What the generator is asked to do, read from its command line.
namespace tickvane::reports::generator {

using marketdb::BusinessDay;

// The report runs that a letters text names: S, G, L, M daily and s, g, m weekly. A run is on when its letter occurs
// anywhere in the text; order, repetition and other characters do not matter.
class ReportLetters {
public:
    ReportLetters() = default;
    explicit ReportLetters(std::string_view text) : text_(text) {}

    [[nodiscard]] bool Has(char letter) const { return text_.find(letter) != std::string::npos; }
    [[nodiscard]] bool HasDaily() const;
    [[nodiscard]] bool HasWeekly() const;
    // Empty or beginning with 'X': the report profile chooses the runs.
    [[nodiscard]] bool AsksForProfile() const { return text_.empty() || text_.front() == 'X'; }
    [[nodiscard]] const std::string& Text() const { return text_; }

    friend bool operator==(const ReportLetters&, const ReportLetters&) = default;

private:
    std::string text_;
};

enum class RunForm {
    PrintAll,         // "PA": print what the catalogue marks, generate nothing
    Rebuild,          // "X": reset the due databases, generate what the profile switches on
    RebuildAndPrint,  // "P": the same, then print
    Dated,            // a date, then an end date or letters
};

struct GeneratorCommandLine {
    RunForm form = RunForm::PrintAll;
    // Both empty: the default report date. Reports are always made for the end date; the start only widens the
    // scan for a week's end.
    std::optional<BusinessDay> start;
    std::optional<BusinessDay> end;
    ReportLetters letters;  // only the dated form takes letters
    // The rebuild forms without dates close the viewer first.
    bool closeViewer = false;
    // Messages are shown as well as logged: print all, and explicit letters.
    bool interactive = false;

    [[nodiscard]] bool Generates() const { return form != RunForm::PrintAll; }
    [[nodiscard]] bool Prints() const { return form == RunForm::PrintAll || form == RunForm::RebuildAndPrint; }
};

struct CommandLineError {
    std::string message;
};

// The command line after the program's name, split at blanks. Upper-case letters alone select the forms, so "x" is
// read as a date. A token in a date's place that is not a real date is refused, naming it, before anything is done.
struct ParsedCommandLine {
    std::optional<GeneratorCommandLine> line;
    std::optional<CommandLineError> error;
};
[[nodiscard]] ParsedCommandLine ParseCommandLine(std::span<const std::string> tokens);

// Splits at blanks, dropping empty tokens.
[[nodiscard]] std::vector<std::string> SplitCommandLine(std::string_view text);

}  // namespace tickvane::reports::generator
