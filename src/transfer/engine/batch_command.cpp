/*
 * Turns the arguments of an unattended run into a mode and a file name, then hands that name to
 * the matching engine. Parsing yields either a command or an error text, and RunBatchCommand
 * expects a command that parsed.
 */
#include "transfer/engine/batch_command.h"

#include <fmt/format.h>

#include "platform/text.h"
#include "transfer/engine/export_engine.h"
#include "transfer/engine/import_engine.h"
#include "transfer/engine/symbol_list.h"

namespace tickvane::transfer {

BatchCommandResult ParseBatchCommand(std::span<const std::string> arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        line += argument;
    }
    std::string_view rest(line);
    // Only the first line counts; without a newline, find gives npos and substr keeps everything.
    rest = rest.substr(0, rest.find('\n'));
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    if (rest.empty()) return {.error = "The command line names nothing to do."};
    const auto blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    // Only the first blank separates, so "e my run.txt" names "my run.txt", and further blanks
    // stay in the name.
    const std::string_view name = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
    BatchCommand command;
    switch (platform::ToUpper(word.front())) {
        case 'I':
            command.mode = BatchMode::Import;
            break;
        case 'E':
            command.mode = BatchMode::Export;
            break;
        case 'L':
            command.mode = BatchMode::SymbolList;
            break;
        default:
            return {.error =
                        fmt::format("{}: the command line must begin with i (import), e (export) or l (list).", word)};
    }
    // Trimming serves this test alone; the name is stored as given.
    if (platform::Trim(name).empty()) return {.error = fmt::format("{}: the command line names no file.", word)};
    command.name = name;
    return {.command = std::move(command)};
}

bool RunBatchCommand(const BatchCommand& command, platform::Progress& progress) {
    const platform::Path path(command.name);
    switch (command.mode) {
        case BatchMode::Import:
            return Import(path, progress);
        case BatchMode::Export:
            return Export(path, progress);
        case BatchMode::SymbolList:
            return CreateSymbolList(path, progress);
    }
    return false;
}

}  // namespace tickvane::transfer
