/*
 * Turns the viewer's argument list into a command or an error. The arguments are first evened out
 * into tokens, then the leading options are consumed, and what remains has to be the file and
 * title of a print. The check for unattended use runs the same parse, so the two cannot disagree
 * about a command line.
 */
#include "companions/message_viewer/log_command.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"

namespace tickvane::companions {
namespace {

constexpr std::string_view kPrint = "/p";
constexpr std::string_view kErase = "/e";

bool IsOption(std::string_view word) {
    return platform::EqualsIgnoringCase(word, kPrint) || platform::EqualsIgnoringCase(word, kErase);
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (const std::string_view piece : platform::Split(text, ' ')) {
        if (!platform::Trim(piece).empty()) words.push_back(platform::Trim(piece));
    }
    return words;
}

// Options that came as one text are taken apart; a file name or title stays whole.
std::vector<std::string> Tokens(const platform::Arguments& arguments) {
    std::vector<std::string> tokens;
    for (const std::string& argument : arguments) {
        const std::vector<std::string_view> words = Words(argument);
        // all_of is true for no words at all, so without the test for emptiness a blank argument
        // would pass as options; here it falls through and is dropped. "/p /e" becomes two tokens,
        // while "/p a.txt" in one argument stays whole.
        if (!words.empty() && std::ranges::all_of(words, IsOption)) {
            tokens.insert(tokens.end(), words.begin(), words.end());
        } else if (!platform::Trim(argument).empty()) {
            tokens.emplace_back(platform::Trim(argument));
        }
    }
    return tokens;
}

}  // namespace

std::variant<LogCommand, CommandError> ParseLogCommand(const platform::Arguments& arguments) {
    const std::vector<std::string> tokens = Tokens(arguments);
    if (tokens.empty()) return LogCommand{ShowLog{}};
    LogJob job;
    std::size_t next = 0;
    for (; next < tokens.size() && IsOption(tokens[next]); ++next) {
        (platform::EqualsIgnoringCase(tokens[next], kPrint) ? job.print : job.erase) = true;
    }
    if (next == tokens.size()) return LogCommand{job};
    // A file may follow exactly one option, and that must be /p: "/p /p a.txt" stops at 2 and is
    // refused.
    if (!job.print || job.erase || next != 1) {
        return CommandError{"Unknown arguments: use /p, /e, /p /e or /p FILE TITLE."};
    }
    PrintTextFile print{.file = platform::Path(tokens[next])};
    for (std::size_t word = next + 1; word < tokens.size(); ++word) {
        if (!print.title.empty()) print.title += ' ';
        print.title += tokens[word];
    }
    // Without a title the file name stands in, without its directories.
    if (print.title.empty()) print.title = print.file.filename().string();
    return LogCommand{print};
}

bool IsUnattendedCommand(const platform::Arguments& arguments) {
    const auto parsed = ParseLogCommand(arguments);
    // A parse error counts as unattended, since RunLogCommand is what reports it.
    return std::holds_alternative<CommandError>(parsed) ||
           !std::holds_alternative<ShowLog>(std::get<LogCommand>(parsed));
}

}  // namespace tickvane::companions
