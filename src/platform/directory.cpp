/*
 * Lists the entries of one directory in a steady order. FindFiles and FindDirectories hand a test
 * to ListEntries, which walks the directory, turns disk names into listed names and sorts them.
 * QOR_FindFirst puts the whole list into the caller's FileSearch and QOR_FindNext hands it out, so
 * files made or deleted between calls do not change a running search.
 */
#include "platform/directory.h"

#include <algorithm>
#include <system_error>

#include "platform/device_names.h"
#include "platform/text.h"

namespace tickvane::platform {

namespace {

bool Matches(std::string_view name, std::string_view pattern) {
    // Backtracking over the last '*' is enough: an earlier one never needs to take more.
    std::size_t n = 0, p = 0, starPattern = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || ToUpper(pattern[p]) == ToUpper(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::string_view::npos) {
            // After a mismatch the last star takes one more character and the rest of the pattern
            // starts over: with "*b" and "ab.b" the first b matches, the '.' does not, and the
            // star grows until it holds "ab.".
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// LessIgnoringCase cannot order names that differ in case alone; the plain comparison does, so
// "ABC" comes before "abc" whatever order the directory gave.
bool InNameOrder(const std::string& a, const std::string& b) {
    if (LessIgnoringCase(a, b)) return true;
    return !LessIgnoringCase(b, a) && a < b;
}

template <typename Wanted>
std::vector<std::string> ListEntries(const Path& directory, Wanted&& wanted) {
    std::vector<std::string> names;
    std::error_code error;
    // A directory that cannot be opened yields an empty list, and an error midway ends the walk
    // with the names found so far.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.')) continue;
        if (wanted(*it, name)) names.push_back(detail::ListedName(name));
    }
    std::ranges::sort(names, InNameOrder);
    return names;
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    return pattern == "*.*" || Matches(name, pattern);
}

std::vector<std::string> FindFiles(const Path& directory, std::string_view pattern) {
    return ListEntries(directory, [&](const std::filesystem::directory_entry& entry, const std::string& name) {
        std::error_code error;
        // The pattern is held against the listed name, so "PRN.*" finds PRN_.dta.
        return entry.is_regular_file(error) && MatchesPattern(detail::ListedName(name), pattern);
    });
}

std::vector<std::string> FindDirectories(const Path& directory) {
    return ListEntries(directory, [](const std::filesystem::directory_entry& entry, const std::string&) {
        std::error_code error;
        return entry.is_directory(error);
    });
}

std::optional<std::string> QOR_FindFirst(const Path& pattern, FileSearch& search) {
    const Path directory = pattern.has_parent_path() ? pattern.parent_path() : Path(".");
    search.remaining = FindFiles(directory, pattern.filename().string());
    // QOR_FindNext pops from the back, so the list is turned round to give the names in order.
    std::ranges::reverse(search.remaining);
    return QOR_FindNext(search);
}

std::optional<std::string> QOR_FindNext(FileSearch& search) {
    if (search.remaining.empty()) return std::nullopt;
    std::string name = std::move(search.remaining.back());
    search.remaining.pop_back();
    return name;
}

void QOR_FindClose(FileSearch& search) {
    search.remaining.clear();
    search.remaining.shrink_to_fit();
}

}  // namespace tickvane::platform
