/*
 * Keeps a newline-separated history in one file, newest line first. Saving reads the old text,
 * merges the new line in memory through AddToHistory and replaces the file as a whole; reading and
 * merging share the cut made by ReadableHistory.
 */
#include "chart/core/model/ticker_history.h"

#include "platform/file.h"
#include "platform/home.h"
#include "platform/replacement_file.h"

namespace tickvane::chart {

namespace {

constexpr std::string_view kHistoryFile = "bfkhst.txt";

}  // namespace

std::string_view ReadableHistory(std::string_view stored) {
    return stored.substr(0, kTickerHistoryBytes);
}

std::string AddToHistory(std::string_view history, std::string_view text) {
    if (text.empty()) return std::string(ReadableHistory(history));
    std::string next = std::string(text) + '\n';
    std::string_view rest = ReadableHistory(history);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // A last line without a newline is still taken whole, and the emptied rest then ends the
        // loop.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.empty() || line == text) continue;
        // The 1 counts the newline. With 250 bytes so far, a line of 4 makes 255 and fits, while
        // one of 5 makes 256 and stops the merge, so no older, shorter line slips in past it.
        if (next.size() + line.size() + 1 >= kTickerHistoryBytes) break;
        next.append(line).append(1, '\n');
    }
    return next;
}

std::string ReadTickerHistory() {
    const auto text = platform::ReadWholeFile(platform::InHome(kHistoryFile));
    return text ? std::string(ReadableHistory(*text)) : std::string();
}

bool SaveTickerHistory(std::string_view text) {
    if (text.empty()) return true;
    const platform::Path path = platform::InHome(kHistoryFile);
    const auto old = platform::ReadWholeFile(path);
    return platform::ReplaceFile(path, AddToHistory(old ? *old : std::string(), text));
}

}  // namespace tickvane::chart
