/*
 * Filters a text line by line, comparing letters without regard to case and copying each matching
 * line unchanged.
 */
#include "companions/message_viewer/log_filter.h"

#include <algorithm>
#include <cctype>

namespace tickvane::companions {
namespace {

// tolower is undefined for negative values, which a plain char above 127 may have, hence the
// casts.
bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool Holds(std::string_view line, std::string_view words) {
    return std::ranges::search(line, words, SameLetter).begin() != line.end();
}

}  // namespace

std::string LinesHolding(std::string_view text, std::string_view words) {
    if (words.empty()) return std::string(text);
    std::string kept;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // The line end belongs to its line. npos needs its own case, as npos + 1 wraps to 0 and
        // the loop would never advance.
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(0, length);
        if (Holds(line, words)) kept += line;
        text.remove_prefix(length);
    }
    return kept;
}

}  // namespace tickvane::companions
