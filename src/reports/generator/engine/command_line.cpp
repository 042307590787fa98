/*
 * Turns command line tokens into either a filled GeneratorCommandLine or an error message.
 * ParseCommandLine picks the form from the start of the first token and passes the tokens to
 * ParseRebuild or ParseDated. Both take their dates through ReadDate, and the first bad date ends
 * the parse through Refused. The functions keep no state between calls.
 */
#include "reports/generator/engine/command_line.h"

#include <cctype>

#include "marketdb/calendar/date_text.h"

namespace tickvane::reports::generator {

namespace {

constexpr std::string_view kDailyLetters = "SGLM";
constexpr std::string_view kWeeklyLetters = "sgm";

bool HasAny(std::string_view text, std::string_view letters) {
    return text.find_first_of(letters) != std::string_view::npos;
}

bool BeginsWithLetter(std::string_view token) {
    // The cast is needed because isalpha is undefined for negative char values. An empty token is
    // no letter, so it is read as a date and refused.
    return !token.empty() && std::isalpha(static_cast<unsigned char>(token.front())) != 0;
}

// Exactly one of the two is set, so callers test `error` and then use `day`.
struct DateToken {
    std::optional<BusinessDay> day;
    std::optional<CommandLineError> error;
};

DateToken ReadDate(std::string_view token) {
    const auto day = marketdb::ParseDate(token);
    if (!day) return {.day = {}, .error = CommandLineError{"\"" + std::string(token) + "\" is not a date."}};
    return {.day = marketdb::ctbday(*day), .error = {}};
}

ParsedCommandLine Refused(CommandLineError error) {
    return {.line = {}, .error = std::move(error)};
}

// "X" and "P": dates only where they do not begin with a letter; without a start date the viewer is closed.
ParsedCommandLine ParseRebuild(std::span<const std::string> tokens, RunForm form) {
    GeneratorCommandLine line{.form = form};
    // A letter in second place ends the parse: in "X abc" the second token and whatever follows
    // are ignored, not refused.
    if (tokens.size() < 2 || BeginsWithLetter(tokens[1])) {
        line.closeViewer = true;
        return {.line = line, .error = {}};
    }
    const auto start = ReadDate(tokens[1]);
    if (start.error) return Refused(*start.error);
    // A single date is both start and end; a second date replaces the end only. The order of the
    // two is not checked here.
    line.start = line.end = start.day;
    if (tokens.size() > 2 && !BeginsWithLetter(tokens[2])) {
        const auto end = ReadDate(tokens[2]);
        if (end.error) return Refused(*end.error);
        line.end = end.day;
    }
    return {.line = line, .error = {}};
}

// A date, then letters or an end date. Letters written after an end date have no effect.
ParsedCommandLine ParseDated(std::span<const std::string> tokens) {
    GeneratorCommandLine line{.form = RunForm::Dated};
    // Relies on ParseCommandLine having turned away an empty token list.
    const auto date = ReadDate(tokens[0]);
    if (date.error) return Refused(*date.error);
    line.start = line.end = date.day;
    if (tokens.size() > 1) {
        if (BeginsWithLetter(tokens[1])) {
            line.letters = ReportLetters(tokens[1]);
            line.interactive = true;
        } else {
            const auto end = ReadDate(tokens[1]);
            if (end.error) return Refused(*end.error);
            line.end = end.day;
        }
    }
    return {.line = line, .error = {}};
}

}  // namespace

bool ReportLetters::HasDaily() const {
    return HasAny(text_, kDailyLetters);
}

bool ReportLetters::HasWeekly() const {
    return HasAny(text_, kWeeklyLetters);
}

ParsedCommandLine ParseCommandLine(std::span<const std::string> tokens) {
    if (tokens.empty()) return Refused({"No command line: nothing to do."});
    const std::string_view first = tokens[0];
    // Must come before the test for 'P', which would also match "PA" and start a rebuild. Only the
    // beginning counts, so longer tokens match too, and the form stays at its default, PrintAll.
    if (first.starts_with("PA")) return {.line = GeneratorCommandLine{.interactive = true}, .error = {}};
    if (first.starts_with('X')) return ParseRebuild(tokens, RunForm::Rebuild);
    if (first.starts_with('P')) return ParseRebuild(tokens, RunForm::RebuildAndPrint);
    return ParseDated(tokens);
}

std::vector<std::string> SplitCommandLine(std::string_view text) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto begin = text.find_first_not_of(' ', at);
        if (begin == std::string_view::npos) break;
        const auto end = text.find(' ', begin);
        // Without a further blank, substr takes the rest of the text. Only the space character
        // separates; a tab stays inside its token.
        tokens.emplace_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
        at = end == std::string_view::npos ? text.size() : end;
    }
    return tokens;
}

}  // namespace tickvane::reports::generator
