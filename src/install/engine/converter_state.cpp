#include "install/engine/converter_state.h"

#include <fmt/printf.h>

#include "platform/errors.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/text.h"

namespace tickvane::install {

std::optional<std::string> ValidateDestination(std::string_view text, std::string_view label, Frontend& frontend) {
    if (text.size() > kMostListCharacters) {
        const std::size_t cut = text.substr(0, kMostListCharacters).rfind(';');
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(0, cut);
    }
    std::vector<std::string> directories;
    std::size_t joined = 0;
    for (const std::string_view part : platform::Split(text, ';')) {
        const std::string_view directory = platform::Trim(part);
        if (directory.empty() || directory.size() > kMostDirectoryCharacters) continue;
        const std::size_t grown = joined + directory.size() + (directories.empty() ? 0 : 1);
        if (grown > kMostListCharacters) break;
        joined = grown;
        directories.emplace_back(directory);
    }
    if (directories.empty()) {
        frontend.Message(fmt::sprintf("Error - You must have at least one %s Data Path!", std::string(label)),
                         BoxIcon::Stop);
        return std::nullopt;
    }
    std::string list;
    for (const std::string& directory : directories) {
        const platform::Path path = platform::ResolveDirectory(directory);
        const auto attributes = platform::QOR_GetFileAttr(path);
        if (!attributes || !attributes->isDirectory) {
            if (!frontend.AskYesNo(
                    fmt::sprintf("%s Data Path Not Found! \nCreate path %s?", std::string(label), directory))) {
                return std::nullopt;
            }
            // One level only: a missing parent is most likely a typing error. A failure is told below, in one box.
            const platform::QuietLibErrors quiet;
            const auto parent = platform::QOR_GetFileAttr(path.parent_path());
            if (!parent || !parent->isDirectory || !platform::MakeDirectory(path)) {
                frontend.Message(fmt::sprintf("Unable To Make %s Path\n%s!", std::string(label), directory),
                                 BoxIcon::Stop);
                return std::nullopt;
            }
        }
        if (!list.empty()) list += ';';
        list += directory;
    }
    return list;
}

void ApplyPageChoice(ConverterState& state, std::uint32_t bit, bool copy, bool move, std::optional<DataKind> kind,
                     std::string_view source, std::string_view destination) {
    state.copySet &= ~bit;
    state.moveSet &= ~bit;
    if (!copy && !move) return;
    (copy ? state.copySet : state.moveSet) |= bit;
    if (kind) {
        state.sources[*kind] = source;
        state.destinations[*kind] = destination;
    }
}

}  // namespace tickvane::install
