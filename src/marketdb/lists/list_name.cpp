/*
 * Checks names against the rules for file names and looks for a list's file at the path ListPath
 * gives.
 */
#include "marketdb/lists/list_name.h"

#include "marketdb/lists/user_list.h"
#include "platform/file.h"

namespace tickvane::marketdb {

bool IsUsableFileStem(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
        if (std::string_view("/\\:*?[]").find(c) != std::string_view::npos) return false;
    }
    return true;
}

ListNameCheck CheckListName(std::string_view name) {
    // Length is judged first, so a long name with bad characters is TooLong.
    if (name.size() > kLongestListName) return ListNameCheck::TooLong;
    if (!IsUsableFileStem(name) || !ListPath(name)) return ListNameCheck::Unusable;
    return ListNameCheck::Usable;
}

bool ListExists(std::string_view name) {
    const auto path = ListPath(name);
    return path && platform::QOR_Access(*path);
}

}  // namespace tickvane::marketdb
