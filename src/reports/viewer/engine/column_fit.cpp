#include "reports/viewer/engine/column_fit.h"

#include <algorithm>
#include <numeric>

namespace tickvane::reports::viewer {

std::vector<int> FitColumns(std::span<const ColumnRoom> columns, int available) {
    std::vector<int> widths;
    widths.reserve(columns.size());
    for (const ColumnRoom& column : columns) widths.push_back(column.width);
    int excess = std::accumulate(widths.begin(), widths.end(), 0) - available;
    // The column with the most to spare gives it up, down to what the next one has, so that the spare room of all
    // goes evenly.
    while (excess > 0) {
        std::size_t widest = columns.size();
        int most = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int spare = widths[i] - columns[i].least;
            if (spare > most) {
                most = spare;
                widest = i;
            }
        }
        if (widest == columns.size()) break;
        // Down to the next column's spare room, or as far as the excess asks, in one step.
        int next = 0;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (i != widest) next = std::max(next, std::min(most, widths[i] - columns[i].least));
        const int take = std::min(excess, std::max(1, most - next));
        widths[widest] -= take;
        excess -= take;
    }
    return widths;
}

}  // namespace tickvane::reports::viewer
