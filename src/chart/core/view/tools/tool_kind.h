#pragma once

#include <array>
#include <optional>

// The drawing tools the user chooses from, and the cells of the toolbox that show them.
namespace tickvane::chart {

enum class ToolKind { Selection = 0, TrendLines = 1, Text = 2, UpArrows = 3, DownArrows = 4 };

inline constexpr int kToolboxCells = 5;

// The toolbox shows the tools left to right in this order.
inline constexpr std::array<ToolKind, kToolboxCells> kToolboxOrder{
    ToolKind::Selection, ToolKind::TrendLines, ToolKind::UpArrows, ToolKind::DownArrows, ToolKind::Text};

[[nodiscard]] constexpr int ToolboxCell(ToolKind kind) {
    for (int cell = 0; cell < kToolboxCells; ++cell)
        if (kToolboxOrder[static_cast<std::size_t>(cell)] == kind) return cell;
    return 0;
}

// Nothing for a cell outside the toolbox.
[[nodiscard]] constexpr std::optional<ToolKind> ToolOfCell(int cell) {
    if (cell < 0 || cell >= kToolboxCells) return std::nullopt;
    return kToolboxOrder[static_cast<std::size_t>(cell)];
}

}  // namespace tickvane::chart
