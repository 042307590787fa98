#include "chart/core/model/ticker_history.h"

namespace tickvane::chart {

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
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.empty() || line == text) continue;
        if (next.size() + line.size() + 1 >= kTickerHistoryBytes) break;
        next.append(line).append(1, '\n');
    }
    return next;
}

}  // namespace tickvane::chart
