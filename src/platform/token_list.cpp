#include "platform/token_list.h"

#include "platform/text.h"

namespace tickvane::platform {

std::vector<std::string> qortok(std::string_view list) {
    std::vector<std::string> tokens;
    if (Trim(list).empty()) return tokens;
    std::vector<std::string_view> pieces = Split(list, ';');
    if (pieces.size() > 1 && Trim(pieces.back()).empty()) pieces.pop_back();
    for (const std::string_view piece : pieces) tokens.emplace_back(Trim(piece));
    return tokens;
}

bool qortokrev(std::string& list, std::string_view token, std::size_t maxLength) {
    if (token.size() > maxLength) return false;
    if (!list.empty()) list += ';';
    list += token;
    return true;
}

std::string qortokcheck(std::string_view list, std::size_t maxLength) {
    std::string checked;
    bool first = true;
    for (const std::string& token : qortok(list)) {
        if (token.size() > maxLength) continue;
        if (!first) checked += ';';
        checked += token;
        first = false;
    }
    return checked;
}

}  // namespace tickvane::platform
