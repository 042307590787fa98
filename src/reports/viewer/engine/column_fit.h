#pragma once

#include <span>
#include <vector>

// How the columns of a report share the width of the list that shows it.
namespace tickvane::reports::viewer {

struct ColumnRoom {
    int width = 0;  // as the column's size in letters asks
    int least = 0;  // what its heading and its widest text need
};

// The widths of columns that are together wider than `available`: each column with room to spare gives up some of
// it, the most first, until they fit or none has any left. Columns that fit keep their widths.
[[nodiscard]] std::vector<int> FitColumns(std::span<const ColumnRoom> columns, int available);

}  // namespace tickvane::reports::viewer
